#include "UnitMain_KEP.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <exception>
#include <iterator>
#include <vector>

#include "cli/RenderCommand.h"
#include "colour/ChannelMenu.h"
#include "colour/ColourMenu.h"
#include "reading/ReadingMenu.h"
#include "recipes/RecipeActions.h"
#include "core/display/LogScaleHint.h"
#include "core/run/DemoErrors.h"
#include "core/text/ErrorText.h"
#include "examples/Examples.h"
#include "lessons/LessonPanel.h"
#include "files/FileActions.h"
#include "panels/ExplanationPanel.h"
#include "panels/ObjectNames.h"
#include "panels/WindowPanels.h"
#include "noise/NoisePanel.h"
#include "profile/LineProfile.h"
#include "profile/ProfilePlot.h"
#include "prompts/Prompts.h"
#include "settings/RememberedSettings.h"
#include "signal/SignalMenus.h"
#include "views/ImageView.h"
#include "views/LinkedViews.h"
#include "views/SpectrogramWindow.h"
#include "views/BuildUpWindow.h"
#include "teach/TeachMode.h"
#include "core/files/DataFile.h"

TForm1* Form1 = nullptr;

namespace {

// The window as designed at 96 pixels per inch; Qt scales it at other
// densities. The menu bar and the status line add to its height.
const QRect cWindowGeometry(290, 245, 641, 325);
const QColor cTeal(0, 128, 128);
// "MS Sans Serif" at 11 pixels is a Windows font. DejaVu Sans Condensed
// (Debian's fonts-dejavu-extra) comes closest in width, so the captions fit
// beside their neighbours as designed.
constexpr const char* cFontFamily = "DejaVu Sans Condensed";
constexpr int cFontPixels = 11;

QFont WindowFont()
{
    QFont font(QString::fromLatin1(cFontFamily));
    font.setStretch(QFont::Condensed);
    font.setPixelSize(cFontPixels);
    return font;
}

template <class Control>
Control* Place(Control* control, const QRect& geometry)
{
    control->setGeometry(geometry);
    return control;
}

// A caption is never cut: the control grows to its text where this font is
// wider than the designed one. Centred labels grow on both sides.
void FitToText(QWidget* control, const QRect& designed, bool centred = false)
{
    const int width = std::max(designed.width(), control->sizeHint().width());
    const int left = centred ? designed.left() + (designed.width() - width) / 2 : designed.left();
    control->setGeometry(left, designed.top(), width, designed.height());
}

template <class Control>
Control* MakeFitted(QWidget* parent, const QString& caption, const QRect& designed)
{
    auto* control = new Control(caption, parent);
    FitToText(control, designed);
    return control;
}

const QRect cDemoModeGeometry(235, 8, 67, 13);
const QRect cImage1Geometry(8, 24, 257, 257);
const QRect cImage2Geometry(272, 24, 257, 257);

// The area below the menu bar; tells the window when its size changes.
class TClientArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QSize)> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        if (OnResize) OnResize(event->size());
    }
};

QAction* AddAction(QMenu* menu, const QString& text, const QKeySequence& keys = {})
{
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    return action;
}

// The first local file of a drag, or nothing.
QString DraggedFile(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile()) return {};
    return data->urls().first().toLocalFile();
}

QString AboutText()
{
    return QCoreApplication::translate("TForm1",
                                       "<h3>FFT Demo KEP %1</h3>"
                                       "<p>A demonstration of the fast Fourier transform: a pulse, a square, a "
                                       "photograph or a picture of yours and its spectrum.</p>"
                                       "<p>Copyright &copy; 2026 the FFT Demo KEP authors.<br>"
                                       "Released under the MIT licence (see the file LICENSE).</p>")
        .arg(QStringLiteral(FFT_DEMO_VERSION));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), FPrompts(new TPrompts(this)), FRemembered(new TRememberedSettings(this)),
      FRuns(new TRunController(this)), FCore(FRuns->Core())
{
    setWindowTitle(tr("FFT Demo KEP"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/fft_demo_kep.svg")));
    setFont(WindowFont());
    setAcceptDrops(true);

    auto* clientArea = new TClientArea(this);
    ClientArea = clientArea;
    // The designed size is the smallest; the window may grow from it.
    ClientArea->setMinimumSize(cWindowGeometry.size());
    ClientArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette colours = ClientArea->palette();
    colours.setColor(QPalette::Window, cTeal);
    ClientArea->setPalette(colours);
    ClientArea->setAutoFillBackground(true);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));

    CreateControls();
    for (QWidget* control : std::initializer_list<QWidget*>{Label3, Label4, Label5, Label6, But2DFFT, But1DFFT, CBReorder,
                                                            CBInvFFT, RBModule, RBPhase, RBReal, RBImag, ESize, BVobix})
        FDesignedPlaces.push_back({control, control->pos(), -1});
    FDesignedPlaces.push_back({Label1, Label1->pos(), 1});
    FDesignedPlaces.push_back({Label2, Label2->pos(), 3});
    clientArea->OnResize = [this](QSize size) { PlaceForSize(size); };
    SetToolTips();
    FPanels = new TWindowPanels(this);
    FProfile = new TLineProfile(this, Image1, Image2, FCore, FPanels);
    // After the profile's mouse filter: filter mode sees the spectrum's mouse first.
    FSignalMenus = new TSignalMenus(this, FPrompts, FRemembered);
    FFilter = new TFilterMode(this, Image2, FCore, FRuns->Tickets(), FPrompts, FRemembered);
    FNoise = new TNoisePanel(this, FFilter->FilterUndo(), FPanels);
    FColours = new TColourMenu(this, FPrompts, FRemembered);
    FChannels = new TChannelMenu(this);
    FSpectrogram = new TSpectrogramWindow(this);
    FBuildUp = new TBuildUpWindow(this);
    FViews = new TLinkedViews(this, Image1, Image2, FCore, *FFilter);
    FFiles = new TFileActions(this, FPrompts, *FRuns, *FViews, *FFilter);
    FRecipes = new TRecipeActions(this, FPrompts, *FRuns, *FFilter, *FNoise);
    FExamples = new TExamples(this, FFilter, FRemembered);
    // After filter mode: its clicks on the spectrum come first in teach mode.
    FTeach = new TTeachMode(this, Image2, FCore);
    FExplanation = new TExplanationPanel(this, FPanels);
    FLessons = new TLessonPanel(this, FPanels, FRemembered);
    CreateMenu();
    FRemembered->RememberActionsOf(ViewMenu);
    CreateStatusLine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ClientArea);
    layout->addWidget(FExplanation);
    layout->addWidget(FLessons);
    layout->addWidget(FProfile->Panel());
    layout->addWidget(FNoise->Panel());
    layout->addWidget(StatusLine);
    layout->activate();
    setGeometry(QRect(cWindowGeometry.topLeft(), minimumSizeHint()));

    ConnectHandlers();
    ConnectParts();
    FRemembered->Restore();
    FNoise->SetReading(FReading->Normalisation(), FReading->Calibration());
    FViews->ZoomRestored();
    FormCreate(this);
    FRuns->SetShown(CurrentState());
    UpdateActions();
    // Until the first action: what to do.
    StatusLine->showMessage(StartMessage());
}

