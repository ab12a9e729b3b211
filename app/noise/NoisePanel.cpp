/*
 * Searches a picture for periodic patterns on a worker thread, lists the pairs of peaks with a
 * tick each, and works out what the ticked ones take off the filtered picture. SearchFinished
 * turns Find's result into an undo command, whose redo goes through Restore; Restore fills the
 * table and ends in Changed, which emits the subtraction and the marks. Ticks and the choice of
 * removal reach Changed without an undo step. These steps share FState, whose pairs and removed
 * lists must keep the same length, as table rows index both.
 */
#include "noise/NoisePanel.h"

#include <QAction>
#include <QApplication>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <utility>

#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "panels/WindowPanels.h"

namespace {

// Used both as the panel's fixed height and as the height asked of FPanels in ShowTable, so the
// two agree.
constexpr int cPanelHeight = 150;

struct TColumn {
    const char* title;
    const char* tip;
};

// The order is the table's column order, and other code relies on it by number: 0 holds the tick,
// 2 and 4 are hidden for a signal, and ShowReadings replaces the titles of 1, 2, 3 and 5 with ones
// that name the units.
const TColumn cColumns[] = {
    {"Remove", "Ticked: the pair is subtracted from the filtered picture"},
    {"kx", "The frequency across, with the fraction the fit found (View > Calibration sets the unit)"},
    {"ky", "The frequency down the rows"},
    {"Period", "The length of one cycle"},
    {"Angle, °", "The direction the stripes' brightness changes in, from the x axis towards y (down)"},
    {"Amplitude", "What the peak's bin reads with View > Normalisation; with Amplitude, A of "
                  "A cos(2π (kx x + ky y) / N + φ) in grey levels"},
    {"Excess, dB", "How far the peak stands above the spectrum's background around it"},
};

struct TRemovalEntry {
    TNoiseRemoval how;
    const char* text;
};

// The first entry is the one the box shows at the start, so it has to match FRemoval's default,
// Subtract.
const TRemovalEntry cRemovals[] = {
    {TNoiseRemoval::Subtract, "subtracting the fitted sinusoids (takes a pattern between bins whole)"},
    {TNoiseRemoval::Notch, "notches sized to each peak (a pattern between bins leaves its leakage)"},
};

// Holds whole states rather than differences, so undo gives back the ticks as they stood when the
// search ended, and redo ticks every pair found again. Each state shares ownership of its picture,
// which therefore lives as long as the command does. The panel is a bare pointer and must outlive
// the commands on the stack.
class TFindNoiseCommand : public QUndoCommand {
public:
    TFindNoiseCommand(TNoisePanel* panel, TNoiseState before, TNoiseState after)
        : QUndoCommand(QCoreApplication::translate("TNoisePanel", "Find periodic noise")), FPanel(panel),
          FBefore(std::move(before)), FAfter(std::move(after))
    {
    }
    void undo() override { FPanel->Restore(FBefore); }
    void redo() override { FPanel->Restore(FAfter); }

private:
    TNoisePanel* FPanel;
    TNoiseState FBefore, FAfter;
};

// Leaves out Qt::ItemIsEditable, so a number can be selected but not typed over. The item has no
// owner until the caller hands it to the table with setItem.
QTableWidgetItem* NumberItem(double value, char format, int precision)
{
    auto* item = new QTableWidgetItem(QString::number(value, format, precision));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

TNoisePanel::TNoisePanel(QWidget* window, QUndoStack* undo, TWindowPanels* panels)
    : QObject(window), FUndo(undo), FPanels(panels)
{
    ActFindNoise = new QAction(tr("Find &periodic noise"), window);
    ActFindNoise->setObjectName(QStringLiteral("ActFindNoise"));
    ActFindNoise->setToolTip(tr("Find stripes and other periodic patterns (peaks of the spectrum away from its "
                                "centre), fit each as a sinusoid and subtract it"));
    ActFindNoise->setStatusTip(ActFindNoise->toolTip());
    connect(ActFindNoise, &QAction::triggered, this, &TNoisePanel::findRequested);

    FPanel = new QWidget(window);
    FPanel->setObjectName(QStringLiteral("NoisePanel"));
    auto* rows = new QVBoxLayout(FPanel);
    rows->setContentsMargins(0, 2, 0, 0);
    rows->setSpacing(2);
    auto* choice = new QHBoxLayout;
    choice->setContentsMargins(4, 0, 4, 0);
    choice->addWidget(new QLabel(tr("Remove the ticked pairs by"), FPanel));
    CBRemoval = new QComboBox(FPanel);
    CBRemoval->setObjectName(QStringLiteral("CBNoiseRemoval"));
    for (const TRemovalEntry& entry : cRemovals) CBRemoval->addItem(tr(entry.text), static_cast<int>(entry.how));
    choice->addWidget(CBRemoval, 1);
    rows->addLayout(choice);
    // Connected after the box is filled: the first addItem moves the index from -1 to 0, which
    // would otherwise already call SetRemoval. The method is read from the item's data, not from
    // its position.
    connect(CBRemoval, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetRemoval(static_cast<TNoiseRemoval>(CBRemoval->itemData(index).toInt())); });

    FTable = new QTableWidget(0, static_cast<int>(std::size(cColumns)), FPanel);
    rows->addWidget(FTable);
    FTable->setObjectName(QStringLiteral("NoiseTable"));
    // Every column gets a header item here because ShowReadings later calls setText on them
    // without checking that they exist.
    for (int c = 0; c < FTable->columnCount(); ++c) {
        auto* header = new QTableWidgetItem(tr(cColumns[c].title));
        header->setToolTip(tr(cColumns[c].tip));
        FTable->setHorizontalHeaderItem(c, header);
    }
    // Its own height, whatever the window's: the images keep the rest.
    FPanel->setFixedHeight(cPanelHeight);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setToolTip(tr("Click a row to see its peak on the spectrum; untick it to keep that pattern"));
    FPanel->hide();
    // The signal comes for any cell, and also for changes the code makes; only a change in column
    // 0 outside a filling is the user's tick.
    connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (FFilling || item->column() != 0) return;
        SetRemoved(item->row(), item->checkState() == Qt::Checked);
    });
    connect(FTable, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(FState.pairs.size()))
            emit centreRequested({FState.pairs[row].kx, FState.pairs[row].ky});
    });
}

