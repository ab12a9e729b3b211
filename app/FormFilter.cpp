// TForm1's filter mode: tools that paint a mask on the centred spectrum,
// the filtered picture computed live beside it, presets, undo, and masks on
// disk.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "FilterCommands.h"
#include "FilterPresetDialog.h"
#include "ImageView.h"
#include "LiveFilter.h"
#include "MaskTint.h"
#include "UnitMain_KEP.h"
#include "core/run/DemoErrors.h"
#include "core/filters/FilteredRun.h"
#include "core/files/PictureFile.h"

namespace {

// Lets the user take frequencies out of a picture by editing a mask over its centred spectrum, and
// shows the picture that remains. An edit is built as a change against FMask, goes through
// PushMaskEdit onto the undo stack, and MaskChanged then renews the tint and starts FLive. Its
// result comes back through OnResult, which stores FFiltered and FDifference and refreshes the
// left view and the actions. UpdateFilter ties the mask to the last run: another input brings a
// fresh mask and clears the history, and an unsuitable run ends the mode. CreateFilterMenu has to
// run first, since it makes FLive, the undo stack, the actions and the tool bar.
struct TToolEntry {
    TForm1::TFilterTool tool;
    const char* text;
    const char* buttonText;  // on the tool bar, where room is short
    const char* objectName;
    const char* hint;
};

// The order here is the order in the menu and on the tool bar. None has to stay first, because
// ToolEntry falls back to the first row. Object names must differ from each other:
// SelectFilterTool finds the action to check by its name.
const TToolEntry cTools[] = {
    {TForm1::TFilterTool::None, "&No tool (the demo)", "No tool", "ActToolNone", ""},
    {TForm1::TFilterTool::BrushRemove, "&Brush: remove", "Brush −", "ActToolBrushRemove",
     "Paint on the spectrum to remove those frequencies (their mirror images go too). Shift: restore."},
    {TForm1::TFilterTool::BrushRestore, "Brush: &restore", "Brush +", "ActToolBrushRestore",
     "Paint on the spectrum to give removed frequencies back. Shift: remove."},
    {TForm1::TFilterTool::SpotPair, "&Spot pair", "Spot pair", "ActToolSpotPair",
     "Click a bright spot away from the centre: it and its mirror image are removed; stripes made of that "
     "frequency fade. Shift+click gives them back."},
    {TForm1::TFilterTool::LowPass, "&Low-pass ring", "Low-pass", "ActToolLowPass",
     "Drag out from the centre: everything beyond the radius (fine detail) is removed, and the picture blurs."},
    {TForm1::TFilterTool::HighPass, "&High-pass ring", "High-pass", "ActToolHighPass",
     "Drag out from the centre: everything inside the radius (the coarse shapes and the mean brightness) is "
     "removed; edges remain."},
    {TForm1::TFilterTool::Band, "B&and ring", "Band", "ActToolBand",
     "Press at one radius and drag to another: the ring between them is removed."},
    {TForm1::TFilterTool::Wedge, "Line through the &centre", "Line", "ActToolWedge",
     "Press where the line should start and drag to turn it: frequencies along the line through the centre "
     "are removed (stripes of one direction), those closer to the centre are spared."},
    {TForm1::TFilterTool::Rectangle, "Rec&tangle", "Rectangle", "ActToolRectangle",
     "Drag a rectangle: the frequencies in it, and in its mirror image, are removed. Shift: restore."},
};

const TToolEntry& ToolEntry(TForm1::TFilterTool tool)
{
    for (const TToolEntry& entry : cTools)
        if (entry.tool == tool) return entry;
    // A tool without a row gets the entry of None, whose hint is empty.
    return cTools[0];
}

// Menu order of the presets. A kind added here also needs a case in PresetText, which otherwise
// returns an empty string.
constexpr TFilterKind cPresetKinds[] = {TFilterKind::Lowpass, TFilterKind::Highpass, TFilterKind::Bandpass,
                                        TFilterKind::Bandstop, TFilterKind::Notch};


// Writes a preset in the form that ApplyFilterPreset hands to ParseFilterPreset, so the two have
// to agree on the fields and their order. A band from 10 to 40.5 becomes its keyword followed by
// ":10:40.5".
QString PresetText(const TFilterPreset& preset)
{
    // Six significant digits: 12.3456789 is passed on as 12.3457. The decimal sign is a point in
    // any locale.
    const auto n = [](double v) { return QString::number(v, 'g', 6); };
    switch (preset.kind) {
    case TFilterKind::Lowpass:
    case TFilterKind::Highpass: return PresetKeyword(preset.kind) + QLatin1Char(':') + n(preset.r1);
    case TFilterKind::Bandpass:
    case TFilterKind::Bandstop:
        return PresetKeyword(preset.kind) + QLatin1Char(':') + n(preset.r1) + QLatin1Char(':') + n(preset.r2);
    case TFilterKind::Notch:
        // A notch at kx 12, ky -5 with radius 3 ends in ":12:-5:3".
        return PresetKeyword(preset.kind) + QStringLiteral(":%1:%2:%3").arg(n(preset.kx), n(preset.ky), n(preset.r1));
    }
    return {};
}

// The edge half of the preset's text. Butterworth alone carries a number, its order: order 2 gives
// "butterworth:2".
QString EdgeText(const TFilterPreset& preset)
{
    switch (preset.edge) {
    case TFilterEdge::Hard: return QStringLiteral("hard");
    case TFilterEdge::Gauss: return QStringLiteral("gauss");
    case TFilterEdge::Butterworth: return QStringLiteral("butterworth:%1").arg(preset.order);
    }
    return {};
}

// The range and the decimals are set before the value, because the box clamps and rounds a value
// to the limits it has at that moment. The parent owns the box.
QDoubleSpinBox* SpinBox(QWidget* parent, double low, double high, double step, double value, const QString& tip)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(low, high);
    box->setSingleStep(step);
    // Steps below 1 get a second decimal, so with a step of 0.1 a typed 0.25 is kept. A step of 1
    // leaves one decimal.
    box->setDecimals(step < 1 ? 2 : 1);
    box->setValue(value);
    box->setToolTip(tip);
    // Takes the keyboard on a click only; Tab passes over it.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

}  // namespace