TForm1::~TForm1()
{
    // The spectrum view outlives this part of the window: its events must no
    // longer reach filter mode, which works for the window.
    delete FFilter;
}

void TForm1::CreateControls()
{
    QWidget* const area = ClientArea;
    // In the designed creation order, which is also the stacking order.
    Image1 = Place(new TImageView(area), cImage1Geometry);
    Image2 = Place(new TImageView(area), cImage2Geometry);
    // The blank surfaces; no colour map exists yet, and none applies to them.
    Image1->SetImage(FCore.InputImage());
    Image2->SetImage(FCore.OutputImage());
    Label1 = MakeFitted<QLabel>(area, tr("Input Signal"), QRect(112, 8, 56, 13));
    Label2 = MakeFitted<QLabel>(area, tr("Output Signal"), QRect(368, 8, 64, 13));
    Label3 = MakeFitted<QLabel>(area, tr("Show Output:"), QRect(544, 192, 65, 13));
    Label4 = MakeFitted<QLabel>(area, tr("Quadrants:"), QRect(544, 96, 52, 13));
    Label5 = MakeFitted<QLabel>(area, tr("Restore with:"), QRect(544, 144, 62, 13));
    Label6 = MakeFitted<QLabel>(area, tr("Pulse size:"), QRect(544, 8, 50, 13));

    LDemoMode = new QLabel(area);
    QFont bold = WindowFont();
    bold.setBold(true);
    LDemoMode->setFont(bold);
    LDemoMode->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette white = LDemoMode->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    LDemoMode->setPalette(white);
    ShowCaption();

    But2DFFT = Place(new QPushButton(tr("2D FFT"), area), QRect(540, 60, 43, 21));
    But1DFFT = Place(new QPushButton(tr("1D FFT"), area), QRect(540, 36, 89, 21));
    CBReorder = MakeFitted<QCheckBox>(area, tr("Reorder"), QRect(544, 112, 59, 17));
    CBInvFFT = MakeFitted<QCheckBox>(area, tr("InvFFT"), QRect(544, 160, 59, 17));
    // Siblings, so Qt keeps exactly one of them selected.
    RBModule = MakeFitted<QRadioButton>(area, tr("Module"), QRect(544, 208, 58, 17));
    RBPhase = MakeFitted<QRadioButton>(area, tr("Phase"), QRect(544, 224, 58, 17));
    RBReal = MakeFitted<QRadioButton>(area, tr("Real"), QRect(544, 240, 58, 17));
    RBImag = MakeFitted<QRadioButton>(area, tr("Imag"), QRect(544, 256, 58, 17));
    RBModule->setChecked(true);
    ESize = Place(new QLineEdit(QStringLiteral("8"), area), QRect(596, 6, 26, 21));
    BVobix = Place(new QPushButton(tr("Vobix"), area), QRect(586, 60, 43, 21));
    SetObjectNames({{Image1, "Image1"},       {Image2, "Image2"},     {Label1, "Label1"},
                    {Label2, "Label2"},       {Label3, "Label3"},     {Label4, "Label4"},
                    {Label5, "Label5"},       {Label6, "Label6"},     {LDemoMode, "LDemoMode"},
                    {But2DFFT, "But2DFFT"},   {But1DFFT, "But1DFFT"}, {CBReorder, "CBReorder"},
                    {CBInvFFT, "CBInvFFT"},   {RBModule, "RBModule"}, {RBPhase, "RBPhase"},
                    {RBReal, "RBReal"},       {RBImag, "RBImag"},     {ESize, "ESize"},
                    {BVobix, "BVobix"}});

    for (QWidget* image : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2)})
        image->setFocusPolicy(Qt::NoFocus);
    QWidget* const tabOrder[] = {But1DFFT, But2DFFT, CBReorder, CBInvFFT, RBModule,
                                 RBPhase,  RBReal,   RBImag,    ESize,    BVobix};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    But1DFFT->setFocus();
}

