#include "core/run/DemoCore.h"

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
    FDemoMode = cNoDemo;
    Image1Drawn = Image2Drawn = false;
    FPictureInput = FPictureOutput = QImage();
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

void TDemoCore::InputChanging()
{
    FPictureInput = QImage();
    InputShowsLastRun = false;
}

const QImage& TDemoCore::InputImage() const
{
    return FPictureInput.isNull() ? Image1Bitmap.Picture() : FPictureInput;
}

const QImage& TDemoCore::OutputImage() const
{
    return FPictureOutput.isNull() ? Image2Bitmap.Picture() : FPictureOutput;
}

void TDemoCore::SetMode(std::uint8_t mode, const QString& caption)
{
    FDemoMode = mode;
    Caption = caption;
}

void TDemoCore::Run(const TRunSettings& settings)
{
    switch (settings.source) {
    case TSignalSource::Pulse: RunPulseDemo(settings); break;
    case TSignalSource::Square: RunSquareDemo(settings); break;
    case TSignalSource::TestPhotograph:
    case TSignalSource::Picture: RunPhotographDemo(settings); break;
    case TSignalSource::Signal: RunSignalDemo(settings); break;
    }
}

void TDemoCore::RunPulseDemo(const TRunSettings& settings)
{
    SetMode(cPulseDemo, QStringLiteral("1D FFT Demo"));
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
    RunSpectrumStages(data);
    // A window changed what was transformed: the input shows that.
    if (!data.record.exactInput.empty()) ShowTransformedInput(data.record.input);
    if (data.dimensions == 1)
        ShowOutput1D(data.bytes[0]);
    else
        ShowOutput2D(data.bytes);
    FPictureOutput = QImage();
    LastRun = std::move(data.record);
    InputShowsLastRun = true;
}

void TDemoCore::StartPictureRun()
{
    SetMode(cPhotographDemo, QStringLiteral("2D FFT Demo Picture (Vobix runs it)"));
}

void TDemoCore::StartSignalRun(const TSignalRecipe& signal)
{
    SetMode(cSignalDemo, SignalCaption(signal));
}

void TDemoCore::ShowTransformedInput(const TByte2DArray& input)
{
    if (input.size() == 1) {
        Image1Bitmap.FillRect(cImageClientRect);
        PlotSignal(Image1Bitmap, input[0]);
        return;
    }
    for (int r = 0; r < Image1Bitmap.Height() && r < static_cast<int>(input.size()); ++r) {
        const auto row = Image1Bitmap.ScanLine(r);
        std::copy_n(input[r].begin(), std::min(row.size(), input[r].size()), row.begin());
    }
}

void TDemoCore::ShowPictureRun(TPictureRun&& run)
{
    Image1Bitmap.Assign(run.input.Picture());
    Image2Bitmap.Assign(run.output.Picture());
    FPictureInput = std::move(run.inputImage);
    FPictureOutput = std::move(run.outputImage);
    PictureNote = FlatOutputNote(run);
    Image1Drawn = Image2Drawn = true;
    ShownPictureSize = run.pictureSize;
    ShownFileSize = run.fileSize;
    LastRun = std::move(run.record);
    InputShowsLastRun = true;
}

void TDemoCore::MakePulse1D(TByteDynArray& signal, const QString& sizeText)
{
    signal.clear();
    // Cleared before the size is read: a refused size leaves Image1 black.
    InputChanging();
    Image1Bitmap.FillRect(cImageClientRect);
    Image1Drawn = true;
    const int length = Image1Bitmap.Height();
    signal.assign(static_cast<std::size_t>(length), 0);
    const int middle = length / 2;
    const int half = StrToInt(sizeText) / 2;
    if (half < 1 || half > (length - 1) / 2) throw PulseSizeOutOfRange();
    std::fill(signal.begin() + (middle - half), signal.begin() + (middle + half + 1), 255);
    PlotSignal(Image1Bitmap, signal);
}

void TDemoCore::PlotSignal(TGreySurface& bitmap, const TByteDynArray& signal)
{
    const int bottom = bitmap.Height() - 1;
    bitmap.MoveTo(0, bottom - signal[0]);
    for (std::size_t i = 0; i < signal.size(); ++i) bitmap.LineTo(static_cast<int>(i), bottom - signal[i]);
}

void TDemoCore::MakePulse2D(TByte2DArray& image, const QString& sizeText)
{
    image.clear();
    SetMode(cSquareDemo, QStringLiteral("2D FFT Demo"));
    image.assign(cSquareSide, TByteDynArray(cSquareSide, 0));
    const int middle = cSquareSide / 2;
    const int half = StrToInt(sizeText) / 2;
    if (half < 1 || half > middle - 1) throw PulseSizeOutOfRange();
    for (int r = middle - half; r <= middle + half; ++r)
        std::fill(image[r].begin() + (middle - half), image[r].begin() + (middle + half + 1), 255);
    InputChanging();
    Image1Drawn = true;
    for (int r = 0; r < cSquareSide; ++r) {
        const auto row = Image1Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), std::min<std::size_t>(cSquareSide, row.size()), row.begin());
    }
}

void TDemoCore::LoadTestImage(TByte2DArray& image, const QString& fileName)
{
    image.clear();
    SetMode(cPhotographDemo, QStringLiteral("2D FFT Demo Vobix"));
    const QImage photograph = LoadPhotograph(fileName);
    InputChanging();
    Image1Bitmap.Assign(photograph);
    Image1Drawn = true;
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
    const int side = Image2Bitmap.Height();
    Image2Drawn = true;
    for (int r = 0; r < side; ++r) {
        const auto row = Image2Bitmap.ScanLine(r);
        std::copy_n(image[r].begin(), side, row.begin());
    }
}