// Relies on menus that already exist: ActQuit in the file menu with its separator just before it,
// ViewMenu, and Help as the last entry of MainMenu. Image2 has to exist too.
void TForm1::CreateFilterMenu(QMenu* file)
{
    FFilterUndo = new QUndoStack(this);
    // FLive keeps the address of FMask, so later masks are assigned into this member and it must
    // not be replaced by another object.
    FLive = std::make_unique<TLiveFilter>(this, &FMask);
    // Both images are stored before ShowLeftView, which picks from them. UpdateFilterActions
    // follows because a first result is what allows the filtered picture to be saved.
    FLive->OnResult = [this](const QImage& filtered, const QImage& difference) {
        FFiltered = filtered;
        FDifference = difference;
        ShowLeftView();
        UpdateFilterActions();
    };
    FLive->OnError = [this](const QString& message) { ShowErrorBox(QCoreApplication::applicationName(), message); };
    Image2->PaintOverImage = [this](QPainter& painter) { PaintMaskTint(painter); };

    // File: masks and the filtered picture, before Export data's separator.
    QAction* const beforeQuit = file->actions().at(file->actions().indexOf(ActQuit) - 1);
    file->insertSeparator(beforeQuit);
    ActLoadMask = new QAction(QStringLiteral("&Load mask…"), this);
    ActSaveMask = new QAction(QStringLiteral("Save &mask…"), this);
    ActSaveFiltered = new QAction(QStringLiteral("Save &filtered picture…"), this);
    // Inserted before the same action as the separator above, the three land after that separator
    // in the order listed.
    file->insertActions(beforeQuit, {ActSaveFiltered, ActLoadMask, ActSaveMask});

    // Edit: undo and redo of mask edits.
    QMenu* edit = new QMenu(QStringLiteral("&Edit"), MainMenu);
    MainMenu->insertMenu(ViewMenu->menuAction(), edit);
    // The stack's own actions follow its state: they are disabled when there is nothing to undo or
    // redo, and add the edit's text to the prefix.
    ActUndo = FFilterUndo->createUndoAction(this, QStringLiteral("&Undo"));
    ActRedo = FFilterUndo->createRedoAction(this, QStringLiteral("&Redo"));
    ActUndo->setShortcuts(QKeySequence::Undo);
    ActRedo->setShortcuts(QKeySequence::Redo);
    edit->addActions({ActUndo, ActRedo});
    // Copy: the images as shown, for a report or a slide.
    edit->addSeparator();
    ActCopyOutput = edit->addAction(QStringLiteral("&Copy output image"));
    ActCopyOutput->setShortcuts(QKeySequence::Copy);
    ActCopyInput = edit->addAction(QStringLiteral("Copy &input image"));
    ActCopyOutput->setObjectName(QStringLiteral("ActCopyOutput"));
    ActCopyInput->setObjectName(QStringLiteral("ActCopyInput"));
    connect(ActCopyOutput, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setImage(ShownImage(FCore.OutputImage(), FCore.LastRun, SelectedColourMap())); });
    // Takes what the left view holds at the click, which in filter mode may be the filtered
    // picture or the difference.
    connect(ActCopyInput, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(Image1->Image()); });

    // Filter, before Help.
    FilterMenu = new QMenu(QStringLiteral("F&ilter"), MainMenu);
    MainMenu->insertMenu(MainMenu->actions().last(), FilterMenu);
    FilterToolActions = new QActionGroup(this);
    FilterToolActions->setExclusive(true);
    for (const TToolEntry& entry : cTools) {
        QAction* action = FilterMenu->addAction(QString::fromUtf8(entry.text));
        action->setCheckable(true);
        action->setChecked(entry.tool == TFilterTool::None);
        action->setObjectName(QString::fromLatin1(entry.objectName));
        // The tool bar shares these actions and shows this shorter text on its buttons, while the
        // menu keeps the full one.
        action->setIconText(QString::fromUtf8(entry.buttonText));
        action->setStatusTip(QString::fromUtf8(entry.hint));
        action->setToolTip(QString::fromUtf8(entry.hint));
        FilterToolActions->addAction(action);
        // Copied by value, as the lambda runs long after the loop variable is gone.
        const TFilterTool tool = entry.tool;
        connect(action, &QAction::triggered, this, [this, tool] { Dispatch([this, tool] { SelectFilterTool(tool); }); });
    }
    FilterMenu->addSeparator();
    for (const TFilterKind kind : cPresetKinds) {
        QAction* action = FilterMenu->addAction(PresetTitle(kind) + QStringLiteral("…"));
        // The hyphen is taken out of the title, so a title "Low-pass" would give ActPresetLowpass.
        action->setObjectName(QStringLiteral("ActPreset") + PresetTitle(kind).remove(QLatin1Char('-')));
        connect(action, &QAction::triggered, this, [this, kind] { Dispatch([this, kind] { PresetClick(kind); }); });
        // Remembered because presets are enabled by another rule than the mask actions, see
        // UpdateFilterActions.
        FPresetActions.push_back(action);
    }
    FilterMenu->addSeparator();
    ActInvertMask = FilterMenu->addAction(QStringLiteral("In&vert mask"));
    ActClearMask = FilterMenu->addAction(QStringLiteral("&Clear mask (keep everything)"));
    ActShowMask = FilterMenu->addAction(QStringLiteral("Show &mask"));
    ActShowMask->setCheckable(true);
    ActShowMask->setChecked(true);
    ActShowMask->setToolTip(QStringLiteral("Tint what the mask removes on the spectrum"));
    FilterMenu->addSeparator();
    LeftViewActions = new QActionGroup(this);
    const std::pair<TLeftView, const char*> views[] = {{TLeftView::Input, "Left view: &input"},
                                                       {TLeftView::Filtered, "Left view: &filtered picture"},
                                                       {TLeftView::Difference, "Left view: &difference (what was removed)"}};
    // Indexed by the value of TLeftView, so the names must stand in the order of that enumeration;
    // shortTexts in CreateFilterToolBar depends on the same order.
    const char* const viewNames[] = {"ActShowInput", "ActShowFiltered", "ActShowDifference"};
    for (const auto& [which, text] : views) {
        QAction* action = FilterMenu->addAction(QString::fromUtf8(text));
        action->setCheckable(true);
        action->setChecked(which == FLeftView);
        action->setObjectName(QString::fromLatin1(viewNames[static_cast<int>(which)]));
        // ShowFilteredView and the tool bar's copies read the view back from here.
        action->setData(static_cast<int>(which));
        LeftViewActions->addAction(action);
        // Connected to triggered, which setChecked does not emit: ShowFilteredView can check this
        // action without being called again.
        connect(action, &QAction::triggered, this, [this, which] { Dispatch([this, which] { ShowFilteredView(which); }); });
    }
    SetObjectNamesOf({{ActLoadMask, "ActLoadMask"}, {ActSaveMask, "ActSaveMask"}, {ActSaveFiltered, "ActSaveFiltered"},
                      {ActUndo, "ActUndo"}, {ActRedo, "ActRedo"}, {ActInvertMask, "ActInvertMask"},
                      {ActClearMask, "ActClearMask"}, {ActShowMask, "ActShowMask"}, {FilterMenu, "FilterMenu"}});

    connect(ActInvertMask, &QAction::triggered, this, [this] {
        Dispatch([this] {
            PushMaskEdit(QStringLiteral("Invert mask"), InvertMask(FMask));
            MaskChanged();
        });
    });
    connect(ActClearMask, &QAction::triggered, this, [this] {
        Dispatch([this] {
            PushMaskEdit(QStringLiteral("Clear mask"), ClearMask(FMask));
            MaskChanged();
        });
    });
    // Showing or hiding the tint only needs a repaint; mask and filtered picture stay as they are.
    connect(ActShowMask, &QAction::toggled, Image2, [this] { Image2->update(); });
    connect(ActLoadMask, &QAction::triggered, this, [this] { Dispatch(&TForm1::LoadMaskClick, ActLoadMask); });
    connect(ActSaveMask, &QAction::triggered, this, [this] { Dispatch(&TForm1::SaveMaskClick, ActSaveMask); });
    connect(ActSaveFiltered, &QAction::triggered, this,
            [this] { Dispatch(&TForm1::SaveFilteredClick, ActSaveFiltered); });

    // The questions to the user are asked through replaceable functions. No preset, or an empty
    // file name, means cancelled, and the callers then leave the mask alone.
    AskFilterPreset = [this](const TFilterPreset& suggested) { return AskPresetInDialog(this, suggested); };
    AskMaskToOpen = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Load mask"), QString(), PictureFileFilter());
    };
    // Comes after the actions, which the bar reuses, and before the remembered values below, which
    // read and set the spin boxes it creates.
    CreateFilterToolBar();
    RememberValue(
        QStringLiteral("BrushSize"), [this] { return QVariant(EBrushSize->value()); },
        [this](const QVariant& value) { EBrushSize->setValue(value.toDouble()); });
    RememberValue(
        QStringLiteral("BrushSoftness"), [this] { return QVariant(EBrushSoftness->value()); },
        [this](const QVariant& value) { EBrushSoftness->setValue(value.toDouble()); });
}