void TForm1::ConnectHandlers()
{
    connect(But1DFFT, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::But1DFFTClick, But1DFFT); });
    connect(But2DFFT, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::But2DFFTClick, But2DFFT); });
    connect(BVobix, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::But2DFFTClick, BVobix); });
    for (QCheckBox* box : {CBReorder, CBInvFFT})
        connect(box, &QCheckBox::toggled, this, [this, box] { Dispatch(&TForm1::ExecDemo, box); });
    // Only the button that becomes selected runs the demo, not the one
    // that loses the selection, and clicking the selected one does nothing.
    for (QRadioButton* button : {RBModule, RBPhase, RBReal, RBImag})
        connect(button, &QRadioButton::toggled, this, [this, button](bool selected) {
            if (selected) Dispatch(&TForm1::ExecDemo, button);
        });
    const std::pair<QAction*, void (TForm1::*)(QObject*)> actions[] = {
        {ActLogScale, &TForm1::LogScaleClick},
        {ActAbout, &TForm1::AboutClick}};
    for (const auto& [action, handler] : actions)
        connect(action, &QAction::triggered, this, [this, action, handler] { Dispatch(handler, action); });
    connect(ActQuit, &QAction::triggered, this, &QWidget::close);
    // Return in the size box runs the last demo again with the new size.
    connect(ESize, &QLineEdit::returnPressed, this, [this] { Dispatch(&TForm1::ExecDemo, ESize); });
    for (QWidget* image : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2)}) image->installEventFilter(this);
}

void TForm1::Dispatch(void (TForm1::*handler)(QObject*), QObject* sender)
{
    Dispatch([this, handler, sender] { (this->*handler)(sender); });
}

void TForm1::Dispatch(const std::function<void()>& handler)
{
    const std::uint64_t runsBefore = FRuns->RunsStarted();
    const QString pictureBefore = FRuns->Picture();
    QString message;
    QString detail;
    bool failed = false;
    StatusLine->clearMessage();  // the start message or a hint lasts until the next action
    try {
        handler();
    } catch (const std::exception& error) {
        message = QString::fromStdString(error.what());
        failed = true;
        // A fixed message (the test photograph's) is kept; which file and why go to the status line.
        if (const auto* graphic = dynamic_cast<const EInvalidGraphic*>(&error)) detail = graphic->Detail();
        if (dynamic_cast<const EFileError*>(&error) && !QFileInfo::exists(PhotographFile) &&
            message.contains(QFileInfo(PhotographFile).absoluteFilePath()))
            detail = MissingPhotographHint();
    }
    ShowCaption();
    const bool wasPending = FRuns->Pending();
    const bool ranHere = FRuns->RanHereSince(runsBefore);
    if (ranHere) {
        // A run on this thread replaced what was shown and any picture run in
        // progress. A picture whose opening it cut short never showed, so it
        // does not become the current one.
        if (wasPending && FRuns->Picture() == pictureBefore) FRuns->SetPicture(FRuns->Shown().picture, FRuns->ScaleTo());
        FStatusText.clear();
    }
    if (!PictureRunPending()) FRuns->SetShown(CurrentState());
    if (ranHere && !failed) SuggestLogScale();
    // The surfaces may have changed, also in a run that failed half-way.
    ShowImages();
    UpdateActions();
    FProfile->Update();
    ShowStatus();
    if (!detail.isEmpty()) StatusLine->showMessage(detail);
    if (failed) FPrompts->ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(message));
}

QString TForm1::MissingPhotographHint() const
{
    return tr("The test photograph %1 is looked for in the folder the program was started in (%2); "
                          "start it there, or open a picture of your own with File > Open picture.")
        .arg(QFileInfo(PhotographFile).fileName(), QDir::toNativeSeparators(QDir::currentPath()));
}

void TForm1::UpdateActions()
{
    // Blank images hold nothing worth a file.
    FFiles->UpdateActions();
    FRecipes->UpdateActions();
    FViews->UpdateZoomActions();
    FSignalMenus->UpdateActions(FCore.DemoMode() == TDemo::Pulse || FCore.DemoMode() == TDemo::Square);
    FColours->ShowChecks(RBPhase->isChecked());
    FChannels->UpdateActions(FCore.DemoMode() == TDemo::Photograph && !FRuns->Picture().isEmpty());
    FFilter->UpdateActions();
}

TShownState TForm1::CurrentState() const
{
    return {FCore.DemoMode(), FCore.Caption(), FRuns->Picture(), SettingsFromControls(TSignalSource::Picture), FStatusText,
            FMadeRun};
}

void TForm1::RestoreState(const TShownState& state)
{
    FRuns->Core().RestoreMode(state.demoMode, state.caption);
    ShowCaption();
    FRuns->SetPicture(state.picture, state.settings.scaleTo);
    FStatusText = state.statusText;
    FMadeRun = state.made;
    ShowSettings(state.settings);
    ShowOutputImage();
}

void TForm1::But1DFFTClick(QObject*)
{
    StartRun(TSignalSource::Pulse);
}

void TForm1::But2DFFTClick(QObject* Sender)
{
    if (Sender != BVobix)
        StartRun(TSignalSource::Square);
    else
        StartRun(FRuns->Picture().isEmpty() ? TSignalSource::TestPhotograph : TSignalSource::Picture);
}

