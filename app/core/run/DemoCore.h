// The demo window's behaviour without the window: its state, its two image
// surfaces, the test signals and the demo runs.
//
// A run takes one value, TRunSettings, that the window builds from its
// controls, the command line from its options, and the tests directly. It
// makes its signal (drawing it on Image1), runs the spectrum stages
// (core/run/RunStages.h) and shows their display bytes on Image2.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

#include "core/display/GreySurface.h"
#include "core/run/PictureRun.h"
#include "core/run/RunRecord.h"
#include "core/run/RunSettings.h"
#include "core/run/EngineNames.h"

struct TRunData;

// The area of an image control, one pixel wider and higher than its surface.
inline const QRect cImageClientRect(0, 0, 257, 257);

// Values of FDemoMode: which demo was started last.
enum : std::uint8_t { cNoDemo = 0, cPulseDemo = 1, cSquareDemo = 2, cPhotographDemo = 3, cSignalDemo = 4 };

class TDemoCore {
public:
    // Starts up: no demo yet, both surfaces white.
    TDemoCore();

    // Set at the start of every run, before anything that can fail.
    std::uint8_t FDemoMode = cNoDemo;
    // What the demo mode label reads; set with FDemoMode.
    QString Caption = QStringLiteral("Demo mode");
    // The bitmaps of Image1 (input) and Image2 (output).
    TGreySurface Image1Bitmap;
    TGreySurface Image2Bitmap;
    // Whether a run has drawn on Image1 / Image2 since start-up: until then
    // they are blank, with nothing to read out or save.
    bool Image1Drawn = false;
    bool Image2Drawn = false;
    // What the shown picture run has to say besides its images (a flat
    // output), or empty.
    QString PictureNote;
    // What the last finished run computed, for the readout. A run that
    // fails keeps the record of the output still shown; once it has
    // changed Image1 (the pulse clears it first), Image1 no longer shows
    // the record's input.
    TRunRecord LastRun;
    bool InputShowsLastRun = false;
    // The shown picture run's picture as read (W x H).
    QSize ShownPictureSize;
    QSize ShownFileSize;  // before it was scaled down

    // The input and output at full resolution, one pixel per value: a shown
    // picture run's N x N squares; for the other demos the bitmaps themselves.
    const QImage& InputImage() const;
    const QImage& OutputImage() const;

    // Start-up: no demo yet, both surfaces white 256 x 256 with the grey palette.
    void CreateSurfaces();

    // The demo the settings' source names, run to its end on this thread.
    // An exception ends a run where it arises; what the run changed before
    // (FDemoMode, caption, Image1) stays.
    void Run(const TRunSettings& settings);
    void RunPulseDemo(const TRunSettings& settings);
    void RunSquareDemo(const TRunSettings& settings);
    // The test photograph's file, or the user's picture (settings.source).
    void RunPhotographDemo(const TRunSettings& settings);
    // The generated signal settings.signal (core/run/SignalRun.h), shown as a
    // picture run is.
    void RunSignalDemo(const TRunSettings& settings);

    // A picture run started elsewhere (another thread): mode and caption as
    // its start sets them. ShowPictureRun shows what it finished with.
    void StartPictureRun();
    // The same for a run on a generated signal (RunSignal).
    void StartSignalRun(const TSignalRecipe& signal);
    void ShowPictureRun(TPictureRun&& run);

    // Test signals: each empties its argument first and shows the signal on Image1.
    void MakePulse1D(TByteDynArray& signal, const QString& sizeText);
    void MakePulse2D(TByte2DArray& image, const QString& sizeText);
    void LoadTestImage(TByte2DArray& image, const QString& fileName);
    // Sample i at column i, row height-1-value. The caller clears beforehand.
    static void PlotSignal(TGreySurface& bitmap, const TByteDynArray& signal);

    // Output display on Image2.
    void ShowOutput1D(const TByteDynArray& signal);
    void ShowOutput2D(const TByte2DArray& image);

private:
    // Image1 is about to be drawn by a run that has not finished.
    void InputChanging();
    void SetMode(std::uint8_t mode, const QString& caption);
    // The spectrum stages on the signal, then the output on Image2.
    void TransformAndShow(TRunData&& data);
    // The input as transformed (windowed) on Image1.
    void ShowTransformedInput(const TByte2DArray& input);

    // A shown picture run's full-resolution images; null otherwise.
    QImage FPictureInput;
    QImage FPictureOutput;
};
