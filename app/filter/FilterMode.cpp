/*
 * Lets the user filter a picture or a 1-D signal by editing a mask of weights over its centred
 * spectrum. An edit changes FMask first, is recorded by PushMaskEdit and then goes through
 * MaskChanged, which repaints the tint and has FLive compute; the result comes back through
 * OnResult and feeds the left view. RunShown decides whether a newly shown run keeps the mask and
 * its history, gets a fresh mask or ends the mode. Until it has taken up a run, FMask is empty and
 * RequireMask throws.
 */
#include "filter/FilterMode.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <exception>

#include "core/run/DemoCore.h"
#include "core/run/DemoErrors.h"
#include "core/filters/FilteredRun.h"
#include "core/text/ErrorText.h"
#include "dialogs/FilterPresetDialog.h"
#include "filter/FilterCommands.h"
#include "filter/FilterTools.h"
#include "filter/LiveFilter.h"
#include "filter/MaskTint.h"
#include "panels/ObjectNames.h"
#include "prompts/Prompts.h"
#include "settings/RememberedSettings.h"
#include "run/RunTickets.h"
#include "views/ImageView.h"

namespace {

struct TLeftViewEntry {
    TLeftView view;
    const char* text;       // in the menu
    const char* shortText;  // on the bar
    const char* objectName;
};

// CreateBar indexes this table with the view's enum value, so the rows must stand in TLeftView's
// order: Difference is 2 and has to be the third row.
const TLeftViewEntry cLeftViews[] = {
    {TLeftView::Input, "Left view: &input", "Input", "ActShowInput"},
    {TLeftView::Filtered, "Left view: &filtered picture", "Filtered", "ActShowFiltered"},
    {TLeftView::Difference, "Left view: &difference (what was removed)", "Difference", "ActShowDifference"},
};

// The decimals follow the step: 0.1 gives two, 1 gives one. Range and decimals are set before the
// value, which the box clamps and rounds to them.
QDoubleSpinBox* SpinBox(QWidget* parent, double low, double high, double step, double value, const QString& tip)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(step < 1 ? 2 : 1);
    box->setValue(value);
    box->setToolTip(tip);
    // Neither Tab nor the mouse wheel moves the keyboard focus here; a click does.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

}  // namespace

// The three Create calls build on one another: the menu takes in actions made by CreateActions,
// and the bar reuses those and the menu's action groups. The brush settings are registered after
// them because their callbacks use the spin boxes that CreateBar makes.
TFilterMode::TFilterMode(QWidget* window, TImageView* spectrum, const TDemoCore& core, const TRunTickets& tickets,
                         TPrompts* prompts, TRememberedSettings* remembered)
    : QObject(window), FSpectrum(spectrum), FCore(core), FTickets(tickets), FPrompts(prompts),
      FUndo(new QUndoStack(this)), FLive(std::make_unique<TLiveFilter>(this, &FMask))
{
    // Both pictures and the values are stored before the signal goes out, so a listener that asks
    // for the left picture gets the new one. UpdateActions is needed because the first result is
    // what enables saving.
    FLive->OnResult = [this](const QImage& filtered, const QImage& difference,
                             const std::shared_ptr<const std::vector<double>>& values) {
        FFiltered = filtered;
        FDifference = difference;
        FFilteredValues = values;
        emit leftViewChanged();
        ShowHint();
        UpdateActions();
    };
    FLive->OnError = [this](const QString& message) {
        FPrompts->ShowErrorBox(QCoreApplication::applicationName(), message);
    };
    FSpectrum->PaintOverImage = [this](QPainter& painter) { PaintTint(painter); };
    // Installed after the other parts' filters, so that it sees the mouse first.
    FSpectrum->installEventFilter(this);
    CreateActions(window);
    CreateMenu(window);
    CreateBar(window);
    remembered->Remember(
        QStringLiteral("BrushSize"), [this] { return QVariant(BrushSize()); },
        [this](const QVariant& value) { SetBrushSize(value.toDouble()); });
    remembered->Remember(
        QStringLiteral("BrushSoftness"), [this] { return QVariant(BrushSoftness()); },
        [this](const QVariant& value) { SetBrushSoftness(value.toDouble()); });
}

// The view outlives this object, so the paint callback, which captures this, must be taken off it.
TFilterMode::~TFilterMode()
{
    FSpectrum->removeEventFilter(this);
    FSpectrum->PaintOverImage = nullptr;
}

