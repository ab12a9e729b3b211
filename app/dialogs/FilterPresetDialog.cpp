/*
 * Suggests the numbers of a frequency filter for a picture's size and lets the user edit them in a
 * modal dialog. Both steps reach the numbers through PresetNumbers, which gives pointers into the
 * preset passed to it, so the form is built from the kind's table instead of being written out per
 * kind. The boxes are matched to those pointers by index, and the values are written back only
 * after OK.
 */
#include "dialogs/FilterPresetDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QDoubleSpinBox* Number(QWidget* parent, double value, double highest, const QString& tip)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    // The range has to be set before the value: a spin box starts with 0 to 99.99 and would cut a
    // larger number down to that.
    box->setRange(0, highest);
    box->setValue(value);
    box->setSuffix(QCoreApplication::translate("TFilterPresetDialog", " cycles"));
    box->setToolTip(tip);
    return box;
}

}  // namespace

TFilterPreset SuggestedPreset(TFilterKind kind, int width, int height)
{
    // Half the shorter side: a 512 x 300 picture gives 150. The lower bound of 1 keeps a picture
    // one sample wide from giving 0.
    const double highest = std::max(1, std::min(width, height) / 2);  // the Nyquist frequency
    TFilterPreset preset;
    preset.kind = kind;
    const TFilterKindInfo& info = FilterKindInfo(kind);
    const std::vector<double*> numbers = PresetNumbers(preset);
    // The table holds fractions of the highest frequency: 0.3 of 150 suggests 45. Writing through
    // the pointers fills the preset itself.
    for (std::size_t i = 0; i < numbers.size(); ++i) *numbers[i] = std::round(highest * info.suggested[i]);
    // On a small picture the rounding can give 0, so r1 is raised to at least 1.
    preset.r1 = std::max(preset.r1, 1.0);
    preset.order = 2;
    return preset;
}

QString PresetTitle(TFilterKind kind)
{
    return QCoreApplication::translate("TFilterMode", FilterKindInfo(kind).title);
}

std::optional<TFilterPreset> AskPresetInDialog(QWidget* parent, const TFilterPreset& suggested)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(PresetTitle(suggested.kind) + QCoreApplication::translate("TFilterPresetDialog", " filter"));
    auto* form = new QFormLayout(&dialog);
    // A wide limit for typing, not tied to the picture's size, which this function is not told.
    const double highest = 100000;
    const QString perImage = QCoreApplication::translate("TFilterPresetDialog", "Frequencies count cycles per image: the centre of the spectrum is 0, "
                                            "its edge half the picture's size.");
    form->addRow(new QLabel(perImage, &dialog));
    // One box per number of the kind, in its form's order; the radius takes the focus.
    TFilterPreset preset = suggested;
    // The pointers lead into the local copy, so it must outlive them, and the caller's suggestion
    // stays untouched.
    const std::vector<double*> numbers = PresetNumbers(preset);
    const TFilterKindInfo& info = FilterKindInfo(suggested.kind);
    std::vector<QDoubleSpinBox*> boxes;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        QDoubleSpinBox* box = Number(&dialog, *numbers[i], highest, perImage);
        if (static_cast<int>(i) < info.signedNumbers) box->setMinimum(-highest);
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", info.labels[i]), box);
        if (numbers[i] == &preset.r1) box->setFocus();
        boxes.push_back(box);
    }
    auto* edge = new QComboBox(&dialog);
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Hard (0 or 1)"), static_cast<int>(TFilterEdge::Hard));
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Gaussian"), static_cast<int>(TFilterEdge::Gauss));
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Butterworth"), static_cast<int>(TFilterEdge::Butterworth));
    // The enum's value is used as the index, so the items above must stand in the order of
    // TFilterEdge. Reading back goes through the item's data instead.
    edge->setCurrentIndex(static_cast<int>(suggested.edge));
    edge->setToolTip(QCoreApplication::translate("TFilterPresetDialog", "A hard edge rings (ripples beside edges in the picture); soft edges do not."));
    form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Edge:"), edge);
    auto* order = new QSpinBox(&dialog);
    order->setRange(1, 20);
    // Presets with another edge carry order 0, as set at the end of this function, which is below
    // the box's range.
    order->setValue(std::max(1, suggested.order));
    order->setToolTip(QCoreApplication::translate("TFilterPresetDialog", "Butterworth's order: the higher, the steeper its edge."));
    form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Order:"), order);
    const auto showOrder = [edge, order] { order->setEnabled(edge->currentData().toInt() == static_cast<int>(TFilterEdge::Butterworth)); };
    QObject::connect(edge, &QComboBox::currentIndexChanged, &dialog, showOrder);
    // Called once by hand, because the edge was chosen before the signal was connected and so has
    // not set the box's state.
    showOrder();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog is closed but still exists here, so its boxes can be read; they hold the numbers
    // rounded to two decimals.
    for (std::size_t i = 0; i < numbers.size(); ++i) *numbers[i] = boxes[i]->value();
    preset.edge = static_cast<TFilterEdge>(edge->currentData().toInt());
    // The order box keeps its number while disabled, so it is replaced by 0 for edges that have no
    // order.
    preset.order = preset.edge == TFilterEdge::Butterworth ? order->value() : 0;
    return preset;
}
