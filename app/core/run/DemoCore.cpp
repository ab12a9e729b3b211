/*
 * Runs the demos and keeps what the two images show. The pulse, the square and the test photograph
 * draw their signal on Image1 first and then go through TransformAndShow; pictures, generated
 * signals and data are computed whole as a TPictureRun and only then shown by ShowPictureRun. On
 * both paths the mode and caption are set first, and FLastRun is replaced only once the stages
 * have succeeded, so a failed run leaves the record that matches Image2.
 */
#include "core/run/DemoCore.h"

#include "core/run/DataRun.h"

#include <algorithm>

#include "core/run/DemoErrors.h"
#include "core/text/IntegerText.h"
#include "core/files/PhotographFile.h"
#include "core/run/RunStages.h"
#include "core/run/SignalRun.h"

namespace {

constexpr int cSquareSide = 256;

Exception PulseSizeOutOfRange()
{
    return Exception("Pulse size is out of range [2,255]");
}

}  // namespace

TDemoCore::TDemoCore()
{
    CreateSurfaces();
}

void TDemoCore::CreateSurfaces()
{
    FDemoMode = TDemo::None;
    FImage1Drawn = FImage2Drawn = false;
    // Null images make InputImage and OutputImage fall back to the bitmaps.
    FPictureInput = FPictureOutput = QImage();
    TColorTable palette;
    FillGrayPalette(palette);
    const TGreySurface white(256, 256, palette);
    FImage1Bitmap = white;
    FImage2Bitmap = white;
    // FillRect clears to black and PlotSignal draws in white with these colours, so they must be
    // set before the first run.
    for (TGreySurface* bitmap : {&FImage1Bitmap, &FImage2Bitmap}) {
        bitmap->BrushColor = qRgb(0, 0, 0);
        bitmap->PenColor = qRgb(255, 255, 255);
    }
}

// Call this just before the first change to Image1. The old full-resolution input is dropped, or
// InputImage would go on returning it in place of the new drawing, and the record stops counting
// as a description of Image1.
void TDemoCore::InputChanging()
{
    FPictureInput = QImage();
    FInputShowsLastRun = false;
}

const QImage& TDemoCore::InputImage() const
{
    return FPictureInput.isNull() ? FImage1Bitmap.Picture() : FPictureInput;
}

const QImage& TDemoCore::OutputImage() const
{
    return FPictureOutput.isNull() ? FImage2Bitmap.Picture() : FPictureOutput;
}

void TDemoCore::RestoreMode(TDemo mode, const QString& caption)
{
    FDemoMode = mode;
    FCaption = caption;
}

void TDemoCore::SetMode(TDemo mode, const QString& caption)
{
    FDemoMode = mode;
    FCaption = caption;
}

void TDemoCore::Run(const TRunSettings& settings)
{
    switch (settings.source) {
    case TSignalSource::Pulse: RunPulseDemo(settings); break;
    case TSignalSource::Square: RunSquareDemo(settings); break;
    case TSignalSource::TestPhotograph:
    case TSignalSource::Picture: RunPhotographDemo(settings); break;
    case TSignalSource::Signal: RunSignalDemo(settings); break;
    case TSignalSource::Data: RunDataDemo(settings); break;
    }
}

void TDemoCore::RunDataDemo(const TRunSettings& settings)
{
    // As a picture run: the record stays until the data's own is shown.
    StartDataRun();
    // RunData finishes before ShowPictureRun is entered, so if it raises, only the mode and
    // caption have changed.
    ShowPictureRun(RunData(settings));
}

void TDemoCore::StartDataRun()
{
    SetMode(TDemo::Data, QStringLiteral("1D FFT Demo Data"));
}

void TDemoCore::RunPulseDemo(const TRunSettings& settings)
{
    // MakePulse1D sets no mode, unlike MakePulse2D and LoadTestImage, so it is set here, before
    // the size text can be refused.
    SetMode(TDemo::Pulse, QStringLiteral("1D FFT Demo"));
    TRunData data(settings, 1);
    MakePulse1D(data.bytes[0], settings.sizeText);
    TransformAndShow(std::move(data));
}

