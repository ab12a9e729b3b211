// The demo's runs: it owns the demo's state and surfaces (TDemoCore), the
// tickets that tell the current run from stale ones, and the thread that
// pictures and generated signals run on, so that the window answers while
// they work. It keeps what the shown images belong to (TShownState), which
// the window puts back when a run on the thread fails.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/run/DemoCore.h"
#include "run/RunTickets.h"

class QTimer;
struct TPictureOutcome;

// A run on the picture thread that makes its own picture: a generated
// signal, or an example's. `summary` is the status line after it;
// `explanation`, when given, is shown under the images once it has
// finished, so that a failed run leaves the panel as it was.
struct TMadeRun {
    std::function<TPictureRun(const TRunSettings&)> make;
    std::function<QString(const TRunSettings&, const TPictureRun&)> summary;
    QString explanation;
    // Runs after the run is shown, as a handler (errors to the message box):
    // an example's next step, such as painting on the new spectrum.
    std::function<void()> then;
};

// What the window shows besides the images: enough to put it back as it
// was after a run on the picture thread fails.
struct TShownState {
    TDemo demoMode = TDemo::None;
    QString caption;
    QString picture;  // the picture the photograph demo runs on; empty: the test photograph
    TRunSettings settings;
    QString statusText;
    TMadeRun made;  // the made run the signal demo shows; none for a plain signal
};

class TRunController : public QObject {
    Q_OBJECT

public:
    explicit TRunController(QObject* parent = nullptr);
    // Waits for the picture thread: its runs use nothing of the window.
    ~TRunController() override;

    const TDemoCore& Core() const { return FCore; }
    TDemoCore& Core() { return FCore; }
    const TRunTickets& Tickets() const { return FTickets; }

    // The picture the photograph demo runs on (absolute; empty: the test
    // photograph), and the shorter side to scale it down to first (0: as it is).
    const QString& Picture() const { return FPicture; }
    int ScaleTo() const { return FScaleTo; }
    // The data file the data demo runs (absolute) and its column or channel.
    const QString& DataFile() const { return FDataFile; }
    const TDataChoice& DataChoice() const { return FDataChoice; }
    void SetDataFile(const QString& file, const TDataChoice& choice)
    {
        FDataFile = file;
        FDataChoice = choice;
    }
    void SetPicture(const QString& picture, int scaleTo)
    {
        FPicture = picture;
        FScaleTo = scaleTo;
    }
    // The name a save dialog offers for `what` ("output", "mask"): beside
    // the opened picture, NAME-what.png; else the demo's name in the working folder.
    QString SuggestedFileName(const QString& what) const;
    QThreadPool& Threads() { return FThreads; }

    // The state the shown images belong to. While a run on the picture
    // thread is pending, the controls may already show a newer request.
    const TShownState& Shown() const { return FShown; }
    void SetShown(const TShownState& state) { FShown = state; }
    void SetShownStatus(const QString& text) { FShown.statusText = text; }

    // A demo run to its end on this thread, with a new ticket. Raises what
    // the run raises; what it changed before (mode, caption, Image1) stays.
    void RunHere(const TRunSettings& settings);
    // The picture settings.file on the picture thread. Only another view of
    // the picture shown keeps its spectrum; `state` is what the window
    // shows once it has finished.
    void StartPicture(const TRunSettings& settings, TShownState state);
    // The data file settings.file on the picture thread.
    void StartData(const TRunSettings& settings, TShownState state);
    // A generated signal, or an example's made run, on the picture thread.
    void StartSignal(const TRunSettings& settings, const TMadeRun& made, TShownState state);

    // True while a run on the picture thread works whose result will be shown.
    bool Pending() const { return FTickets.Pending() != 0; }
    std::uint64_t RunsStarted() const { return FTickets.Current(); }
    // Whether a run on this thread started since `runsBefore`; if so, it
    // replaced any run pending on the thread, which is dropped.
    bool RanHereSince(std::uint64_t runsBefore);

signals:
    // A run on the picture thread finished and the core shows it; Shown()
    // is its state, with its summary as status text.
    void pictureRunShown(const TMadeRun& made);
    // It failed: nothing of it is shown; Shown() is what is.
    void pictureRunFailed(const QString& message);
    // A run on the picture thread has taken long enough to say so, or ended;
    // `what` it works on.
    void busyChanged(bool busy, const QString& what);

private:
    void RunElsewhere(std::uint64_t run, const TRunSettings& settings, const TMadeRun& made, TShownState state,
                      const QString& what);
    void Finish(std::uint64_t run, TShownState state, const std::shared_ptr<TPictureOutcome>& outcome,
                const TMadeRun& made);

    TDemoCore FCore;
    TRunTickets FTickets;
    TShownState FShown;
    QString FPicture;
    int FScaleTo = 0;
    QString FDataFile;
    TDataChoice FDataChoice;
    QThreadPool FThreads;
};