void TFilterMode::CreateActions(QWidget* window)
{
    ActLoadMask = new QAction(tr("&Load mask…"), window);
    ActSaveMask = new QAction(tr("Save &mask…"), window);
    ActSaveFiltered = new QAction(tr("Save &filtered picture…"), window);
    // The stack itself enables and disables these two and adds the step's text to them, so
    // UpdateActions leaves them out.
    ActUndo = FUndo->createUndoAction(window, tr("&Undo"));
    ActRedo = FUndo->createRedoAction(window, tr("&Redo"));
    ActUndo->setShortcuts(QKeySequence::Undo);
    ActRedo->setShortcuts(QKeySequence::Redo);
    ActInvertMask = new QAction(tr("In&vert mask"), window);
    ActClearMask = new QAction(tr("&Clear mask (keep everything)"), window);
    ActShowMask = new QAction(tr("Show &mask"), window);
    ActShowMask->setCheckable(true);
    ActShowMask->setChecked(true);
    ActShowMask->setToolTip(tr("Tint what the mask removes on the spectrum"));
    SetObjectNames({{ActLoadMask, "ActLoadMask"}, {ActSaveMask, "ActSaveMask"}, {ActSaveFiltered, "ActSaveFiltered"},
                    {ActUndo, "ActUndo"}, {ActRedo, "ActRedo"}, {ActInvertMask, "ActInvertMask"},
                    {ActClearMask, "ActClearMask"}, {ActShowMask, "ActShowMask"}});

    // Evaluating the argument edits FMask and returns what changed. The redo that the push causes
    // does nothing, so MaskChanged has to be called here as well.
    connect(ActInvertMask, &QAction::triggered, this,
            [this] { FPrompts->Guarded([this] { PushMaskEdit(tr("Invert mask"), InvertMask(FMask)); MaskChanged(); }); });
    connect(ActClearMask, &QAction::triggered, this,
            [this] { FPrompts->Guarded([this] { PushMaskEdit(tr("Clear mask"), ClearMask(FMask)); MaskChanged(); }); });
    connect(ActShowMask, &QAction::toggled, FSpectrum, [this] { FSpectrum->update(); });
    connect(ActLoadMask, &QAction::triggered, this, [this] { FPrompts->Guarded([this] { LoadMaskClick(); }); });
    connect(ActSaveMask, &QAction::triggered, this, &TFilterMode::maskSaveRequested);
    // Decided at each click, since the same action serves pictures and signals.
    connect(ActSaveFiltered, &QAction::triggered, this, [this] {
        if (FiltersSignal())
            emit filteredDataSaveRequested();
        else
            emit saveRequested(FFiltered, tr("Save filtered picture"), tr("Filtered picture"),
                               QStringLiteral("filtered"));
    });
}

QList<QAction*> TFilterMode::FileActions() const
{
    return {ActSaveFiltered, ActLoadMask, ActSaveMask};
}

QList<QAction*> TFilterMode::EditActions() const
{
    return {ActUndo, ActRedo};
}

void TFilterMode::CreateMenu(QWidget* window)
{
    FMenu = new QMenu(tr("F&ilter"), window);
    FMenu->setObjectName(QStringLiteral("FilterMenu"));
    FToolActions = new QActionGroup(this);
    FToolActions->setExclusive(true);
    for (const TFilterToolEntry& entry : FilterTools()) {
        QAction* action = FMenu->addAction(tr(entry.text));
        action->setCheckable(true);
        action->setChecked(entry.tool == TFilterTool::None);
        action->setObjectName(QString::fromLatin1(entry.objectName));
        action->setIconText(tr(entry.buttonText));
        action->setStatusTip(tr(entry.hint));
        action->setToolTip(tr(entry.hint));
        FToolActions->addAction(action);
        // Connected to triggered, which setChecked does not emit, so SelectTool can check an
        // action without asking for the tool again. The tool is copied because entry ends with its
        // pass of the loop.
        connect(action, &QAction::triggered, this, [this, tool = entry.tool] { emit toolRequested(tool); });
    }
    FMenu->addSeparator();
    for (const TFilterKindInfo& info : FilterKinds()) {
        const TFilterKind kind = info.kind;
        QAction* action = FMenu->addAction(PresetTitle(kind) + QStringLiteral("…"));
        // Hyphens are dropped from the title: Low-pass would give ActPresetLowpass.
        action->setObjectName(QStringLiteral("ActPreset") + QString::fromLatin1(info.title).remove(QLatin1Char('-')));
        connect(action, &QAction::triggered, this, [this, kind] { emit presetRequested(kind); });
        FPresetActions.push_back(action);
    }
    FMenu->addSeparator();
    FMenu->addActions({ActInvertMask, ActClearMask, ActShowMask});
    FMenu->addSeparator();
    FLeftViewActions = new QActionGroup(this);
    for (const TLeftViewEntry& entry : cLeftViews) {
        QAction* action = FMenu->addAction(tr(entry.text));
        action->setCheckable(true);
        action->setChecked(entry.view == FLeftView);
        action->setObjectName(QString::fromLatin1(entry.objectName));
        // Read back by CreateBar as a row of cLeftViews, and by ShowFilteredView to find the
        // action to check.
        action->setData(static_cast<int>(entry.view));
        FLeftViewActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, which = entry.view] { ShowFilteredView(which); });
    }
}