void TDemoCore::RunSquareDemo(const TRunSettings& settings)
{
    TRunData data(settings, 2);
    MakePulse2D(data.bytes, settings.sizeText);
    TransformAndShow(std::move(data));
}

void TDemoCore::RunPhotographDemo(const TRunSettings& settings)
{
    if (settings.source == TSignalSource::Picture) {
        // The record stays until the picture's own is shown.
        StartPictureRun();
        ShowPictureRun(RunPicture(settings));
        return;
    }
    TRunData data(settings, 2);
    LoadTestImage(data.bytes, settings.file);
    TransformAndShow(std::move(data));
}

void TDemoCore::RunSignalDemo(const TRunSettings& settings)
{
    // As a picture run: the record stays until the signal's own is shown.
    StartSignalRun(settings.signal);
    ShowPictureRun(RunSignal(settings));
}

void TDemoCore::TransformAndShow(TRunData&& data)
{
    // If this raises, nothing below happens: Image2 and FLastRun stay as they were, while Image1
    // already shows the new signal and FInputShowsLastRun is false.
    RunSpectrumStages(data);
    // A window changed what was transformed: the input shows that.
    if (!data.record.exactInput.empty()) ShowTransformedInput(data.record.input);
    if (data.dimensions == 1)
        ShowOutput1D(data.bytes[0]);
    else
        ShowOutput2D(data.bytes);
    // Dropped so that OutputImage returns the bitmap just drawn, not the output of an earlier
    // picture run.
    FPictureOutput = QImage();
    // Moved last, since ShowTransformedInput above still reads the record's input.
    FLastRun = std::move(data.record);
    FInputShowsLastRun = true;
}

void TDemoCore::StartPictureRun()
{
    SetMode(TDemo::Photograph, QStringLiteral("2D FFT Demo Picture (Vobix runs it)"));
}

void TDemoCore::StartSignalRun(const TSignalRecipe& signal)
{
    SetMode(TDemo::Signal, SignalCaption(signal));
}

void TDemoCore::ShowTransformedInput(const TByte2DArray& input)
{
    // A single row is a 1-D signal and is plotted; anything else is copied as grey rows, clipped
    // to the smaller of the input and the bitmap.
    if (input.size() == 1) {
        FImage1Bitmap.FillRect(cImageClientRect);
        PlotSignal(FImage1Bitmap, input[0]);
        return;
    }
    for (int r = 0; r < FImage1Bitmap.Height() && r < static_cast<int>(input.size()); ++r) {
        const auto row = FImage1Bitmap.ScanLine(r);
        std::copy_n(input[r].begin(), std::min(row.size(), input[r].size()), row.begin());
    }
}

// Replaces everything shown in one go: both bitmaps, the full-resolution images, the note, the
// sizes and the record. The run is moved from, so the caller must not use it afterwards.
void TDemoCore::ShowPictureRun(TPictureRun&& run)
{
    FImage1Bitmap.Assign(run.input.Picture());
    FImage2Bitmap.Assign(run.output.Picture());
    FPictureInput = std::move(run.inputImage);
    FPictureOutput = std::move(run.outputImage);
    // Joins the run's own note and the flat-output note with a semicolon when both exist;
    // otherwise whichever there is stands alone.
    FPictureNote = run.note.isEmpty() ? FlatOutputNote(run)
                   : FlatOutputNote(run).isEmpty() ? run.note
                                                   : run.note + QStringLiteral("; ") + FlatOutputNote(run);
    FImage1Drawn = FImage2Drawn = true;
    FShownPictureSize = run.pictureSize;
    FShownFileSize = run.fileSize;
    FLastRun = std::move(run.record);
    FInputShowsLastRun = true;
}