// Builds the bar hidden and outside the window's layout; SelectFilterTool inserts it when a tool
// is first chosen.
void TForm1::CreateFilterToolBar()
{
    // Shown in filter mode only, above the designed controls: the tools,
    // their size, the left view and a sentence on what the tool does.
    FilterBar = new QWidget(this);
    FilterBar->setObjectName(QStringLiteral("FilterBar"));
    FilterBar->hide();
    auto* rows = new QVBoxLayout(FilterBar);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(0);
    auto* tools = new QToolBar(FilterBar);
    // These are the menu's own actions, not copies, so the checked tool is the same in both
    // places.
    for (QAction* action : FilterToolActions->actions()) tools->addAction(action);
    rows->addWidget(tools);
    auto* settings = new QToolBar(FilterBar);
    settings->addWidget(new QLabel(QStringLiteral(" Size "), settings));
    EBrushSize = SpinBox(settings, 0, 512, 1, 4, QStringLiteral("Radius of the brush and the spot, in frequency bins"));
    EBrushSize->setObjectName(QStringLiteral("EBrushSize"));
    settings->addWidget(EBrushSize);
    settings->addWidget(new QLabel(QStringLiteral(" Softness "), settings));
    EBrushSoftness = SpinBox(settings, 0, 1, 0.1, 0, QStringLiteral("0: a hard edge; 1: the brush fades from its centre"));
    EBrushSoftness->setObjectName(QStringLiteral("EBrushSoftness"));
    settings->addWidget(EBrushSoftness);
    settings->addSeparator();
    settings->addWidget(new QLabel(QStringLiteral(" Left view: "), settings));
    const char* const shortTexts[] = {"Input", "Filtered", "Difference"};
    auto* copies = new QActionGroup(settings);
    // A click on a copy triggers the menu's action, and that action's toggled signal sets the
    // copy. The circle ends there, since setChecked emits no triggered. The exclusive group keeps
    // one copy checked.
    for (QAction* action : LeftViewActions->actions()) {
        QAction* shown = settings->addAction(QString::fromLatin1(shortTexts[action->data().toInt()]));
        shown->setCheckable(true);
        copies->addAction(shown);
        shown->setToolTip(action->text().remove(QLatin1Char('&')));
        // The menu's action is the one that counts; this one mirrors it.
        connect(shown, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::toggled, shown, &QAction::setChecked);
        // The toggled signal reports changes only, so the state at the start is copied by hand.
        shown->setChecked(action->isChecked());
    }
    settings->addSeparator();
    settings->addAction(ActShowMask);
    settings->addAction(ActUndo);
    settings->addAction(ActRedo);
    rows->addWidget(settings);
    auto* hint = new QLabel(FilterBar);
    // ShowLeftView finds the label by this name to fill in the hint.
    hint->setObjectName(QStringLiteral("LFilterHint"));
    hint->setWordWrap(true);
    rows->addWidget(hint);
}