QWidget* TNoisePanel::Panel() const
{
    return FPanel;
}

void TNoisePanel::Find(std::shared_ptr<const TFilterSource> source)
{
    // FSearching doubles as the busy flag: it is set here and cleared in SearchFinished, so a
    // second call in between does nothing.
    if (Searching() || !source) return;
    FSearching = source;
    FResultWanted = true;
    ActFindNoise->setEnabled(false);
    // Override cursors stack up, so this call needs exactly one restoreOverrideCursor, which
    // SearchFinished makes before any of its returns.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    emit statusMessage(tr("Looking for periodic noise…"));
    auto* watcher = new QFutureWatcher<std::pair<std::vector<TNoisePair>, QString>>(this);
    // Connected before setFuture, so that even a search that ends at once is reported. The slot
    // runs on the panel's thread, where widgets may be touched, and the captured source keeps the
    // picture alive until then.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, source] {
        watcher->deleteLater();
        auto [pairs, error] = watcher->result();
        SearchFinished(source, std::move(pairs), error);
    });
    watcher->setFuture(QtConcurrent::run([source] {
        // A failure travels back as text beside an empty list. An exception let out of here would
        // instead be thrown again by result() in the slot.
        try {
            // A colour picture's patterns are looked for in its luminance, where every channel's show.
            return std::pair{FindPeriodicNoise(source->channels.empty() ? *source : LuminanceOf(*source)), QString()};
        } catch (const std::exception& failure) {
            return std::pair{std::vector<TNoisePair>(), QString::fromStdString(failure.what())};
        }
    }));
}

