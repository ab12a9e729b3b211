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


class TDemoCore {
public:
    // Starts up: no demo yet, both surfaces white.
    TDemoCore();

    // Which demo was started last: set at the start of every run, before
    // anything that can fail, with the caption the demo mode label reads.
    TDemo DemoMode() const { return FDemoMode; }
    const QString& Caption() const { return FCaption; }
    // The shown demo's mode and caption again, after a run that was not
    // shown (the window's restore).
    void RestoreMode(TDemo mode, const QString& caption);
    // The bitmaps of Image1 (input) and Image2 (output).
    const TGreySurface& Image1Bitmap() const { return FImage1Bitmap; }
    const TGreySurface& Image2Bitmap() const { return FImage2Bitmap; }
    // Whether a run has drawn on Image1 / Image2 since start-up: until then
    // they are blank, with nothing to read out or save.
    bool Image1Drawn() const { return FImage1Drawn; }
    bool Image2Drawn() const { return FImage2Drawn; }
    // What the shown picture run has to say besides its images (a flat
    // output), or empty.
    const QString& PictureNote() const { return FPictureNote; }
    // What the last finished run computed, for the readout. A run that
    // fails keeps the record of the output still shown; once it has
    // changed Image1 (the pulse clears it first), Image1 no longer shows
    // the record's input.
    const TRunRecord& LastRun() const { return FLastRun; }
    bool InputShowsLastRun() const { return FInputShowsLastRun; }
    // The last run's complex values, or its exact input values, go; the rest
    // of its record stays. For a caller done with them (the command line once
    // its files have them): they are the largest things a run keeps.
    void ReleaseComplexResult() { TComplex2DArray().swap(FLastRun.result); }
    void ReleaseExactInput() { TSamples().swap(FLastRun.exactInput); }
    // The shown picture run's picture as read (W x H), and before it was scaled down.
    QSize ShownPictureSize() const { return FShownPictureSize; }
    QSize ShownFileSize() const { return FShownFileSize; }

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
    // The user's 1-D data (core/run/DataRun.h); its mode and caption alone.
    void RunDataDemo(const TRunSettings& settings);
    void StartDataRun();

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
    void SetMode(TDemo mode, const QString& caption);
    // The spectrum stages on the signal, then the output on Image2.
    void TransformAndShow(TRunData&& data);
    // The input as transformed (windowed) on Image1.
    void ShowTransformedInput(const TByte2DArray& input);

    TDemo FDemoMode = TDemo::None;
    QString FCaption = QStringLiteral("Demo mode");
    TGreySurface FImage1Bitmap;
    TGreySurface FImage2Bitmap;
    bool FImage1Drawn = false;
    bool FImage2Drawn = false;
    QString FPictureNote;
    TRunRecord FLastRun;
    bool FInputShowsLastRun = false;
    QSize FShownPictureSize;
    QSize FShownFileSize;
    // A shown picture run's full-resolution images; null otherwise.
    QImage FPictureInput;
    QImage FPictureOutput;
};
