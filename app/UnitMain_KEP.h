// Unit UnitMain_KEP: the demo's one window.
//
// A thin Qt layer over a TDemoCore it owns: it builds the controls as
// designed, makes each run's settings from them, and shows any error that
// leaves a handler in a message box, as an application object would, so the
// window stays usable.
//
// Above the designed controls a menu bar (File, View, Help), below them a
// status line with the readout. A run on a picture of the user's works on
// a thread of its own (PictureThreads); the window answers meanwhile.
#pragma once

#include <QHash>
#include <QMap>
#include <QThreadPool>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "RunTickets.h"
#include "core/run/DemoCore.h"
#include "core/filters/FilterMask.h"
#include "core/filters/FilterPresets.h"
#include "core/filters/MaskTools.h"
#include "core/display/ShownImage.h"

class QAction;
class QPainter;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class TProfilePlot;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TImageView;
struct TPictureOutcome;
class QFrame;
class QToolButton;
class QDoubleSpinBox;
class QToolBar;
class QUndoStack;
class TLiveFilter;
class TFilterMouse;


// What Signal > Generate signal's dialog returns: the recipe and the size as typed.
struct TWindowStart;

struct TSignalChoice {
    QString recipe;
    QString size;
};

// A run on the picture thread that makes its own picture: a generated
// signal, or an example's (FormExamples.cpp). `summary` is the status line
// after it; `explanation`, when given, is shown under the images once it has
// finished, so that a failed run leaves the panel as it was.
struct TMadeRun {
    std::function<TPictureRun(const TRunSettings&)> make;
    std::function<QString(const TRunSettings&, const TPictureRun&)> summary;
    QString explanation;
    // Runs after the run is shown, as a handler (errors to the message box):
    // an example's next step, such as painting on the new spectrum.
    std::function<void()> then;
};

// What a save dialog returned: the file and the filter chosen, or an empty
// file name when cancelled.
struct TSaveChoice {
    QString fileName;
    QString filter;
};

class TForm1 : public QWidget {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Handlers. They let exceptions through; the connections catch them.
    void But1DFFTClick(QObject* Sender);
    void But2DFFTClick(QObject* Sender);
    void ExecDemo(QObject* Sender);
    void FormCreate(QObject* Sender);
    void OpenPictureClick(QObject* Sender);
    void TestPhotographClick(QObject* Sender);
    void SaveInputClick(QObject* Sender);
    void SaveOutputClick(QObject* Sender);
    void ExportDataClick(QObject* Sender);
    void LogScaleClick(QObject* Sender);
    // Grows the window (within the screen) until the axes and colour bars fit.
    void LargerViewsClick(QObject* Sender);
    void ColourMapClick(QObject* Sender);
    void HidePhaseClick(QObject* Sender);
    void PhaseThresholdClick(QObject* Sender);
    void AboutClick(QObject* Sender);

    // Runs the photograph demo on the file from now on (File > Open, a
    // dropped file, the command line).
    void OpenPicture(const QString& fileName);
    // `FFT_Demo_KEP FILE [OPTIONS]`: the view options, then the picture.
    void StartWith(const TWindowStart& start);

    TOutputKind SelectedOutputKind() const;
    TColourMap SelectedColourMap() const;

    // True while a picture run works whose result will be shown.
    bool PictureRunPending() const { return FTickets.Pending() != 0; }

    // The demo's state and surfaces, as the images show them.
    const TDemoCore& Core() const { return FCore; }
    // The picture the photograph demo runs on; empty: the test photograph.
    const QString& CurrentPicture() const { return OpenedPicture; }
    // How many runs have started, whether on this thread or elsewhere.
    std::uint64_t RunsStarted() const { return FTickets.Current(); }

    // The test photograph, read afresh by every photograph run relative to
    // the current folder; tests point it elsewhere.
    QString PhotographFile = cTestPhotographFile;