void TForm1::SetObjectNamesOf(std::initializer_list<std::pair<QObject*, const char*>> objects)
{
    for (const auto& [object, name] : objects) object->setObjectName(QString::fromLatin1(name));
}

// The one way into and out of filter mode. It first brings the display settings to what the tools
// need, starts a run if that changed anything, and then shows or hides the bar and refreshes what
// depends on the mode.
void TForm1::SelectFilterTool(TFilterTool tool)
{
    // Both states are read before FFilterTool changes, to tell entering the mode from a mere
    // change of tool.
    const bool wasShown = FilterBar->isVisible();
    const bool wasFiltering = InFilterMode();
    FFilterTool = tool;
    // A drag begun with the previous tool is dropped.
    FDragChange.reset();
    // Not behind a signal blocker: the group unchecks the tool checked before
    // from the action's own signal. Nothing here listens to toggled.
    for (QAction* action : FilterToolActions->actions())
        if (action->objectName() == QString::fromLatin1(ToolEntry(tool).objectName)) action->setChecked(true);
    if (tool != TFilterTool::None) {
        // The tools work on the centred forward spectrum.
        bool rerun = false;
        for (const auto& [box, wanted] : {std::pair{CBReorder, true}, std::pair{CBInvFFT, false}}) {
            if (box->isChecked() == wanted) continue;
            // The blocker keeps the box's own signal from starting a run; the single run below
            // covers all the settings changed here.
            const QSignalBlocker blocker(box);
            box->setChecked(wanted);
            rerun = true;
        }
        // A linear modulus shows little but the centre's one bright bin: the
        // peaks to paint on show on a log scale.
        if (!wasFiltering && RBModule->isChecked() && !ActLogScale->isChecked()) {
            const QSignalBlocker blocker(ActLogScale);
            ActLogScale->setChecked(true);
            rerun = true;
        }
        // Without a two-dimensional run shown or on its way, one is started. Otherwise the demo
        // runs again only if a setting was changed above.
        if (FCore.LastRun.dimensions != 2 && !PictureRunPending())
            But2DFFTClick(BVobix);
        else if (rerun)
            ExecDemo(BVobix);
        InstallFilterMouse();
        // The bar goes into the layout once, at the top; later calls find it there.
        if (layout()->indexOf(FilterBar) < 0) static_cast<QVBoxLayout*>(layout())->insertWidget(0, FilterBar);
    }
    const bool show = tool != TFilterTool::None;
    if (show != wasShown) {
        ShowPanel(FilterBar, show ? FilterBar->sizeHint().height() : 0);
    }
    // Set before UpdateFilter, which may end the mode by calling this method again with None; the
    // arrow set by that inner call then stays.
    Image2->setCursor(show ? Qt::CrossCursor : Qt::ArrowCursor);
    UpdateFilter();
    ShowLeftView();
    UpdateFilterActions();
    Image2->update();
}

