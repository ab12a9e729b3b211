// The demo window's behaviour without the window: its state, its two image
// surfaces, the test signals and the demo runs.
//
// The Qt window (TForm1), the headless renderer and the tests derive from it
// and supply the controls a run reads (size text, options, output kind) and
// the caption it writes.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

#include "core/GreySurface.h"
#include "core/PictureRun.h"
#include "core/RunRecord.h"
#include "toolkit/FFT_KEP.h"

// The area of an image control, one pixel wider and higher than its surface.
inline const QRect cImageClientRect(0, 0, 257, 257);

// Values of FDemoMode: which demo was started last.
enum : std::uint8_t { cNoDemo = 0, cPulseDemo = 1, cSquareDemo = 2, cPhotographDemo = 3 };

class TDemoCore {
public:
    virtual ~TDemoCore() = default;

    // Set at the start of every run, before anything that can fail.
    std::uint8_t FDemoMode = cNoDemo;
    // The bitmaps of Image1 (input) and Image2 (output).
    TGreySurface Image1Bitmap;
    TGreySurface Image2Bitmap;
    // Whether a run has drawn on Image1 / Image2 since start-up: until then
    // they are blank, with nothing to read out or save.
    bool Image1Drawn = false;
    bool Image2Drawn = false;
    // Read afresh by every photograph run, relative to the current directory.
    QString PhotographFile = QStringLiteral("vobix.bmp");
    // A picture of the user's; when set, the photograph demo runs on it
    // (any size and format) instead of PhotographFile.
    QString OpenedPicture;
    // What the shown picture run has to say besides its images (a flat
    // output), or empty.
    QString PictureNote;
    // What the last finished run computed, for the readout.
    TRunRecord LastRun;
    // Counts the runs started, so that a late result can tell it was replaced.
    std::uint64_t FRunCount = 0;

    // Start-up: no demo yet, both surfaces white 256 x 256 with the grey palette.
    void CreateSurfaces();

    // The three demo runs. An exception ends a run where it arises; what the
    // run changed before (FDemoMode, caption, Image1) stays.
    void RunPulseDemo();
    void RunSquareDemo();
    void RunPhotographDemo();

    // Test signals: each empties its argument first and shows the signal on Image1.
    void MakePulse1D(TByteDynArray& signal);
    void MakePulse2D(TByte2DArray& image);
    void LoadTestImage(TByte2DArray& image);
    // Sample i at column i, row height-1-value. The caller clears beforehand.
    static void PlotSignal(TGreySurface& bitmap, const TByteDynArray& signal);

    // Output display on Image2.
    void ShowOutput1D(const TByteDynArray& signal);
    void ShowOutput2D(const TByte2DArray& image);
    // Shows a finished picture run on both surfaces and keeps its record.
    void ShowPictureRun(TPictureRun&& run);

    virtual TOutputKind SelectedOutputKind() const = 0;
    // The options as the next run reads them.
    TRunSettings CurrentSettings() const;

protected:
    virtual QString SizeText() const = 0;
    virtual bool ReorderChecked() const = 0;
    virtual bool InvFFTChecked() const = 0;
    virtual void SetDemoCaption(const QString& caption) = 0;
    virtual bool LogScaleChecked() const = 0;
    // The photograph demo on OpenedPicture. Runs it to its end; the window
    // runs it on another thread instead.
    virtual void RunOpenedPicture();

private:
    // Every run starts here: a new run number, no finished record yet.
    void StartRun();
    void TransformAndShow2D(TByte2DArray& image);
};