// The cursor, the action and FSearching are put back first, whatever came of the search, so that a
// dropped, failed or empty one still lets the next begin. In those three cases FState and the undo
// stack stay untouched.
void TNoisePanel::SearchFinished(const std::shared_ptr<const TFilterSource>& source, std::vector<TNoisePair> pairs,
                                 const QString& error)
{
    QApplication::restoreOverrideCursor();
    ActFindNoise->setEnabled(true);
    FSearching = nullptr;
    // Another picture came, or filter mode ended, while it looked.
    if (!std::exchange(FResultWanted, false)) return;
    if (!error.isEmpty()) {
        emit statusMessage(tr("Periodic noise could not be looked for: %1").arg(error));
        return;
    }
    if (pairs.empty()) {
        emit statusMessage(tr("No periodic noise found: no peak away from the spectrum's centre stands above its "
                              "background"));
        return;
    }
    TNoiseState found;
    // Sized from pairs before the next line moves them away; the other way round the list would
    // have no dependable length.
    found.removed.assign(pairs.size(), true);
    found.pairs = std::move(pairs);
    found.source = source;
    // push calls redo at once, so Restore has already run when the message below reads FState. The
    // state before is copied into the command first.
    FUndo->push(new TFindNoiseCommand(this, FState, std::move(found)));
    const QString said = FState.pairs.size() == 1 ? tr("One pair of peaks found and removed")
                                                   : tr("%1 pairs of peaks found and removed").arg(FState.pairs.size());
    emit statusMessage(said + tr(": untick a row to keep that pattern; a click on a row shows its peak"));
}

void TNoisePanel::SetRemoved(int row, bool removed)
{
    // An unchanged tick stops here, which saves Changed from working out the subtraction again.
    if (row < 0 || row >= static_cast<int>(FState.removed.size()) || FState.removed[row] == removed) return;
    FState.removed[row] = removed;
    Changed();
}

void TNoisePanel::Forget()
{
    FResultWanted = false;  // a search in progress looked at the last picture
    if (FState.pairs.empty()) return;
    // An empty state clears the table, hides it, and makes Changed emit a null subtraction with no
    // marks.
    Restore({});
}

// Hiding keeps FState, so the same rows come back when shown again. A search dropped by hiding
// stays dropped even if the table is shown before it ends.
void TNoisePanel::SetShown(bool shown)
{
    FShown = shown;
    if (!shown) FResultWanted = false;
    ShowTable();
}

void TNoisePanel::Restore(const TNoiseState& state)
{
    FState = state;
    // Stays set until the readings are in too, so the new items are not taken for ticks; Changed
    // then runs once for the whole state instead of row by row.
    FFilling = true;
    FTable->setRowCount(static_cast<int>(FState.pairs.size()));
    for (int row = 0; row < FTable->rowCount(); ++row) {
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(FState.removed[row] ? Qt::Checked : Qt::Unchecked);
        FTable->setItem(row, 0, tick);
    }
    ShowReadings();
    FFilling = false;
    ShowTable();
    Changed();
}

void TNoisePanel::SetReading(TNormalisation normalisation, const TCalibration& calibration)
{
    FNormalisation = normalisation;
    FCalibration = calibration;
    // The old value is put back afterwards instead of false, so a filling already under way would
    // stay marked as one.
    const bool filling = std::exchange(FFilling, true);
    ShowReadings();
    FFilling = filling;
}

void TNoisePanel::ShowReadings()
{
    // The headers name the units the numbers are in.
    const int dimensions = FState.source && FState.source->Height() == 1 ? 1 : 2;
    const QString frequencyUnit = FrequencyUnit(FCalibration, dimensions);
    const QString lengthUnit = FCalibration.IsSet() ? FCalibration.unit : dimensions == 1 ? tr("samples") : tr("px");
    QString amplitudeName = NormalisedModulusName(FNormalisation, dimensions, false);
    amplitudeName[0] = amplitudeName[0].toUpper();
    // A signal's frequencies have no second axis and no direction.
    FTable->setColumnHidden(2, dimensions == 1);
    FTable->setColumnHidden(4, dimensions == 1);
    const QString titles[] = {(dimensions == 1 ? tr("k, %1") : tr("kx, %1")).arg(frequencyUnit),
                              tr("ky, %1").arg(frequencyUnit),
                              tr("Period, %1").arg(lengthUnit), amplitudeName};
    // titles[i] goes to column columns[i]: titles[2], the period, lands in column 3. Remove, Angle
    // and Excess keep the titles given in the constructor.
    const int columns[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) FTable->horizontalHeaderItem(columns[i])->setText(titles[i]);
    // The headers can be named without a picture, but the numbers below need its width and height.
    if (!FState.source) return;
    const int width = FState.source->Width(), height = FState.source->Height();
    const double perCycle = CyclesPerUnitOfOne(FCalibration, width);
    // The factor from pixels to the calibrated length: with a step of 0.5, a period of 8 pixels
    // reads 4. Without calibration it is 1 and the period stays in pixels.
    const double pixel = FCalibration.IsSet() ? FCalibration.step : 1;
    // Enough digits for a calibrated value's size (a step of 1e-4 mm).
    const auto number = [](double value, int decimals, bool calibrated) {
        // For example 0.00123 reads 0.00123 with five significant digits, but 0.001 with three
        // decimals.
        return calibrated ? NumberItem(value, 'g', 5) : NumberItem(value, 'f', decimals);
    };
    const bool calibrated = FCalibration.IsSet();
    // Each reading gets a new item, and setItem deletes the one it replaces. Column 0 is left
    // alone, so a change of units keeps the ticks.
    for (int row = 0; row < static_cast<int>(FState.pairs.size()); ++row) {
        const TNoisePair& pair = FState.pairs[row];
        FTable->setItem(row, 1, number(pair.kx * perCycle, 3, calibrated));
        FTable->setItem(row, 2, number(pair.ky * perCycle, 3, calibrated));
        FTable->setItem(row, 3, number(PeriodPixels(pair, width, height) * pixel, 3, calibrated));
        FTable->setItem(row, 4, NumberItem(AngleDegrees(pair, width, height), 'f', 2));
        const double reading = CosineReading(pair.amplitude, FNormalisation, dimensions, width, pair.kx, pair.ky);
        FTable->setItem(row, 5, NumberItem(reading, 'g', 6));
        FTable->setItem(row, 6, NumberItem(pair.excessDb, 'f', 1));
    }
}