void TForm1::StartRun(TSignalSource source)
{
    FExplanation->Close();  // it belongs to the example shown so far
    FRemembered->PutBackUsersOwn();  // and so do the settings it left
    const TRunSettings settings = SettingsFromControls(source);
    if (source == TSignalSource::Picture) {
        FRuns->StartPicture(settings, CurrentState());
        ShowCaption();
    } else if (source == TSignalSource::Data) {
        FRuns->StartData(settings, CurrentState());
        ShowCaption();
    } else {
        FRuns->RunHere(settings);
    }
}

void TForm1::ExecDemo(QObject*)
{
    switch (FCore.DemoMode()) {
    case TDemo::Pulse: But1DFFTClick(But1DFFT); break;
    case TDemo::Square: But2DFFTClick(But2DFFT); break;
    case TDemo::Photograph: But2DFFTClick(BVobix); break;
    case TDemo::Signal: RunSignalElsewhere(FMadeRun); break;
    case TDemo::Data: StartRun(TSignalSource::Data); break;
    default: break;
    }
}

void TForm1::FormCreate(QObject*)
{
    FRuns->Core().CreateSurfaces();
}

TOutputKind TForm1::SelectedOutputKind() const
{
    if (RBModule->isChecked()) return okModule;
    if (RBPhase->isChecked()) return okPhase;
    if (RBReal->isChecked()) return okReal;
    return okImag;
}

TRunSettings TForm1::SettingsFromControls(TSignalSource source) const
{
    TRunSettings settings;
    settings.source = source;
    settings.file = source == TSignalSource::Picture ? FRuns->Picture()
                    : source == TSignalSource::Data  ? FRuns->DataFile()
                                                     : PhotographFile;
    if (source == TSignalSource::Data) settings.data = FRuns->DataChoice();
    if (source == TSignalSource::Picture) settings.scaleTo = FRuns->ScaleTo();
    settings.sizeText = ESize->text();
    settings.reorder = CBReorder->isChecked();
    settings.invFFT = CBInvFFT->isChecked();
    settings.kind = SelectedOutputKind();
    settings.mapping = ActLogScale->isChecked() ? TDisplayMapping::Log : TDisplayMapping::Linear;
    FReading->FillSettings(settings);
    FColours->FillSettings(settings);
    FChannels->FillSettings(settings);
    // The built-in pulse and square are zero at their edges already, and a
    // window would erase the pulse, which starts at sample 0: they stay as
    // they always were.
    FSignalMenus->FillSettings(settings, source == TSignalSource::Pulse || source == TSignalSource::Square);
    return settings;
}

void TForm1::ShowSettings(const TRunSettings& settings)
{
    // Blocked, so that putting a control back starts no run.
    std::vector<QSignalBlocker> blockers;
    for (QObject* control :
         std::initializer_list<QObject*>{CBReorder, CBInvFFT, RBModule, RBPhase, RBReal, RBImag, ActLogScale})
        blockers.emplace_back(control);
    CBReorder->setChecked(settings.reorder);
    CBInvFFT->setChecked(settings.invFFT);
    QRadioButton* const kinds[] = {RBModule, RBPhase, RBReal, RBImag};
    kinds[settings.kind]->setChecked(true);
    ActLogScale->setChecked(settings.mapping == TDisplayMapping::Log);
    FReading->ShowSettings(settings);
    FNoise->SetReading(settings.normalisation, settings.calibration);
    FColours->ShowSettings(settings);
    FChannels->ShowSettings(settings);
    FSignalMenus->ShowSettings(settings);
}

void TForm1::ShowCaption()
{
    LDemoMode->setText(FCore.Caption());
    FitToText(LDemoMode, DemoModeGeometry(), true);
}

void TForm1::ShowImages()
{
    FSpectrogram->ShowRun(FCore.LastRun(), SelectedColourMap(), FReading->DecibelFloor());
    FBuildUp->ShowRun(FCore.LastRun(), FCore.Image1Bitmap().Palette());
    const QSize before = Image1->Image().size();
    Image1->SetImage(FCore.InputImage());
    ShowOutputImage();
    FFilter->RunShown();
    ShowLeftView();
    FViews->InputShown(before);
}

void TForm1::PlaceForSize(QSize size)
{
    const int wider = std::max(0, size.width() - cWindowGeometry.width());
    const int higher = std::max(0, size.height() - cWindowGeometry.height());
    FAreaGrowth = wider / 2;
    const QSize grown(FAreaGrowth, higher);
    Image1->setGeometry(QRect(cImage1Geometry.topLeft(), cImage1Geometry.size() + grown));
    Image2->setGeometry(QRect(cImage2Geometry.topLeft() + QPoint(FAreaGrowth, 0), cImage2Geometry.size() + grown));
    // The captions stay centred over their images, the rest moves with the right edge.
    for (const TDesignedPlace& place : FDesignedPlaces)
        place.control->move(place.topLeft + QPoint(place.share < 0 ? wider : place.share * FAreaGrowth / 2, 0));
    ShowCaption();
    FViews->SetAreaGrowth(FAreaGrowth);
}

QRect TForm1::DemoModeGeometry() const
{
    return cDemoModeGeometry.translated(FAreaGrowth, 0);
}

