/*
 * Runs the three demos: each makes or loads an input, shows it on Image1, transforms its bytes
 * with the current options and shows the result on Image2. StartRun counts the run and empties
 * LastRun, which is filled again as the last step, so a run that throws there leaves no record
 * behind. An opened picture goes through RunPicture and ShowPictureRun instead and keeps the old
 * record until its result is shown. CreateSurfaces has to come first, as it makes the surfaces the
 * test signals are drawn on.
 */
#include "core/DemoCore.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/DemoErrors.h"
#include "core/IntegerText.h"
#include "core/PhotographFile.h"
#include "core/Readout.h"
#include "core/SpectrumRun.h"

namespace {

constexpr int cSquareSide = 256;

Exception PulseSizeOutOfRange()
{
    return Exception("Pulse size is out of range [2,255]");
}

// Every 2-D run allocates and frees a few megabytes of arrays. By default
// glibc hands freed memory back to the system at once, and the next run then
// pays for faulting in fresh pages, which costs more than its transforms.
// Keeping up to 256 MiB of freed memory for reuse avoids that.
void KeepFreedMemoryForTheNextRun()
{
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 64 << 20);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

void TDemoCore::CreateSurfaces()
{
    KeepFreedMemoryForTheNextRun();
    FDemoMode = cNoDemo;
    Image1Drawn = Image2Drawn = false;
    TColorTable palette;
    FillGrayPalette(palette);
    const TGreySurface white(256, 256, palette);
    Image1Bitmap = white;
    Image2Bitmap = white;
    for (TGreySurface* bitmap : {&Image1Bitmap, &Image2Bitmap}) {
        bitmap->BrushColor = qRgb(0, 0, 0);
        bitmap->PenColor = qRgb(255, 255, 255);
    }
}

TRunSettings TDemoCore::CurrentSettings() const
{
    // Filled by position, so the order must match the first members of TRunSettings; the others
    // keep their defaults.
    return {ReorderChecked(), InvFFTChecked(), SelectedOutputKind(), LogScaleChecked()};
}

void TDemoCore::StartRun()
{
    ++FRunCount;
    LastRun = {};
}

void TDemoCore::RunPulseDemo()
{
    StartRun();
    FDemoMode = cPulseDemo;
    SetDemoCaption(QStringLiteral("1D FFT Demo"));
    TByteDynArray signal;
    MakePulse1D(signal);
    TRunRecord record;
    // The signal goes in as the input and comes back as the bytes to show, so the lines below no
    // longer have the input in it.
    TransformBytes1D(signal, CurrentSettings(), record);
    ShowOutput1D(signal);
    LastRun = std::move(record);
}

void TDemoCore::RunSquareDemo()
{
    StartRun();
    TByte2DArray image;
    MakePulse2D(image);
    TransformAndShow2D(image);
}

void TDemoCore::RunPhotographDemo()
{
    if (!OpenedPicture.isEmpty()) {
        ++FRunCount;  // the record stays until the picture's own is shown
        RunOpenedPicture();
        return;
    }
    StartRun();
    TByte2DArray image;
    LoadTestImage(image);
    TransformAndShow2D(image);
}

void TDemoCore::TransformAndShow2D(TByte2DArray& image)
{
    TRunRecord record;
    TransformBytes2D(image, CurrentSettings(), record);
    ShowOutput2D(image);
    LastRun = std::move(record);
}

void TDemoCore::RunOpenedPicture()
{
    FDemoMode = cPhotographDemo;
    SetDemoCaption(QStringLiteral("2D FFT Demo Picture"));
    TPictureRun run = RunPicture(OpenedPicture, CurrentSettings());
    ShowPictureRun(std::move(run));
}

void TDemoCore::ShowPictureRun(TPictureRun&& run)
{
    Image1Bitmap.Assign(run.input.Picture());
    Image2Bitmap.Assign(run.output.Picture());
    // The note is worked out from the whole run, so this comes before the record is moved out of
    // it.
    PictureNote = FlatOutputNote(run);
    Image1Drawn = Image2Drawn = true;
    LastRun = std::move(run.record);
}

void TDemoCore::MakePulse1D(TByteDynArray& signal)
{
    signal.clear();
    // Cleared before the size is read: a refused size leaves Image1 black.
    Image1Bitmap.FillRect(cImageClientRect);
    Image1Drawn = true;
    const int length = Image1Bitmap.Height();
    signal.assign(static_cast<std::size_t>(length), 0);
    const int middle = length / 2;
    // Half the size is the reach on each side of the middle, so the pulse has an odd width: size
    // 20 in 256 samples gives half 10 and fills 118 to 138, which is 21 samples. Sizes 2 to 255
    // give half 1 to 127, and 127 fills 1 to 255.
    const int half = StrToInt(SizeText()) / 2;
    if (half < 1 || half > (length - 1) / 2) throw PulseSizeOutOfRange();
    std::fill(signal.begin() + (middle - half), signal.begin() + (middle + half + 1), 255);
    PlotSignal(Image1Bitmap, signal);
}

void TDemoCore::PlotSignal(TGreySurface& bitmap, const TByteDynArray& signal)
{
    const int bottom = bitmap.Height() - 1;
    // Row 0 is the top, so on a surface 256 high the value 255 lands there and 0 on the bottom
    // row. The signal must not be empty, as its first sample is read here.
    bitmap.MoveTo(0, bottom - signal[0]);
    for (std::size_t i = 0; i < signal.size(); ++i) bitmap.LineTo(static_cast<int>(i), bottom - signal[i]);
}

void TDemoCore::MakePulse2D(TByte2DArray& image)
{
    image.clear();
    // Set before the size is read, so a refused size still leaves this as the demo started last.
    FDemoMode = cSquareDemo;
    SetDemoCaption(QStringLiteral("2D FFT Demo"));
    image.assign(cSquareSide, TByteDynArray(cSquareSide, 0));
    const int middle = cSquareSide / 2;
    const int half = StrToInt(SizeText()) / 2;
    if (half < 1 || half > middle - 1) throw PulseSizeOutOfRange();
    for (int r = middle - half; r <= middle + half; ++r)
        std::fill(image[r].begin() + (middle - half), image[r].begin() + (middle + half + 1), 255);
    Image1Drawn = true;
    for (int r = 0; r < cSquareSide; ++r) {
        const auto row = Image1Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), std::min<std::size_t>(cSquareSide, row.size()), row.begin());
    }
}

void TDemoCore::LoadTestImage(TByte2DArray& image)
{
    image.clear();
    FDemoMode = cPhotographDemo;
    SetDemoCaption(QStringLiteral("2D FFT Demo Vobix"));
    Image1Bitmap.Assign(LoadPhotograph(PhotographFile));
    Image1Drawn = true;
    // The image takes its size from the loaded photograph, not from cSquareSide.
    const int height = Image1Bitmap.Height();
    image.resize(static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r) {
        const auto row = Image1Bitmap.ScanLine(r);
        image[r].assign(row.begin(), row.end());
    }
}

void TDemoCore::ShowOutput1D(const TByteDynArray& signal)
{
    Image2Bitmap.FillRect(cImageClientRect);
    Image2Drawn = true;
    PlotSignal(Image2Bitmap, signal);
}

void TDemoCore::ShowOutput2D(const TByte2DArray& image)
{
    // The surface's height sets both the rows and the columns copied, so the image needs at least
    // that many of each.
    const int side = Image2Bitmap.Height();
    Image2Drawn = true;
    for (int r = 0; r < side; ++r) {
        const auto row = Image2Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), side, row.begin());
    }
}