void TNoisePanel::ShowTable()
{
    const bool visible = FShown && !FState.pairs.empty();
    // Asks for room only when the visibility has to change; a height of 0 takes the panel away.
    if (FPanel->isVisible() != visible) FPanels->Show(FPanel, visible ? cPanelHeight : 0);
}

void TNoisePanel::Changed()
{
    std::vector<TNoisePair> removed;
    std::vector<TSpectrumMark> marks;
    for (std::size_t i = 0; i < FState.pairs.size(); ++i) {
        // Kept pairs are marked as well, with the flag telling them from removed ones; only ticked
        // pairs go on to the subtraction.
        marks.push_back({{FState.pairs[i].kx, FState.pairs[i].ky}, FState.removed[i]});
        if (FState.removed[i]) removed.push_back(FState.pairs[i]);
    }
    // Either way, what goes is taken off the filtered picture: the fitted
    // sinusoids, or what the notches take out of the spectrum.
    std::shared_ptr<const std::vector<double>> subtracted;
    // With nothing ticked the pointer stays null. The source is followed only inside this branch,
    // since a state without pairs, as Forget leaves, has none.
    if (!removed.empty()) {
        const TFilterSource& source = *FState.source;
        const auto away = [&](const TFilterSource& from, std::span<const TNoisePair> pairs) {
            return FRemoval == TNoiseRemoval::Subtract ? NoiseSinusoids(pairs, from.Width(), from.Height())
                                                       : NotchedAway(from, pairs);
        };
        if (source.channels.empty()) {
            subtracted = std::make_shared<const std::vector<double>>(away(source, removed));
        } else {
            // A colour picture: the pairs found in the channel shown, fitted
            // again in each channel (its share of the pattern), one after another.
            std::vector<double> all;
            for (const auto& channel : source.channels) {
                // Subtracting needs each channel's own fit, so the pairs are refitted there;
                // notching takes the pairs as found. The results are joined in the order of
                // source.channels, and whoever splits them must use that order.
                const std::vector<double> one = away(*channel, FRemoval == TNoiseRemoval::Subtract
                                                                   ? RefitNoise(*channel, removed)
                                                                   : removed);
                all.insert(all.end(), one.begin(), one.end());
            }
            subtracted = std::make_shared<const std::vector<double>>(std::move(all));
        }
    }
    emit subtractionChanged(std::move(subtracted), std::move(marks));
}

void TNoisePanel::SetRemoval(TNoiseRemoval how)
{
    if (how == FRemoval) return;
    // Set before the box is moved: setCurrentIndex calls back into this method, and the check
    // above then ends that second call.
    FRemoval = how;
    const int index = CBRemoval->findData(static_cast<int>(how));
    if (CBRemoval->currentIndex() != index) CBRemoval->setCurrentIndex(index);
    if (!FState.pairs.empty()) Changed();
}