void TForm1::ConnectParts()
{
    // The runs on the picture thread: shown, failed, busy.
    connect(FRuns, &TRunController::pictureRunShown, this, &TForm1::PictureRunShown);
    connect(FRuns, &TRunController::pictureRunFailed, this, &TForm1::PictureRunFailed);
    connect(FRuns, &TRunController::busyChanged, this, &TForm1::ShowBusy);
    // Filter mode's tools and presets need the centred spectrum, which the window runs.
    connect(FFilter, &TFilterMode::toolRequested, this,
            [this](TFilterTool tool) { Dispatch([this, tool] { SelectFilterTool(tool); }); });
    connect(FFilter, &TFilterMode::presetRequested, this,
            [this](TFilterKind kind) { Dispatch([this, kind] { PresetClick(kind); }); });
    connect(FFilter, &TFilterMode::modeChanged, this, &TForm1::ShowFilterBar);
    // The left view's picture, caption, colour bar and readout change together.
    connect(FFilter, &TFilterMode::leftViewChanged, this, [this] {
        ShowLeftView();
        FViews->ShowAxes();
        ShowStatus();
    });
    connect(FFilter, &TFilterMode::saveRequested, this,
            [this](const QImage& picture, const QString& title, const QString& what, const QString& namePart) {
                FPrompts->Guarded([&] { FFiles->SaveImage(picture, title, what, namePart); });
            });
    connect(FFilter, &TFilterMode::maskSaveRequested, this, [this] { Dispatch(&TForm1::SaveMaskClick, FFilter); });
    connect(FFilter, &TFilterMode::filteredDataSaveRequested, this, [this] {
        Dispatch([this] {
            const QString suggested = FRuns->SuggestedFileName(QStringLiteral("filtered"));
            const QString fileName = FPrompts->AskFilteredDataToSave(suggested, FCore.LastRun().soundFormat != 0);
            if (!fileName.isEmpty()) FFilter->SaveFilteredData(fileName);
        });
    });
    // Periodic noise is found in filter mode's run, subtracted by its live
    // filter and ringed on its spectrum; a new picture forgets it.
    connect(FNoise, &TNoisePanel::findRequested, this, [this] { Dispatch([this] { FindNoiseClick(); }); });
    connect(FNoise, &TNoisePanel::subtractionChanged, FFilter, &TFilterMode::SetSubtracted);
    connect(FNoise, &TNoisePanel::centreRequested, FFilter, &TFilterMode::CentreOn);
    connect(FFilter, &TFilterMode::sourceChanged, FNoise, &TNoisePanel::Forget);
    connect(FFilter, &TFilterMode::modeChanged, FNoise, &TNoisePanel::SetShown);
    // Leaving filter mode drops what waits for its run (a search, a pair, a recipe's filter).
    connect(FFilter, &TFilterMode::modeChanged, this, [this](bool filtering) {
        if (!filtering) FAfterRun = {};
    });
    // What the parts' actions did goes to the status line.
    connect(FNoise, &TNoisePanel::statusMessage, this, &TForm1::ShowStatusMessage);
    connect(FFilter, &TFilterMode::statusMessage, this, &TForm1::ShowStatusMessage);
    connect(FFiles, &TFileActions::statusMessage, this, &TForm1::ShowStatusMessage);
    connect(FRecipes, &TRecipeActions::statusMessage, this, &TForm1::ShowStatusMessage);
    connect(FTeach, &TTeachMode::statusMessage, this, &TForm1::ShowStatusMessage);
    connect(FTeach, &TTeachMode::removeRequested, this, [this](TFrequency at) { Dispatch([&] { FilterByPair(at, false); }); });
    connect(FTeach, &TTeachMode::keepOnlyRequested, this, [this](TFrequency at) { Dispatch([&] { FilterByPair(at, true); }); });
    connect(FRecipes, &TRecipeActions::runRequested, this,
            [this](const TRenderRequest& request) { Dispatch([&] { RunRecipe(request); }); });
    connect(FFiles, &TFileActions::dataChosen, this, &TForm1::OpenData);
    connect(FFiles, &TFileActions::pictureChosen, this, [this](const QString& fileName, int scaleTo) {
        Dispatch([&] {
            FRuns->SetPicture(fileName, scaleTo);
            But2DFFTClick(BVobix);
        });
    });
    // An example's or a lesson's run: the controls show its settings, then it runs.
    const auto runExample = [this](const std::function<void(TRunSettings&)>& adjust, const TMadeRun& made) {
        Dispatch([&] {
            TRunSettings settings = SettingsFromControls(TSignalSource::Signal);
            adjust(settings);
            ShowSettings(settings);
            RunSignalElsewhere(made);
        });
    };
    connect(FExamples, &TExamples::runRequested, this, runExample);
    connect(FLessons, &TLessonPanel::runRequested, this, runExample);
    connect(FLessons, &TLessonPanel::started, FExplanation, &TExplanationPanel::Close);
    // A colour map recolours the output, its colour bar and the readout's colours.
    connect(FColours, &TColourMenu::mapChanged, this, [this] {
        ShowOutputImage();
        ShowStatus();
    });
    connect(FColours, &TColourMenu::phaseHidingChanged, this, [this] { Dispatch(&TForm1::ExecDemo, FColours); });
    connect(FChannels, &TChannelMenu::changed, this, [this] { Dispatch(&TForm1::ExecDemo, FChannels); });
    connect(FReading, &TReadingMenu::changed, this, [this] {
        FNoise->SetReading(FReading->Normalisation(), FReading->Calibration());
        Dispatch(&TForm1::ExecDemo, FReading);
    });
    connect(FSignalMenus, &TSignalMenus::signalRequested, this, [this] { Dispatch(&TForm1::SignalClick, FSignalMenus); });
    connect(FSignalMenus, &TSignalMenus::transformChanged, this, [this] { Dispatch(&TForm1::ExecDemo, FSignalMenus); });
    connect(FViews, &TLinkedViews::zoomChanged, this, [this] {
        FProfile->Update();  // its line moves with the image
        ShowStatus();  // another pixel may lie under the mouse now
    });
    connect(FViews, &TLinkedViews::hoverChanged, this, &TForm1::ShowStatus);
}

