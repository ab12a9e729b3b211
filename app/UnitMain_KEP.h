// Unit UnitMain_KEP: the demo's one window.
//
// The designed controls, the run settings they make, the handlers of the
// specified buttons, and the error box that any error leaving a handler
// goes to, as an application object would, so the window stays usable.
// Everything else is a part of its own that talks to the window by signals
// (docs/architecture.md): the runs (run/), filter mode (filter/), the linked
// views (views/), the profile (profile/), the menus of files, colours,
// signals and examples, remembered settings and the prompts. The window
// assembles the menu bar from what each part contributes.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/run/DemoCore.h"
#include "filter/FilterMode.h"
#include "run/RunController.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TColourMenu;
class TReadingMenu;
class TExamples;
class TLessonPanel;
class TExplanationPanel;
class TFileActions;
class TChannelMenu;
class TRecipeActions;
class TSpectrogramWindow;
class TBuildUpWindow;
class TTeachMode;
struct TRenderRequest;
class TImageView;
class TLineProfile;
class TNoisePanel;
class TLinkedViews;
class TPrompts;
class TRememberedSettings;
class TSignalMenus;
class TWindowPanels;
struct TWindowStart;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers. They let exceptions through; the connections catch them.
    void But1DFFTClick(QObject* Sender);
    void But2DFFTClick(QObject* Sender);
    void ExecDemo(QObject* Sender);
    void FormCreate(QObject* Sender);
    void LogScaleClick(QObject* Sender);
    // Grows the window (within the screen) until the axes and colour bars fit.
    void LargerViewsClick(QObject* Sender);
    void AboutClick(QObject* Sender);

    // Runs the photograph demo on the file from now on (File > Open, a
    // dropped file, the command line).
    void OpenPicture(const QString& fileName);
    // 1-D data (core/files/DataFile.h); a text's column is asked when it has several.
    void OpenData(const QString& fileName);
    // `FFT_Demo_KEP FILE [OPTIONS]`: the view options, then the picture.
    void StartWith(const TWindowStart& start);

    TOutputKind SelectedOutputKind() const;
    TColourMap SelectedColourMap() const;

    // The demo's runs: its state and surfaces, the picture thread.
    TRunController* Runs() const { return FRuns; }
    // True while a picture run works whose result will be shown.
    bool PictureRunPending() const { return FRuns->Pending(); }

    // The demo's state and surfaces, as the images show them.
    const TDemoCore& Core() const { return FCore; }
    // The picture the photograph demo runs on; empty: the test photograph.
    const QString& CurrentPicture() const { return FRuns->Picture(); }
    // How many runs have started, whether on this thread or elsewhere.
    std::uint64_t RunsStarted() const { return FRuns->RunsStarted(); }

    // The test photograph, read afresh by every photograph run relative to
    // the current folder; tests point it elsewhere.
    QString PhotographFile = cTestPhotographFile;

    // What is remembered from one start of the program to the next.
    TRememberedSettings* Remembered() const { return FRemembered; }

    // The questions the window asks and its error boxes; tests replace them.
    TPrompts* Prompts() const { return FPrompts; }

    void SignalClick(QObject* Sender);
    // The generated signal's run with the controls' settings, on the picture
    // thread: `made`, or without it the signal chosen last.
    void RunSignalElsewhere(const TMadeRun& made = {});

    // Filter mode (filter/FilterMode.h). Choosing a tool shows the centred
    // forward spectrum first (Reorder on, InvFFT off), running the
    // photograph demo when no 2-D run is shown; None leaves filter mode.
    TFilterMode* Filter() const { return FFilter; }
    TNoisePanel* Noise() const { return FNoise; }
    void SelectFilterTool(TFilterTool tool);
    // The brush remove tool unless a tool is chosen already.
    void EnterFilterMode();
    // A preset or a spot pair, in filter mode (TFilterMode::ApplyPreset, AddSpotPair).
    void ApplyFilterPreset(const QString& kind, const QString& edge = QStringLiteral("hard"));
    void AddSpotPair(double x, double y, double radius);
    // The two image views, linked: zoom, axes, colour bars, readout.
    TLinkedViews* Views() const { return FViews; }
    TSpectrogramWindow* Spectrogram() const { return FSpectrogram; }
    TBuildUpWindow* BuildUp() const { return FBuildUp; }
    TTeachMode* Teach() const { return FTeach; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPrompts* FPrompts;
    TRememberedSettings* FRemembered;
    TRunController* FRuns;
    // The image controls show its surfaces.
    const TDemoCore& FCore;

    // The controls. Each has its field name as object name, by which tests
    // and accessibility tools find it.
    QPushButton* But1DFFT;
    QPushButton* But2DFFT;
    QPushButton* BVobix;
    TImageView* Image1;
    TImageView* Image2;
    QCheckBox* CBReorder;
    QCheckBox* CBInvFFT;
    QRadioButton* RBModule;
    QRadioButton* RBPhase;
    QRadioButton* RBReal;
    QRadioButton* RBImag;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* ESize;
    QLabel* LDemoMode;

    // Around the designed controls: they sit in ClientArea, as designed.
    QMenuBar* MainMenu;
    QWidget* ClientArea;
    QStatusBar* StatusLine;
    QLabel* LStatus;      // the readout, or what the shown picture run or the last save did
    QLabel* LBusy;        // what a picture run in progress works on; beside PBusy, so the readout never hides it
    QProgressBar* PBusy;  // shown, with LBusy, while a picture run takes longer than 0.2 s
    QAction* ActQuit;
    QAction* ActLogScale;
    QAction* ActLargerViews;
    QAction* ActAbout;
    QMenu* ViewMenu;

    // The run's settings as the controls show them, for a signal from
    // `source`; and the controls set to show settings, starting no run.
    TRunSettings SettingsFromControls(TSignalSource source) const;
    void ShowSettings(const TRunSettings& settings);
    // Starts a run with a new ticket: on this thread, or a picture's elsewhere.
    void StartRun(TSignalSource source);
    // The demo mode label, as the core's caption reads.
    void ShowCaption();

    void CreateControls();
    void CreateMenu();
    void CreateStatusLine();
    // Gives the output image the picture it shows: its surface in the colour map.
    void ShowOutputImage();
    void ConnectHandlers();
    // Runs a handler as the application's message loop would.
    void Dispatch(const std::function<void()>& handler);
    void Dispatch(void (TForm1::*handler)(QObject*), QObject* sender);
    // What the parts tell the window, connected to what it does.
    void ConnectParts();
    // A run on the picture thread shown or failed, or busy for a while.
    void PictureRunShown(const TMadeRun& made);
    void PictureRunFailed(const QString& message);
    void ShowBusy(bool busy, const QString& what);
    void ShowStatus();
    // What an action did, in the status line until the next.
    void ShowStatusMessage(const QString& text);
    // The one place that enables actions.
    void UpdateActions();
    // Where the test photograph is looked for, after it was not found.
    QString MissingPhotographHint() const;
    TShownState CurrentState() const;
    // Puts controls, caption and status back with their signals blocked,
    // so that nothing runs.
    void RestoreState(const TShownState& state);

    // The images as the core has them, at full resolution, given to the views.
    void ShowImages();
    // Places the controls for a client area of `size`: as designed at the
    // designed size; in a larger one the images take the room and the
    // column of controls keeps its layout at the right.
    void PlaceForSize(QSize size);
    QRect DemoModeGeometry() const;
    struct TDesignedPlace {
        QWidget* control;
        QPoint topLeft;
        int share;  // how many halves of an image area's growth it moves right; -1: all the growth
    };
    std::vector<TDesignedPlace> FDesignedPlaces;
    int FAreaGrowth = 0;  // how much wider each image area is than designed
    // A start that explains itself: what the status line says first, and
    // one sentence per control.
    static QString StartMessage();
    void SetToolTips();
    // After a linear-modulus run whose values span more than 1e4, the status
    // line suggests View > Log scale until the next action or the readout.
    void SuggestLogScale();

    TSignalMenus* FSignalMenus = nullptr;
    // The example whose run the signal demo shows; empty for a plain signal.
    TMadeRun FMadeRun;
    TExamples* FExamples = nullptr;
    TLessonPanel* FLessons = nullptr;
    TExplanationPanel* FExplanation = nullptr;

    QString FStatusText;  // the status line when the mouse is over no image

    // The parts beside the designed controls.
    TWindowPanels* FPanels = nullptr;
    TLineProfile* FProfile = nullptr;
    TNoisePanel* FNoise = nullptr;
    TLinkedViews* FViews = nullptr;
    TColourMenu* FColours = nullptr;
    TChannelMenu* FChannels = nullptr;
    TSpectrogramWindow* FSpectrogram = nullptr;
    TBuildUpWindow* FBuildUp = nullptr;
    TTeachMode* FTeach = nullptr;
    TReadingMenu* FReading = nullptr;
    TFileActions* FFiles = nullptr;
    // File > Open recipe: the recipe's run shown, then its filter applied
    // once the run is.
    TRecipeActions* FRecipes = nullptr;
    // What waits for the run being made on the picture thread (the noise
    // search, a recipe's filter, a pair of bins in teach mode): done at
    // once when none is, else once it is shown; leaving filter mode drops it.
    std::function<void()> FAfterRun;
    void AfterRunShown(const std::function<void()>& then);
    void FilterByPair(TFrequency at, bool keepOnly);
    void RunRecipe(const TRenderRequest& request);
    void ApplyRecipeFilter(const TRenderRequest& request);

    // Filter mode, and what the window does for it: the centred spectrum
    // its tools need, its bar, its left view, saving its mask.
    TFilterMode* FFilter = nullptr;
    void ShowCentredSpectrum();
    void ShowFilterBar(bool filtering);
    void ShowLeftView();
    void SaveMaskClick(QObject* Sender);
    void PresetClick(TFilterKind kind);
    void FindNoiseClick();
};

// The window, created by the program module.
extern TForm1* Form1;