    // Shows an error's message; a modal message box unless a test replaces it.
    std::function<void(const QString& title, const QString& text)> ShowErrorBox;
    // The file dialogs; an empty name when cancelled. Tests replace them.
    std::function<QString()> AskPictureToOpen;
    // A picture over the shorter side the window transforms: whether to
    // scale it down to that side; false keeps it as it is (and refused).
    std::function<bool(const QString& question)> AskScaleDown;
    // `suggested`: a full file name to offer (beside the picture, or in the
    // working folder, as NAME-output.png).
    std::function<TSaveChoice(const QString& title, const QString& suggested)> AskFileToSave;
    std::function<QString(const QString& title)> AskFolderToSave;

    // A value remembered from one start of the program to the next, besides
    // the View menu's checkable actions (remembered by object name): `get`
    // reads it when the window closes, `set` puts it back, once the window's
    // controls exist, before any demo has run. One line per value.
    void RememberValue(const QString& key, std::function<QVariant()> get, std::function<void(const QVariant&)> set);
    // View > Phase threshold's dialog, given the current value as text;
    // nothing when cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString& current)> AskPhaseThreshold;

    // Picture runs work here, one at a time.
    QThreadPool PictureThreads;

    // Signal > Generate signal (FormSignal.cpp): the dialog, given the last
    // recipe and size; nothing when cancelled. Tests replace it.
    std::function<std::optional<TSignalChoice>(const TSignalChoice& current)> AskSignal;
    // Transform > Window's Tukey and Gaussian parameter, given the current
    // value as text and what is wrong with a text (empty: nothing); nothing
    // when cancelled. The dialog stays open until the text is right. Tests
    // replace it.
    std::function<std::optional<QString>(const QString& title, const QString& label, const QString& current,
                                         const std::function<QString(const QString&)>& check)>
        AskTransformParameter;
    void SignalClick(QObject* Sender);
    void WindowClick(QObject* Sender);
    void PaddingClick(QObject* Sender);
    // The generated signal's run with the controls' settings, on the picture
    // thread: `made`, or without it the signal chosen last.
    void RunSignalElsewhere(const TMadeRun& made = {});

    // Help > Examples (FormExamples.cpp). AddExample puts one more item in
    // the menu: `run` is dispatched as any handler is, and usually ends with
    // ShowExplanation. ShowExplanation shows a paragraph under the images,
    // word-wrapped, until another demo is chosen or its close button is
    // clicked; showing another replaces it.
    QAction* AddExample(const QString& text, const QString& objectName, std::function<void()> run);
    void ShowExplanation(const QString& text);
    void HideExplanation();