void TForm1::SelectFilterTool(TFilterTool tool)
{
    if (tool != TFilterTool::None) ShowCentredSpectrum();
    FFilter->SelectTool(tool);
}

void TForm1::ShowCentredSpectrum()
{
    const TRunSettings shown = SettingsFromControls(TSignalSource::Picture);
    TRunSettings wanted = shown;
    ShowForFilterMode(wanted, FFilter->InFilterMode());
    const bool rerun = !SameTransform(shown, wanted) || !SameView(shown, wanted);
    if (rerun) ShowSettings(wanted);
    if (FCore.LastRun().dimensions == 0 && !PictureRunPending())
        But2DFFTClick(BVobix);
    else if (rerun)
        ExecDemo(BVobix);
}

void TForm1::EnterFilterMode()
{
    if (!FFilter->InFilterMode()) SelectFilterTool(TFilterTool::BrushRemove);
}

void TForm1::ShowFilterBar(bool filtering)
{
    QWidget* bar = FFilter->Bar();
    if (layout()->indexOf(bar) < 0) static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
    FPanels->Show(bar, filtering ? bar->sizeHint().height() : 0);
}

void TForm1::ApplyFilterPreset(const QString& kind, const QString& edge)
{
    ParseFilterPreset(kind, edge);  // a wrong text changes nothing
    EnterFilterMode();
    FFilter->ApplyPreset(kind, edge);
}

void TForm1::AddSpotPair(double x, double y, double radius)
{
    EnterFilterMode();
    FFilter->AddSpotPair(x, y, radius);
}

void TForm1::PresetClick(TFilterKind kind)
{
    EnterFilterMode();
    FFilter->AskPreset(kind);
}

void TForm1::FindNoiseClick()
{
    EnterFilterMode();
    // Filter mode's centred spectrum (perhaps of another picture) may be on
    // its way: the search follows it.
    AfterRunShown([this] {
        if (!FFilter->Source())
            throw EInvalidGraphicOperation(tr("There is no spectrum to search: run a picture first."));
        FNoise->Find(FFilter->Source());
    });
}

void TForm1::SaveMaskClick(QObject*)
{
    const TSaveChoice choice = FPrompts->AskFileToSave(tr("Save mask"), FRuns->SuggestedFileName(QStringLiteral("mask")));
    if (!choice.fileName.isEmpty()) FFilter->SaveMask(choice.fileName);
}

void TForm1::ShowLeftView()
{
    const QImage* picture = FFilter->LeftPicture();
    const QImage& shown = picture ? *picture : FCore.InputImage();
    if (Image1->Image().cacheKey() != shown.cacheKey()) Image1->SetImage(shown);
    for (const auto& [label, caption] : {std::pair{Label1, FFilter->LeftCaption()}, {Label2, FFilter->SpectrumCaption()}}) {
        if (label->text() == caption) continue;
        const int centre = label->geometry().center().x();
        label->setText(caption);
        label->adjustSize();
        label->move(centre - label->width() / 2, label->y());
    }
}

void TForm1::SignalClick(QObject*)
{
    FRemembered->PutBackUsersOwn();  // the user's own signal, not an example's
    if (!FSignalMenus->AskSignal()) return;
    FExplanation->Close();
    RunSignalElsewhere();
}

void TForm1::RunSignalElsewhere(const TMadeRun& made)
{
    FMadeRun = made;
    FRuns->StartSignal(SettingsFromControls(TSignalSource::Signal), made, CurrentState());
    ShowCaption();
}

void TForm1::ShowStatus()
{
    const QString reading = FViews->Readout();
    LStatus->setText(reading.isEmpty() ? FStatusText : reading);
}

void TForm1::LargerViewsClick(QObject*)
{
    // Room beside both images for the axes and colour bars (PlaceForSize
    // gives each image half the extra width), below for the axis and caption.
    const QMargins margins = TLinkedViews::AnnotationMargins(QFontMetrics(font()));
    const int wanted = 2 * (margins.left() + margins.right());
    const QSize area = ClientArea->size();
    QSize grown(std::max(width(), width() - area.width() + ClientArea->minimumSize().width() + wanted),
                std::max(height(), height() - area.height() + ClientArea->minimumSize().height() + margins.top() + margins.bottom()));
    if (const QScreen* shownOn = screen()) {
        const QSize frame = frameGeometry().size() - size();
        grown = grown.boundedTo(shownOn->availableGeometry().size() - frame);
    }
    resize(grown);
}

void TForm1::ShowStatusMessage(const QString& text)
{
    FStatusText = text;
    // Also after a picture run in progress fails: what was done stays done.
    FRuns->SetShownStatus(text);
    ShowStatus();
}