// Keeps the tool in hand when the mode is already on; otherwise it starts with the removing brush.
void TForm1::EnterFilterMode()
{
    if (!InFilterMode()) SelectFilterTool(TFilterTool::BrushRemove);
}

QString TForm1::FilterHint() const
{
    const QString hint = QString::fromUtf8(ToolEntry(FFilterTool).hint);
    // Without a mask the left view shows the input whatever is chosen, so the tool's hint stands
    // alone.
    switch (FMask.IsEmpty() ? TLeftView::Input : FLeftView) {
    case TLeftView::Filtered: return hint + QStringLiteral(" Left: the picture made from the spectrum that remains.");
    case TLeftView::Difference:
        return hint + QStringLiteral(" Left: what was removed, mid-grey where nothing was, light where brightness "
                                     "was taken away, dark where it was added.");
    case TLeftView::Input: break;
    }
    return hint;
}

// Brings the mask in line with the last run. It ends the mode if the tools cannot work on that
// run, keeps everything if the input is the same, and starts afresh for another picture.
void TForm1::UpdateFilter()
{
    if (!FLive) return;
    // A run in progress keeps the mask until it shows, so that a rerun of
    // the same input (another display setting) keeps it.
    if (PictureRunPending()) return;
    const TRunRecord& run = FCore.LastRun;
    // A one-dimensional run never fits. A two-dimensional one fits only when reordered and not
    // inverse. With dimensions 0 there is nothing to judge yet, and the mode stays on.
    const bool drop = run.dimensions == 1 || (run.dimensions == 2 && InFilterMode() && (!run.reordered || run.inverse));
    if (drop && InFilterMode()) {
        // The tools work on the centred forward spectrum only.
        SelectFilterTool(TFilterTool::None);
        FStatusText = QStringLiteral("Filter mode ended: its tools work on the centred spectrum of a picture "
                                     "(Reorder on, InvFFT off)");
        return;
    }
    if (!InFilterMode() || run.dimensions != 2 || run.input.empty()) return;
    const std::shared_ptr<const TFilterSource>& source = FLive->Source();
    if (source && source->input == run.input) return;  // the same picture: mask and history stay
    // Another picture: its spectrum's peaks are elsewhere, so a mask painted
    // for the last one means nothing here.
    auto fresh = std::make_shared<TFilterSource>(MakeFilterSource(run, FCore.Image1Bitmap.Palette()));
    // The recorded edits belong to the old mask, so the history goes before FMask is replaced.
    FFilterUndo->clear();
    FDragChange.reset();
    FMask = TFilterMask(fresh->Width(), fresh->Height());
    // Null images make ShownLeftView fall back to the input until the first result for the new
    // picture arrives.
    FFiltered = FDifference = QImage();
    // The source is handed over before MaskChanged starts a computation, and after its width and
    // height were read, as the move empties the pointer.
    FLive->SetSource(std::move(fresh));
    MaskChanged();
}