    // Filter mode (FormFilter.cpp): the mask painted on the centred spectrum
    // and the filtered picture beside it. For examples and tests to drive.
    enum class TFilterTool : std::uint8_t {
        None,  // the normal demo
        BrushRemove,
        BrushRestore,
        SpotPair,
        LowPass,   // drag the radius that is kept
        HighPass,  // drag the radius that is removed
        Band,      // drag from the inner to the outer radius removed
        Wedge,     // a line through the origin, from the radius pressed on out
        Rectangle
    };
    enum class TLeftView : std::uint8_t { Input, Filtered, Difference };
    // Chooses a tool (None leaves filter mode). Entering shows the centred
    // forward spectrum (Reorder on, InvFFT off), running the photograph
    // demo first when no 2-D run is shown; the left view shows the filtered
    // picture.
    void SelectFilterTool(TFilterTool tool);
    // The brush remove tool unless a tool is chosen already.
    void EnterFilterMode();
    void LeaveFilterMode() { SelectFilterTool(TFilterTool::None); }
    bool InFilterMode() const { return FFilterTool != TFilterTool::None; }
    TFilterTool FilterTool() const { return FFilterTool; }
    // A preset replacing the mask, one undo step: kind and edge as --filter
    // and --edge take them ("lowpass:20", "butterworth:4"). Raises
    // EFilterTextError for a wrong text. Enters filter mode first.
    void ApplyFilterPreset(const QString& kind, const QString& edge = QStringLiteral("hard"));
    // A spot pair removed at a point of the centred spectrum image (pixel
    // coordinates, as the view shows it), with its radius in bins; one undo step.
    void AddSpotPair(double x, double y, double radius);
    // What the left view shows in filter mode.
    void ShowFilteredView(TLeftView which);
    TLeftView LeftView() const { return FLeftView; }
    // What the left view shows now: the input outside filter mode or before
    // a filtered picture is ready.
    TLeftView ShownLeftView() const;
    // The colour bar beside an image: its quantity, range and colours.
    TColourBar ColourBarOf(const TImageView* view) const;
    // The mask, unshifted (core/filters/FilterMask.h); empty outside a 2-D run.
    const TFilterMask& FilterMask() const { return FMask; }
    QUndoStack* FilterUndo() const { return FFilterUndo; }
    // The newest filtered picture and difference shown, and whether a newer
    // one is being computed; how many computations started for this run.
    const QImage& FilteredPicture() const { return FFiltered; }
    const QImage& DifferencePicture() const { return FDifference; }
    // The tint drawn over the spectrum (MaskTint.h), in its centred layout.
    const QImage& MaskTintPicture() const { return FTint; }
    bool FilterPending() const;
    int FilterComputations() const;
    // Brush size (radius in bins) and softness (0..1), remembered.
    double BrushSize() const;
    double BrushSoftness() const;
    // Filter > Low-pass… and the others: the preset's numbers, starting from
    // the suggested ones; nothing when cancelled. Tests replace it.
    std::function<std::optional<TFilterPreset>(const TFilterPreset& suggested)> AskFilterPreset;
    // File > Load mask…'s dialog; an empty name when cancelled. Tests replace it.
    std::function<QString()> AskMaskToOpen;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    QAction* ActOpenPicture;
    QAction* ActTestPhotograph;
    QAction* ActSaveInput;
    QAction* ActSaveOutput;
    QAction* ActExportData;
    QAction* ActQuit;
    QAction* ActLogScale;
    QAction* ActLargerViews = nullptr;
    QAction* ActCopyOutput = nullptr;
    QAction* ActCopyInput = nullptr;
    QAction* ActAbout;
    // View > Fit, 1:1, Zoom in, Zoom out: both images, linked.
    QAction* ActZoomFit;
    QAction* ActZoom100;
    QAction* ActZoomIn;
    QAction* ActZoomOut;
    QMenu* ViewMenu;
    // View > Colour map: one checkable action per TColourMap, its value as data.
    QActionGroup* ColourMapActions;
    // The map chosen for the quantities other than the phase, and the one
    // chosen for the phase; until one is, the phase takes the cyclic map
    // once another map than grey is chosen.
    TColourMap FColourMap = TColourMap::Grey;
    std::optional<TColourMap> FPhaseColourMap;
    void ShowColourMapChecks();
    QAction* ActHidePhase;
    QAction* ActPhaseThreshold;
    // The threshold View > Phase threshold set, relative to the largest modulus.
    double FPhaseThreshold = 1e-6;

    // What the window shows besides the images, and the picture runs read:
    // enough to put the window back as it was after a picture run fails.
    struct TShownState {
        std::uint8_t demoMode = cNoDemo;
        QString caption;
        QString picture;  // OpenedPicture
        TRunSettings settings;
        QString statusText;
        TMadeRun made;  // FMadeRun
    };

    // The run's settings as the controls show them, for a signal from
    // `source`; and the controls set to show settings, starting no run.
    TRunSettings SettingsFromControls(TSignalSource source) const;
    void ShowSettings(const TRunSettings& settings);
    // Starts a run with a new ticket: on this thread, or a picture's elsewhere.
    void StartRun(TSignalSource source);
    void RunPictureElsewhere(std::uint64_t run, const TRunSettings& settings);
    // The demo mode label, as the core's caption reads.
    void ShowCaption();