void TForm1::RunRecipe(const TRenderRequest& request)
{
    TRunSettings settings = request.settings;
    const bool filtering = request.filter.IsSet() || request.noiseRemoval.has_value();
    if (filtering) {
        // Shown as filter mode needs it at once: no second run when it
        // starts; the filtered picture is the same either way.
        ShowForFilterMode(settings, FFilter->InFilterMode());
    } else if (FFilter->InFilterMode()) {
        SelectFilterTool(TFilterTool::None);  // the recipe has no filter
    }
    ShowSettings(settings);
    ESize->setText(settings.sizeText);
    FAfterRun = {};  // what waited for an earlier run waits no more
    try {
        switch (settings.source) {
        case TSignalSource::Pulse: But1DFFTClick(But1DFFT); break;
        case TSignalSource::Square: But2DFFTClick(But2DFFT); break;
        case TSignalSource::TestPhotograph:
        case TSignalSource::Picture:
            FRuns->SetPicture(settings.source == TSignalSource::Picture ? settings.file : QString(), settings.scaleTo);
            But2DFFTClick(BVobix);
            break;
        case TSignalSource::Signal:
            FExplanation->Close();
            RunSignalElsewhere();
            break;
        case TSignalSource::Data:
            FRuns->SetDataFile(settings.file, settings.data);
            StartRun(TSignalSource::Data);
            break;
        }
    } catch (...) {
        FAfterRun = {};
        throw;
    }
    if (filtering) AfterRunShown([this, request] { ApplyRecipeFilter(request); });
}

void TForm1::AfterRunShown(const std::function<void()>& then)
{
    if (PictureRunPending())
        FAfterRun = then;
    else
        then();
}

void TForm1::FilterByPair(TFrequency at, bool keepOnly)
{
    // Filter mode's centred spectrum may need a run first; the pair follows it.
    EnterFilterMode();
    AfterRunShown([this, at, keepOnly] {
        if (keepOnly)
            FFilter->KeepOnlyPair(at);
        else
            FFilter->RemovePair(at);
        FFilter->ShowFilteredView(TLeftView::Filtered);
    });
}

void TForm1::ApplyRecipeFilter(const TRenderRequest& request)
{
    EnterFilterMode();
    if (request.filter.preset)
        FFilter->ApplyPreset(FilterText(*request.filter.preset), EdgeText(*request.filter.preset));
    else if (!request.filter.maskFile.isEmpty())
        FFilter->LoadMask(request.filter.maskFile);
    if (request.noiseRemoval) {
        FNoise->SetRemoval(*request.noiseRemoval);
        FindNoiseClick();
    }
    FFilter->ShowFilteredView(TLeftView::Filtered);
}

void TForm1::OpenData(const QString& fileName)
{
    Dispatch([this, fileName] {
        // A text of several columns: which one.
        TDataChoice choice;
        if (const QStringList columns = DataColumnNames(fileName); !columns.isEmpty()) {
            choice.column = FPrompts->AskDataColumn(columns);
            if (choice.column.isEmpty()) return;
        }
        FRuns->SetDataFile(QFileInfo(fileName).absoluteFilePath(), choice);
        StartRun(TSignalSource::Data);
    });
}

void TForm1::OpenPicture(const QString& fileName)
{
    // A sound or a text of numbers, given or dropped, is data.
    if (IsDataFile(fileName)) return OpenData(fileName);
    Dispatch([this, fileName] {
        FRuns->SetPicture(QFileInfo(fileName).absoluteFilePath(), FFiles->ScaleFor(fileName));
        But2DFFTClick(BVobix);
    });
}

void TForm1::CreateMenu()
{
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(tr("&File"));
    file->addActions(FFiles->Actions());
    file->addSeparator();
    file->addActions(FRecipes->Actions());
    file->addSeparator();
    file->addActions(FFilter->FileActions());
    file->addSeparator();
    ActQuit = AddAction(file, tr("&Quit"), QKeySequence::Quit);
    // Edit: undo and redo of mask edits; the images as shown, for a report or a slide.
    QMenu* edit = MainMenu->addMenu(tr("&Edit"));
    edit->addActions(FFilter->EditActions());
    edit->addSeparator();
    edit->addActions(FViews->CopyActions());
    QMenu* view = ViewMenu = MainMenu->addMenu(tr("&View"));
    ActLogScale = AddAction(view, tr("&Log scale"), Qt::CTRL | Qt::Key_L);
    ActLogScale->setCheckable(true);
    FReading = new TReadingMenu(this, FPrompts, FRemembered, ActLogScale);
    view->addActions(FReading->DecibelActions());
    view->addMenu(FReading->NormalisationMenu());
    view->addAction(FReading->CalibrationAction());
    view->addSeparator();
    view->addMenu(FColours->MapMenu());
    view->addActions(FColours->PhaseActions());
    view->addMenu(FChannels->Menu());
    // Zoom, for both images at once.
    view->addSeparator();
    view->addActions(FViews->ZoomActions());
    ActLargerViews = AddAction(view, tr("Larger &views (room for axes and colour bars)"));
    connect(ActLargerViews, &QAction::triggered, this, [this] { LargerViewsClick(ActLargerViews); });
    view->addMenu(FProfile->Menu());
    view->addAction(FSpectrogram->Action());
    view->addAction(FBuildUp->Action());
    view->addAction(FTeach->Action());
    MainMenu->addMenu(FSignalMenus->SignalMenu());
    MainMenu->addMenu(FSignalMenus->TransformMenu());
    MainMenu->addMenu(FFilter->Menu());
    FFilter->Menu()->addSeparator();
    FFilter->Menu()->addAction(FNoise->FindAction());
    QMenu* help = MainMenu->addMenu(tr("&Help"));
    help->addMenu(FExamples->Menu());
    help->addAction(FLessons->Action());
    ActAbout = AddAction(help, tr("&About"));
    SetObjectNames({{MainMenu, "MainMenu"},
                    {ActQuit, "ActQuit"},
                    {ActLogScale, "ActLogScale"},
                    {ActLargerViews, "ActLargerViews"},
                    {ActAbout, "ActAbout"}});
}