void TFilterMode::CreateBar(QWidget* window)
{
    // Shown in filter mode only, above the designed controls: the tools,
    // their size, the left view and a sentence on what the tool does.
    FBar = new QWidget(window);
    FBar->setObjectName(QStringLiteral("FilterBar"));
    FBar->hide();
    auto* rows = new QVBoxLayout(FBar);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(0);
    auto* tools = new QToolBar(FBar);
    // These are the menu's own actions, so the checked tool is the same in both places; the
    // buttons show the icon text set in CreateMenu.
    for (QAction* action : FToolActions->actions()) tools->addAction(action);
    rows->addWidget(tools);
    auto* settings = new QToolBar(FBar);
    settings->addWidget(new QLabel(tr(" Size "), settings));
    EBrushSize = SpinBox(settings, 0, 512, 1, 4, tr("Radius of the brush and the spot, in frequency bins"));
    EBrushSize->setObjectName(QStringLiteral("EBrushSize"));
    settings->addWidget(EBrushSize);
    settings->addWidget(new QLabel(tr(" Softness "), settings));
    EBrushSoftness = SpinBox(settings, 0, 1, 0.1, 0, tr("0: a hard edge; 1: the brush fades from its centre"));
    EBrushSoftness->setObjectName(QStringLiteral("EBrushSoftness"));
    settings->addWidget(EBrushSoftness);
    settings->addSeparator();
    settings->addWidget(new QLabel(tr(" Left view: "), settings));
    auto* copies = new QActionGroup(settings);
    for (QAction* action : FLeftViewActions->actions()) {
        QAction* shown = settings->addAction(tr(cLeftViews[action->data().toInt()].shortText));
        shown->setCheckable(true);
        copies->addAction(shown);
        // text() returns a copy, so the menu's action keeps its mnemonic.
        shown->setToolTip(action->text().remove(QLatin1Char('&')));
        // The menu's action is the one that counts; this one mirrors it.
        connect(shown, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::toggled, shown, &QAction::setChecked);
        // toggled reports later changes only, so the state at the start is copied once by hand.
        shown->setChecked(action->isChecked());
    }
    settings->addSeparator();
    settings->addActions({ActShowMask, ActUndo, ActRedo});
    rows->addWidget(settings);
    FHint = new QLabel(FBar);
    FHint->setObjectName(QStringLiteral("LFilterHint"));
    FHint->setWordWrap(true);
    rows->addWidget(FHint);
}

// FTool is set early because the steps below read it through InFilterMode. RunShown may find the
// shown run unfit and call back here with None; it goes no deeper, as RunShown drops the mode only
// while a tool is chosen. The rest of the outer call then works with None.
void TFilterMode::SelectTool(TFilterTool tool)
{
    const bool wasFiltering = InFilterMode();
    FTool = tool;
    FDragChange.reset();
    // Not behind a signal blocker: the group unchecks the tool checked before
    // from the action's own signal. Nothing here listens to toggled.
    for (QAction* action : FToolActions->actions())
        if (action->objectName() == QString::fromLatin1(FilterToolEntry(tool).objectName)) action->setChecked(true);
    if (InFilterMode() != wasFiltering) emit modeChanged(InFilterMode());
    FSpectrum->setCursor(InFilterMode() ? Qt::CrossCursor : Qt::ArrowCursor);
    RunShown();
    emit leftViewChanged();
    ShowHint();
    UpdateActions();
    FSpectrum->update();
}