void TDemoCore::MakePulse1D(TByteDynArray& signal, const QString& sizeText)
{
    signal.clear();
    // Cleared before the size is read: a refused size leaves Image1 black.
    InputChanging();
    FImage1Bitmap.FillRect(cImageClientRect);
    FImage1Drawn = true;
    const int length = FImage1Bitmap.Height();
    signal.assign(static_cast<std::size_t>(length), 0);
    const int middle = length / 2;
    // The pulse is 2 * half + 1 samples wide, centred on the middle. With a height of 256, size 20
    // gives half 10 and fills samples 118 to 138, 21 in all; size 21 gives the same. Size 1 gives
    // half 0 and is refused, and 255 gives half 127, the largest that fits.
    const int half = StrToInt(sizeText) / 2;
    if (half < 1 || half > (length - 1) / 2) throw PulseSizeOutOfRange();
    std::fill(signal.begin() + (middle - half), signal.begin() + (middle + half + 1), 255);
    PlotSignal(FImage1Bitmap, signal);
}

// The :: in the body picks the free function of the same name; without it this method would call
// itself without end.
void TDemoCore::PlotSignal(TGreySurface& bitmap, const TByteDynArray& signal)
{
    ::PlotSignal(bitmap, signal);
}

void TDemoCore::MakePulse2D(TByte2DArray& image, const QString& sizeText)
{
    image.clear();
    SetMode(TDemo::Square, QStringLiteral("2D FFT Demo"));
    image.assign(cSquareSide, TByteDynArray(cSquareSide, 0));
    const int middle = cSquareSide / 2;
    // Size 64 gives half 32, so rows and columns 96 to 160 turn white, a square of 65 x 65. Half
    // may reach 127, which fills 1 to 255 and leaves row and column 0 black.
    const int half = StrToInt(sizeText) / 2;
    if (half < 1 || half > middle - 1) throw PulseSizeOutOfRange();
    for (int r = middle - half; r <= middle + half; ++r)
        std::fill(image[r].begin() + (middle - half), image[r].begin() + (middle + half + 1), 255);
    // Comes after the size check, so here, unlike in MakePulse1D, a refused size leaves Image1 and
    // its link to the last run untouched.
    InputChanging();
    FImage1Drawn = true;
    for (int r = 0; r < cSquareSide; ++r) {
        const auto row = FImage1Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), std::min<std::size_t>(cSquareSide, row.size()), row.begin());
    }
}

void TDemoCore::LoadTestImage(TByte2DArray& image, const QString& fileName)
{
    image.clear();
    SetMode(TDemo::Photograph, QStringLiteral("2D FFT Demo Vobix"));
    // Loaded before InputChanging, so a file that cannot be read leaves Image1 as it was.
    const QImage photograph = LoadPhotograph(fileName);
    InputChanging();
    FImage1Bitmap.Assign(photograph);
    FImage1Drawn = true;
    // Read after Assign, so it is the photograph's height. The signal is then taken back from the
    // surface, which makes the transformed bytes exactly those shown.
    const int height = FImage1Bitmap.Height();
    image.resize(static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r) {
        const auto row = FImage1Bitmap.ScanLine(r);
        image[r].assign(row.begin(), row.end());
    }
}

void TDemoCore::ShowOutput1D(const TByteDynArray& signal)
{
    // Cleared first because PlotSignal draws over what is already there.
    FImage2Bitmap.FillRect(cImageClientRect);
    FImage2Drawn = true;
    PlotSignal(FImage2Bitmap, signal);
}

void TDemoCore::ShowOutput2D(const TByte2DArray& image)
{
    // The image must have at least this many rows, each with at least this many bytes: the copy
    // takes a full side from each row.
    const int side = FImage2Bitmap.Height();
    FImage2Drawn = true;
    for (int r = 0; r < side; ++r) {
        const auto row = FImage2Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), side, row.begin());
    }
}