void TForm1::CreateStatusLine()
{
    StatusLine = new QStatusBar(this);
    StatusLine->setSizeGripEnabled(false);
    LStatus = new QLabel(StatusLine);
    StatusLine->addWidget(LStatus, 1);
    LBusy = new QLabel(StatusLine);
    LBusy->hide();
    StatusLine->addPermanentWidget(LBusy);
    PBusy = new QProgressBar(StatusLine);
    PBusy->setRange(0, 0);  // no known end: a busy indicator
    PBusy->setMaximumWidth(60);
    PBusy->hide();
    StatusLine->addPermanentWidget(PBusy);
    SetObjectNames({{StatusLine, "StatusLine"}, {LStatus, "LStatus"}, {LBusy, "LBusy"}, {PBusy, "PBusy"}});
}

void TForm1::LogScaleClick(QObject* Sender)
{
    ExecDemo(Sender);
}

TColourMap TForm1::SelectedColourMap() const
{
    return FColours->Selected(RBPhase->isChecked());
}

void TForm1::ShowOutputImage()
{
    FViews->ShowOutput(SelectedColourMap());
}

void TForm1::AboutClick(QObject*)
{
    QMessageBox::about(this, tr("About FFT Demo KEP"), AboutText());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString fileName = DraggedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    event->acceptProposedAction();
    OpenPicture(fileName);
}

void TForm1::PictureRunShown(const TMadeRun& made)
{
    FStatusText = FRuns->Shown().statusText;
    ShowImages();
    UpdateActions();
    FProfile->Update();
    ShowStatus();
    SuggestLogScale();
    if (!made.explanation.isEmpty()) FExplanation->Explain(made.explanation);
    if (made.then) Dispatch(made.then);
    if (FAfterRun) Dispatch(std::exchange(FAfterRun, {}));
    // The example's settings as it first showed (a run again keeps them).
    if (!made.explanation.isEmpty()) FRemembered->ExampleShown();
}

void TForm1::PictureRunFailed(const QString& message)
{
    FAfterRun = {};
    // Nothing of it was shown: back to what the images belong to, which may
    // be older than the click that started this run.
    RestoreState(FRuns->Shown());
    UpdateActions();
    ShowStatus();
    FPrompts->ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(message));
}

void TForm1::ShowBusy(bool busy, const QString& what)
{
    // Short, so that a whole readout fits beside it; the rest is in the tool tip.
    if (busy) {
        LBusy->setText(tr("Transforming…"));
        LBusy->setToolTip(what);
    }
    LBusy->setVisible(busy);
    PBusy->setVisible(busy);
}

QString TForm1::StartMessage()
{
    return tr("Choose a demo: 1D FFT, 2D FFT or Vobix, or open a picture");
}

void TForm1::SetToolTips()
{
    const std::pair<QWidget*, const char*> tips[] = {
        {But1DFFT, "Transform a rectangular pulse of the pulse size, a signal of 256 samples."},
        {But2DFFT, "Transform a white square of the pulse size on a black 256 x 256 image."},
        {BVobix, "Transform the test photograph vobix.bmp, or the picture you opened."},
        {ESize, "Pulse size, 2 to 255: the pulse (or the square) covers 2 x (size div 2) + 1 samples (8 covers 9, "
                "as 9 does), and the |sinc| of w samples is zero every 256 / w bins; Return runs the last demo "
                "again."},
        {CBReorder, "Swap the quadrants so that frequency 0 is in the centre."},
        {CBInvFFT, "Transform back to the signal; with Reorder ticked the result is the input times a "
                   "checkerboard of +1 and -1."},
        {RBModule, "Show the modulus |X| of every value."},
        {RBPhase, "Show the phase of every value, in radians from -π to π."},
        {RBReal, "Show the real part of every value."},
        {RBImag, "Show the imaginary part of every value."},
    };
    for (const auto& [control, tip] : tips) control->setToolTip(tr(tip));
}

void TForm1::SuggestLogScale()
{
    const QString hint = LogScaleHint(FCore.LastRun(), FRuns->Shown().settings);
    if (hint.isEmpty()) return;
    // The picture's summary stays in view beside it.
    StatusLine->showMessage(FStatusText.isEmpty() ? hint : FStatusText + QStringLiteral("; ") + hint);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The readout takes the place of a hint; a blank image has none.
    if (event->type() == QEvent::Enter &&
        ((watched == Image1 && FCore.Image1Drawn()) || (watched == Image2 && FCore.Image2Drawn())))
        StatusLine->clearMessage();
    return QWidget::eventFilter(watched, event);
}

void TForm1::StartWith(const TWindowStart& start)
{
    TRunSettings settings = SettingsFromControls(TSignalSource::Picture);
    settings.reorder = start.reorder;
    settings.invFFT = start.invFFT;
    settings.mapping = start.log ? TDisplayMapping::Log : start.decibel ? TDisplayMapping::Decibel : TDisplayMapping::Linear;
    settings.normalisation = start.normalisation.value_or(settings.normalisation);
    settings.calibration = start.calibration.value_or(settings.calibration);
    settings.hideSmallPhase = start.hidePhase;
    settings.kind = start.kind;
    settings.colourMap = start.colourMap;
    ShowSettings(settings);
    OpenPicture(start.picture);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FRemembered->Save();
    QWidget::closeEvent(event);
}