// Goes by the view chosen, not by ShownLeftView, so the sentence can describe the filtered picture
// while the input still stands in for it. With no mask it is the tool's hint alone.
QString TFilterMode::Hint() const
{
    const QString hint = tr(FilterToolEntry(FTool).hint);
    const bool signal = FiltersSignal();
    switch (FMask.IsEmpty() ? TLeftView::Input : FLeftView) {
    case TLeftView::Filtered:
        return hint + (signal ? tr(" Left: the signal made from the spectrum that remains.")
                              : tr(" Left: the picture made from the spectrum that remains."));
    case TLeftView::Difference:
        return hint + (signal ? tr(" Left: what was removed, input - filtered, about zero where nothing was.")
                              : tr(" Left: what was removed, mid-grey where nothing was, light where brightness "
                                   "was taken away, dark where it was added."));
    case TLeftView::Input: break;
    }
    return hint;
}

void TFilterMode::ShowHint()
{
    FHint->setText(Hint());
}

// Has four outcomes: nothing changes, the mode ends, a new source is taken up with the mask kept,
// or a new source comes with a fresh mask and an empty history.
void TFilterMode::RunShown()
{
    // A run in progress keeps the mask until it shows, so that a rerun of
    // the same input (another display setting) keeps it.
    if (FTickets.Pending() != 0) return;
    const TRunRecord& run = FCore.LastRun();
    // A reordered forward run passes; a reordered inverse one ends the mode, and so does any run
    // that is not reordered. With 0 dimensions there is nothing to judge.
    const bool drop = run.dimensions != 0 && InFilterMode() && (!run.reordered || run.inverse);
    if (drop) {
        // The tools work on the centred forward spectrum only.
        SelectTool(TFilterTool::None);
        emit statusMessage(tr("Filter mode ended: its tools work on the centred spectrum "
                              "(Reorder on, InvFFT off)"));
        return;
    }
    // Outside filter mode a run is not taken up, so Source and the mask may belong to an earlier
    // one. SelectTool calls this function again when a tool is chosen.
    if (!InFilterMode() || run.dimensions == 0 || run.input.empty()) return;
    const std::shared_ptr<const TFilterSource>& source = FLive->Source();
    // Also true when neither side has planes, as the loop then compares nothing. That is why the
    // test for the same picture first asks that there are planes: otherwise two unrelated pictures
    // of one size without planes would share a mask.
    const auto samePlanes = [&] {
        if (source->channels.size() != run.colourPlanes.size()) return false;
        for (std::size_t c = 0; c < run.colourPlanes.size(); ++c)
            if (source->channels[c]->input != run.colourPlanes[c]) return false;
        return true;
    };
    const bool sameInput = source && source->input == run.input;
    if (sameInput && samePlanes()) return;  // the same picture: mask and history stay
    auto fresh = std::make_shared<TFilterSource>(MakeFilterSource(run, FCore.Image1Bitmap().Palette()));
    // The same picture with another of its channels shown or taken keeps
    // the mask and its history; another picture's spectrum has its peaks
    // elsewhere, so a mask painted for the last one means nothing here.
    const bool samePicture = source && fresh->Width() == source->Width() && fresh->Height() == source->Height() &&
                             (sameInput || (!run.colourPlanes.empty() && samePlanes()));
    if (!samePicture) {
        // The commands hold bins changed in the old mask and point at FMask itself, so left on the
        // stack they would write those bins into the new one.
        FUndo->clear();
        FDragChange.reset();
        FMask = TFilterMask(fresh->Width(), fresh->Height());
        // A null picture makes ShownLeftView fall back to the input until a result arrives. When
        // the mask is kept, the last result stays up meanwhile.
        FFiltered = FDifference = QImage();
        FFilteredValues.reset();
    }
    FMarks.clear();  // found noise is found again
    FLive->SetSubtracted(nullptr);
    // Comes after the comparisons with the old source and before MaskChanged, so that the
    // computation started there uses the new one.
    FLive->SetSource(std::move(fresh));
    MaskChanged();
    emit sourceChanged();
    emit leftViewChanged();
    if (!samePicture) ShowHint();
}

const std::shared_ptr<const TFilterSource>& TFilterMode::Source() const
{
    return FLive->Source();
}

// The values change the result, so they are handed over before Compute; the marks need only a
// repaint. The mask is untouched and no undo step is made.
void TFilterMode::SetSubtracted(std::shared_ptr<const std::vector<double>> subtracted, std::vector<TSpectrumMark> marks)
{
    FLive->SetSubtracted(std::move(subtracted));
    FMarks = std::move(marks);
    FSpectrum->update();
    FLive->Compute();
}