// To be called after any change to FMask. The tint is made here once, so that repainting can reuse
// it, and the filtered picture follows later through OnResult.
void TForm1::MaskChanged()
{
    FTint = MaskTint(FMask);
    Image2->update();
    FLive->Compute();
}

void TForm1::PushMaskEdit(const QString& text, TMaskChange&& change)
{
    if (change.IsEmpty()) return;  // nothing to undo
    // The stack owns the command and runs its redo at once during push. The command gets the
    // address of FMask and a callback, so that undo and redo can refresh the tint and the picture
    // too.
    FFilterUndo->push(new TMaskEditCommand(text, &FMask, std::move(change), [this] { MaskChanged(); }));
}

bool TForm1::FilterPending() const
{
    // FLive is null until CreateFilterMenu has run; that counts as not busy.
    return FLive && FLive->Busy();
}

int TForm1::FilterComputations() const
{
    return FLive ? FLive->Started() : 0;
}

double TForm1::BrushSize() const
{
    return EBrushSize->value();
}

double TForm1::BrushSoftness() const
{
    return EBrushSoftness->value();
}

// Also moves the check mark when called from code. The tool bar's copy follows through the toggled
// signal.
void TForm1::ShowFilteredView(TLeftView which)
{
    FLeftView = which;
    for (QAction* action : LeftViewActions->actions())
        if (action->data().toInt() == static_cast<int>(which)) action->setChecked(true);
    ShowLeftView();
}

// FLeftView is what was asked for; this is what can be shown now. Without a mask, or before the
// wanted image has been computed, it is the input.
TForm1::TLeftView TForm1::ShownLeftView() const
{
    if (!InFilterMode() || FMask.IsEmpty()) return TLeftView::Input;
    if (FLeftView == TLeftView::Filtered && !FFiltered.isNull()) return TLeftView::Filtered;
    if (FLeftView == TLeftView::Difference && !FDifference.isNull()) return TLeftView::Difference;
    return TLeftView::Input;
}