    void CreateControls();
    void CreateMenu();
    void CreateStatusLine();
    // View > Colour map, Hide phase of small values, Phase threshold.
    void CreateColourMenu(QMenu* view);
    void ShowPhaseThreshold();
    // Gives the output image the picture it shows: its surface in the colour map.
    void ShowOutputImage();
    void ConnectHandlers();
    void ConnectReadout(TImageView* image);
    // Runs a handler as the application's message loop would.
    void Dispatch(const std::function<void()>& handler);
    void Dispatch(void (TForm1::*handler)(QObject*), QObject* sender);
    void FinishPictureRun(std::uint64_t run, TShownState state, const std::shared_ptr<TPictureOutcome>& outcome,
                          const TMadeRun& made);
    // A run that makes its picture on the picture thread, shown when it finishes.
    void RunElsewhere(std::uint64_t run, const TRunSettings& settings, const TMadeRun& made, const QString& what);
    void ShowBusy(bool busy);
    void ShowStatus();
    // The one place that enables actions.
    void UpdateActions();
    // The file name a save dialog offers for `what` ("output", "mask"):
    // beside the opened picture, NAME-what.png; else the demo's name in the
    // working folder.
    QString SuggestedFileName(const QString& what) const;
    // Where the test photograph is looked for, after it was not found.
    QString MissingPhotographHint() const;
    void UpdateFilterActions();
    TShownState CurrentState() const;
    // Puts controls, caption and status back with their signals blocked,
    // so that nothing runs.
    void RestoreState(const TShownState& state);
    void SaveImage(const QImage& picture, const QString& title, const QString& what, const QString& suggestedPart);

    // The images as the core has them, at full resolution, given to the views.
    void ShowImages();
    // The views zoom and pan together: the one the user moved sets the other.
    void ConnectZoom();
    void LinkZoom(TImageView* from);
    void UpdateZoomActions();
    bool FOneToOne = false;  // View > 1:1 chosen last (remembered), rather than Fit
    // Axes and colour bars around the images when the window gives them room.
    void ShowAxes();
    void PaintAxes(TImageView* view, QPainter& painter);
    // Shows or hides the profile's plot under the controls; the window grows
    // or shrinks by its height.
    void ShowProfilePanel(bool visible);
    // Shows `panel` at `panelHeight` (hides it at 0) in the window's column:
    // the window grows by it, as far as the screen's free height allows (the
    // images give up the rest), and gives back what it grew once it hides.
    void ShowPanel(QWidget* panel, int panelHeight);
    QHash<QWidget*, int> FPanelGrowth;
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
    // View settings and geometry from one start to the next.
    void RestoreRememberedSettings();
    void SaveRememberedSettings() const;
    struct TRememberedValue {
        QString key;
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
    };
    std::vector<TRememberedValue> FRemembered;
    bool FSettingsRestored = false;
    // The picture being opened: scaled down to this side first (0: as it is).
    int FScaleTo = 0;
    // Chooses FScaleTo for a picture about to be opened: asks when its
    // header announces a shorter side over cMaxPictureSide.
    void ChooseScaleFor(const QString& fileName);
    // Every remembered setting as it is now: "action/NAME" (ticked or not)
    // and "value/KEY".
    using TRememberedSettings = QMap<QString, QVariant>;
    TRememberedSettings RememberedNow() const;
    void PutRemembered(const TRememberedSettings& settings);
    // An example sets what it shows (Log scale, the signal, a window) but
    // takes nothing from the user: the user's settings from before the
    // first example, and the example's once it is shown. What still has
    // the example's value goes back to the user's at the next run of the
    // user's own and is what is remembered at the end.
    std::optional<TRememberedSettings> FUserSettings;
    std::optional<TRememberedSettings> FExampleSettings;
    TRememberedSettings UsersOwn(const TRememberedSettings& now) const;
    void PutBackUserSettings();

    // Signal and Transform menus (FormSignal.cpp): the signal chosen last,
    // the window and the padding, which the controls' settings carry.
    void CreateSignalMenus();
    void UpdateSignalActions();
    void ShowTransformSettings(const TRunSettings& settings);
    void ShowTransformChecks();
    QAction* ActSignal = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* PaddingMenu = nullptr;
    QActionGroup* WindowActions = nullptr;
    QActionGroup* PaddingActions = nullptr;
    QAction* ActPadPow2 = nullptr;
    TSignalRecipe FSignal;
    int FSignalSize = 256;
    TWindowChoice FWindow;
    TPadChoice FPadding;
    // The example whose run the signal demo shows; empty for a plain signal.
    TMadeRun FMadeRun;
    // Help > Examples and the explanation under the images (FormExamples.cpp).
    void CreateExamplesMenu(QMenu* help);
    void CreateExplanationPanel();
    QMenu* ExamplesMenu = nullptr;
    QFrame* ExplanationPanel = nullptr;
    QLabel* LExplanation = nullptr;