// The mask's size is what turns the frequency into a point, so without a mask the view stays where
// it is.
void TFilterMode::CentreOn(TFrequency frequency)
{
    if (FMask.IsEmpty()) return;
    constexpr double cPeakScale = 4;
    QPointF at = CentredPointOfFrequency(frequency, FMask.Width(), FMask.Height());
    if (FMask.Height() == 1) at.setY(FSpectrum->Image().height() / 2.0);  // a plot's middle
    FSpectrum->CentreOn(at, cPeakScale);
}

// Must follow each change of the mask's weights, undo and redo included. The tint is rebuilt
// before the view is asked to repaint; the new picture is delivered through OnResult.
void TFilterMode::MaskChanged()
{
    RepaintMaskTint(FTint, FMask);
    FSpectrum->update();
    FLive->Compute();
}

// Takes a change already made to FMask and only records it: the caller still has to call
// MaskChanged. The stack owns the command, whose callback does that call for later undos and
// redos.
void TFilterMode::PushMaskEdit(const QString& text, TMaskChange&& change)
{
    if (change.IsEmpty()) return;  // nothing to undo
    FUndo->push(new TMaskEditCommand(text, &FMask, std::move(change), [this] { MaskChanged(); }));
}

// For edits and presets that need the mask's size: they call this before they read it, so an early
// call changes nothing.
void TFilterMode::RequireMask() const
{
    if (FMask.IsEmpty())
        throw EInvalidGraphicOperation(tr("There is no spectrum to filter yet: wait for the picture's run to finish."));
}

bool TFilterMode::FilterPending() const
{
    return FLive->Busy();
}

int TFilterMode::FilterComputations() const
{
    return FLive->Started();
}

double TFilterMode::BrushSize() const
{
    return EBrushSize->value();
}

double TFilterMode::BrushSoftness() const
{
    return EBrushSoftness->value();
}

// The box clamps to its range, so a remembered 600 becomes 512; softness is held to 0..1 in the
// same way.
void TFilterMode::SetBrushSize(double size)
{
    EBrushSize->setValue(size);
}

void TFilterMode::SetBrushSoftness(double softness)
{
    EBrushSoftness->setValue(softness);
}

// Checking the menu's action unchecks the others through their exclusive group, and the bar's
// copies follow by toggled. No triggered is emitted, so this function is not entered again.
void TFilterMode::ShowFilteredView(TLeftView which)
{
    FLeftView = which;
    for (QAction* action : FLeftViewActions->actions())
        if (action->data().toInt() == static_cast<int>(which)) action->setChecked(true);
    emit leftViewChanged();
    ShowHint();
}

// FLeftView keeps the choice while the input stands in, so the chosen view comes up by itself once
// its picture is stored.
TLeftView TFilterMode::ShownLeftView() const
{
    if (!InFilterMode() || FMask.IsEmpty()) return TLeftView::Input;
    if (FLeftView == TLeftView::Filtered && !FFiltered.isNull()) return TLeftView::Filtered;
    if (FLeftView == TLeftView::Difference && !FDifference.isNull()) return TLeftView::Difference;
    return TLeftView::Input;
}

// Points into this object: the next result replaces the picture behind the pointer, and a new mask
// makes it null. Ask again after leftViewChanged instead of keeping it.
const QImage* TFilterMode::LeftPicture() const
{
    switch (ShownLeftView()) {
    case TLeftView::Filtered: return &FFiltered;
    case TLeftView::Difference: return &FDifference;
    case TLeftView::Input: break;
    }
    return nullptr;
}

QString TFilterMode::LeftCaption() const
{
    const bool signal = FiltersSignal();
    switch (ShownLeftView()) {
    case TLeftView::Filtered: return signal ? tr("Filtered signal") : tr("Filtered picture");
    case TLeftView::Difference:
        return signal ? tr("Difference: what the filter removed")
                      : tr("Difference: what the filter removed (grey = nothing)");
    case TLeftView::Input: break;
    }
    return tr("Input Signal");
}

QString TFilterMode::SpectrumCaption() const
{
    return InFilterMode() && !FMask.IsEmpty() ? tr("Spectrum (red: removed)") : tr("Output Signal");
}