void TForm1::ShowLeftView()
{
    const bool filtered = InFilterMode() && !FMask.IsEmpty();
    const QImage* shown = &FCore.InputImage();
    QString caption = QStringLiteral("Input Signal");
    if (ShownLeftView() == TLeftView::Filtered) {
        shown = &FFiltered;
        caption = QStringLiteral("Filtered picture");
    } else if (ShownLeftView() == TLeftView::Difference) {
        shown = &FDifference;
        caption = QStringLiteral("Difference: what the filter removed (grey = nothing)");
    }
    // Equal cache keys mean the view already holds this very image, so it is not set again.
    if (Image1->Image().cacheKey() != shown->cacheKey()) Image1->SetImage(*shown);
    if (Label1->text() != caption) {
        // The centre is read before the text changes the width, then kept: with the centre at 200
        // and a new width of 120 the label starts at 140.
        const int centre = Label1->geometry().center().x();
        Label1->setText(caption);
        Label1->adjustSize();
        Label1->move(centre - Label1->width() / 2, Label1->y());
    }
    // Depends on the mode and the mask, not on the left view, because the tint lies on the
    // spectrum in each of the three views.
    const QString spectrum = filtered ? QStringLiteral("Spectrum (red: removed)") : QStringLiteral("Output Signal");
    if (Label2->text() != spectrum) {
        const int centre = Label2->geometry().center().x();
        Label2->setText(spectrum);
        Label2->adjustSize();
        Label2->move(centre - Label2->width() / 2, Label2->y());
    }
    if (auto* hint = FilterBar->findChild<QLabel*>(QStringLiteral("LFilterHint"))) hint->setText(FilterHint());
}

void TForm1::UpdateFilterActions()
{
    if (!FLive) return;
    const bool editing = InFilterMode() && !FMask.IsEmpty();
    for (QAction* action : {ActInvertMask, ActClearMask, ActLoadMask, ActSaveMask}) action->setEnabled(editing);
    ActSaveFiltered->setEnabled(editing && !FFiltered.isNull());
    for (QAction* action : LeftViewActions->actions()) action->setEnabled(editing);
    // Presets need no filter mode, as they enter it themselves, but they have to wait for a run in
    // progress.
    for (QAction* action : FPresetActions) action->setEnabled(!PictureRunPending());
}

void TForm1::PresetClick(TFilterKind kind)
{
    EnterFilterMode();
    // Entering the mode may just have started the first run, and until that shows there is no mask
    // whose size the suggestion could use.
    if (FMask.IsEmpty()) throw EInvalidGraphicOperation(QStringLiteral("There is no spectrum to filter yet: wait for the picture's run to finish."));
    const std::optional<TFilterPreset> preset = AskFilterPreset(SuggestedPreset(kind, FMask.Width(), FMask.Height()));
    if (!preset) return;
    // The dialog's answer goes on as text, so it takes the same path as a preset given as text.
    ApplyFilterPreset(PresetText(*preset), EdgeText(*preset));
}

void TForm1::ApplyFilterPreset(const QString& kind, const QString& edge)
{
    // Parsed before the mode is entered, so that an exception from here leaves the window
    // unchanged.
    const TFilterPreset preset = ParseFilterPreset(kind, edge);
    EnterFilterMode();
    if (FMask.IsEmpty()) throw EInvalidGraphicOperation(QStringLiteral("There is no spectrum to filter yet: wait for the picture's run to finish."));
    const TFilterMask mask = PresetMask(preset, FMask.Width(), FMask.Height());
    // The preset takes the place of the whole mask instead of adding to it; undo brings the
    // painted one back.
    PushMaskEdit(QStringLiteral("%1 (%2, %3 edge)").arg(PresetTitle(preset.kind), kind, edge), ReplaceMask(FMask, mask));
    MaskChanged();
}

void TForm1::AddSpotPair(double x, double y, double radius)
{
    EnterFilterMode();
    if (FMask.IsEmpty()) throw EInvalidGraphicOperation(QStringLiteral("There is no spectrum to filter yet: wait for the picture's run to finish."));
    // The pixel's centre is its bin's frequency.
    const TFrequency at = FrequencyAtCentredPoint(QPointF(x + 0.5, y + 0.5), FMask.Width(), FMask.Height());
    PushMaskEdit(QStringLiteral("Spot pair"), PaintSpotPair(FMask, at, radius));
    MaskChanged();
}