    // The image controls show its surfaces.
    TDemoCore FCore;
    // A picture of the user's; when set, the photograph demo runs on it
    // (any size and format) instead of the test photograph.
    QString OpenedPicture;
    TRunTickets FTickets;
    // The state the shown images belong to. While picture runs are pending
    // the controls may already show a newer request.
    TShownState FShown;
    QString FStatusText;  // the status line when the mouse is over no image
    TImageView* FHoverImage = nullptr;
    QPoint FHoverPoint;

    // The line profile (FormProfile.cpp): View > Profile, the panel under
    // the designed controls, shown only while a profile is chosen, and the
    // line it follows, marked on its image.
    TProfilePlot* ProfilePanel = nullptr;
    QAction* ActProfileNone = nullptr;
    QAction* ActProfileRow = nullptr;
    QAction* ActProfileColumn = nullptr;
    QAction* ActProfileLine = nullptr;
    struct TProfileLine {
        TImageView* image = nullptr;  // none yet: the output's middle row or column
        QPoint from, to;              // bins; a row or column goes through `to`
        bool dragging = false;
    } FProfileLine;
    QWidget* FProfileMarks[2] = {};
    void CreateProfileMenu(QMenu* view);
    void CreateProfilePanel();
    // The panel and the marks for the shown run and the chosen profile.
    void UpdateProfile();
    // A click picks the row or column, a right-drag draws the line.
    void ProfileMouse(TImageView* image, const QMouseEvent& event);

    // Filter mode (FormFilter.cpp).
    void CreateFilterMenu(QMenu* file);
    void CreateFilterToolBar();
    // After the images change: a new run gets a new mask (the same input
    // keeps its mask and history), and the views show filter mode's pictures.
    void UpdateFilter();
    // The mask changed: tint and filtered picture follow.
    void MaskChanged();
    void PushMaskEdit(const QString& text, TMaskChange&& change);
    void FilterMouse(const QMouseEvent& event);
    void InstallFilterMouse();
    // Stops the spectrum view's mouse reaching filter mode (the window is going).
    void RemoveFilterMouse();
    void PaintMaskTint(QPainter& painter);
    void ShowLeftView();
    void SaveMaskClick(QObject* Sender);
    void LoadMaskClick(QObject* Sender);
    void SaveFilteredClick(QObject* Sender);
    void PresetClick(TFilterKind kind);
    // The readout over the filtered picture or the difference; empty over the input.
    QString FilteredReadout(QPoint pixel) const;
    static void SetObjectNamesOf(std::initializer_list<std::pair<QObject*, const char*>> objects);
    QString FilterHint() const;
    TFilterTool FFilterTool = TFilterTool::None;
    TLeftView FLeftView = TLeftView::Filtered;
    TFilterMask FMask;
    QImage FTint;
    QImage FFiltered;
    QImage FDifference;
    QUndoStack* FFilterUndo = nullptr;
    std::unique_ptr<TLiveFilter> FLive;
    TFilterMouse* FFilterMouse = nullptr;
    QWidget* FilterBar = nullptr;  // the tools, their settings and a hint, in filter mode
    QMenu* FilterMenu = nullptr;
    QActionGroup* FilterToolActions = nullptr;
    QActionGroup* LeftViewActions = nullptr;
    QAction* ActShowMask = nullptr;
    QAction* ActInvertMask = nullptr;
    QAction* ActClearMask = nullptr;
    QAction* ActLoadMask = nullptr;
    QAction* ActSaveMask = nullptr;
    QAction* ActSaveFiltered = nullptr;
    QAction* ActUndo = nullptr;
    QAction* ActRedo = nullptr;
    std::vector<QAction*> FPresetActions;
    QDoubleSpinBox* EBrushSize = nullptr;
    QDoubleSpinBox* EBrushSoftness = nullptr;
    std::optional<TMaskChange> FDragChange;  // the drag's change so far, while dragging
    TFrequency FDragStart, FDragLast;
    bool FDragRestore = false;  // Shift: the opposite of the tool's paint
    std::optional<QPoint> FFilterHover;  // where the mouse is over the spectrum, for the brush's outline
};

// The window, created by the program module.
extern TForm1* Form1;