// Mask actions need filter mode and a mask, and saving also needs a result. Presets stay enabled
// outside filter mode, because choosing one only asks the window to show the spectrum first.
void TFilterMode::UpdateActions()
{
    const bool editing = InFilterMode() && !FMask.IsEmpty();
    for (QAction* action : {ActInvertMask, ActClearMask, ActLoadMask, ActSaveMask}) action->setEnabled(editing);
    ActSaveFiltered->setEnabled(editing && !FFiltered.isNull());
    ActSaveFiltered->setText(FiltersSignal() ? tr("Save &filtered data…") : tr("Save &filtered picture…"));
    for (QAction* action : FLeftViewActions->actions()) action->setEnabled(editing);
    for (QAction* action : FPresetActions) action->setEnabled(FTickets.Pending() == 0);
}

// The mask is required before the dialog opens, since the suggested values depend on its size. The
// answer is turned into text and goes through ApplyPreset, so the dialog and a typed preset take
// the same path.
void TFilterMode::AskPreset(TFilterKind kind)
{
    RequireMask();
    const std::optional<TFilterPreset> preset =
        FPrompts->AskFilterPreset(SuggestedPreset(kind, FMask.Width(), FMask.Height()));
    if (!preset) return;
    ApplyPreset(FilterText(*preset), EdgeText(*preset));
}

// The text is parsed first, so a wrong one throws with the mask and history unchanged. The texts
// also name the undo step: lowpass:20 with a hard edge ends in "(lowpass:20, hard edge)".
// FLastPreset is set even if the mask already had these weights and no step was pushed.
void TFilterMode::ApplyPreset(const QString& kind, const QString& edge)
{
    const TFilterPreset preset = ParseFilterPreset(kind, edge);
    RequireMask();
    const TFilterMask mask = PresetMask(preset, FMask.Width(), FMask.Height());
    PushMaskEdit(tr("%1 (%2, %3 edge)").arg(PresetTitle(preset.kind), kind, edge), ReplaceMask(FMask, mask));
    FLastPreset = preset;
    MaskChanged();
}

void ShowForFilterMode(TRunSettings& settings, bool filtering)
{
    settings.reorder = true;
    settings.invFFT = false;
    // Only a linear scale is replaced; another one is kept even when the mode begins.
    if (!filtering && settings.kind == okModule && settings.mapping == TDisplayMapping::Linear)
        settings.mapping = TDisplayMapping::Log;
}

// The weights are compared exactly, which works because the same preset and size give the same
// numbers. After a low-pass, a brush stroke that changes a weight makes this empty, and undoing
// the stroke brings the preset back. Each call builds a whole mask, so it is not a cheap getter.
std::optional<TFilterPreset> TFilterMode::PresetShown() const
{
    // Compared with the preset's mask made again, so that painting, undo and
    // redo need no bookkeeping.
    if (!FLastPreset || FMask.IsEmpty()) return std::nullopt;
    if (PresetMask(*FLastPreset, FMask.Width(), FMask.Height()).Values() != FMask.Values()) return std::nullopt;
    return FLastPreset;
}

// An empty mask counts as keeping everything, because all_of is true for an empty range. A weight
// of 0.99 already makes this false.
bool TFilterMode::MaskKeepsAll() const
{
    return std::all_of(FMask.Values().begin(), FMask.Values().end(), [](double weight) { return weight == 1.0; });
}

// A radius of 0.5 stays within one bin, as the centres of the nearest neighbours are 1 bin away.
void TFilterMode::RemovePair(TFrequency at)
{
    RequireMask();
    PushMaskEdit(tr("Remove a pair of bins"), PaintSpotPair(FMask, at, 0.5));
    MaskChanged();
}

// The pair is restored in a separate mask of zeros, which then replaces FMask as a whole. That
// gives a single undo step, where clearing and painting in FMask itself would give two changes.
void TFilterMode::KeepOnlyPair(TFrequency at)
{
    RequireMask();
    TFilterMask only(FMask.Width(), FMask.Height(), 0.0);
    PaintSpotPair(only, at, 0.5, TPaint::Restore);
    PushMaskEdit(tr("Keep only a pair of bins"), ReplaceMask(FMask, only));
    MaskChanged();
}

// Whole coordinates name a pixel's corner, so half a pixel is added: pixel (10, 20) is looked up
// at (10.5, 20.5). Without it the point would lie on the border between bins.
void TFilterMode::AddSpotPair(double x, double y, double radius)
{
    RequireMask();
    // The pixel's centre is its bin's frequency.
    const TFrequency at = FrequencyAtCentredPoint(QPointF(x + 0.5, y + 0.5), FMask.Width(), FMask.Height());
    PushMaskEdit(tr("Spot pair"), PaintSpotPair(FMask, at, radius));
    MaskChanged();
}
