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

namespace {

QDoubleSpinBox* Number(QWidget* parent, double value, double highest, const QString& tip)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(0, highest);
    box->setValue(value);
    box->setSuffix(QCoreApplication::translate("TFilterPresetDialog", " cycles"));
    box->setToolTip(tip);
    return box;
}

}  // namespace

TFilterPreset SuggestedPreset(TFilterKind kind, int width, int height)
{
    const double highest = std::max(1, std::min(width, height) / 2);  // the Nyquist frequency
    TFilterPreset preset;
    preset.kind = kind;
    switch (kind) {
    case TFilterKind::Lowpass: preset.r1 = std::round(highest / 8); break;
    case TFilterKind::Highpass: preset.r1 = std::round(highest / 16); break;
    case TFilterKind::Bandpass:
    case TFilterKind::Bandstop:
        preset.r1 = std::round(highest / 8);
        preset.r2 = std::round(highest / 2);
        break;
    case TFilterKind::Notch:
        preset.kx = std::round(highest / 4);
        preset.ky = 0;
        preset.r1 = std::max(1.0, std::round(highest / 64));
        break;
    }
    preset.r1 = std::max(preset.r1, 1.0);
    preset.order = 2;
    return preset;
}

QString PresetTitle(TFilterKind kind)
{
    return QCoreApplication::translate("TFilterMode", FilterKindInfo(kind).title);
}

QString PresetKeyword(TFilterKind kind)
{
    return QString::fromLatin1(FilterKindInfo(kind).keyword);
}

std::optional<TFilterPreset> AskPresetInDialog(QWidget* parent, const TFilterPreset& suggested)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(PresetTitle(suggested.kind) + QCoreApplication::translate("TFilterPresetDialog", " filter"));
    auto* form = new QFormLayout(&dialog);
    const double highest = 100000;
    QDoubleSpinBox* r1 = nullptr;
    QDoubleSpinBox* r2 = nullptr;
    QDoubleSpinBox* kx = nullptr;
    QDoubleSpinBox* ky = nullptr;
    const QString perImage = QCoreApplication::translate("TFilterPresetDialog", "Frequencies count cycles per image: the centre of the spectrum is 0, "
                                            "its edge half the picture's size.");
    form->addRow(new QLabel(perImage, &dialog));
    switch (suggested.kind) {
    case TFilterKind::Lowpass:
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Keep up to radius R:"), r1 = Number(&dialog, suggested.r1, highest, perImage));
        break;
    case TFilterKind::Highpass:
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Remove up to radius R:"), r1 = Number(&dialog, suggested.r1, highest, perImage));
        break;
    case TFilterKind::Bandpass:
    case TFilterKind::Bandstop:
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Inner radius R1:"), r1 = Number(&dialog, suggested.r1, highest, perImage));
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Outer radius R2:"), r2 = Number(&dialog, suggested.r2, highest, perImage));
        break;
    case TFilterKind::Notch:
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Centre KX:"), kx = Number(&dialog, suggested.kx, highest, perImage));
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Centre KY:"), ky = Number(&dialog, suggested.ky, highest, perImage));
        kx->setMinimum(-highest);
        ky->setMinimum(-highest);
        form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Radius R:"), r1 = Number(&dialog, suggested.r1, highest, perImage));
        break;
    }
    r1->setFocus();
    auto* edge = new QComboBox(&dialog);
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Hard (0 or 1)"), static_cast<int>(TFilterEdge::Hard));
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Gaussian"), static_cast<int>(TFilterEdge::Gauss));
    edge->addItem(QCoreApplication::translate("TFilterPresetDialog", "Butterworth"), static_cast<int>(TFilterEdge::Butterworth));
    edge->setCurrentIndex(static_cast<int>(suggested.edge));
    edge->setToolTip(QCoreApplication::translate("TFilterPresetDialog", "A hard edge rings (ripples beside edges in the picture); soft edges do not."));
    form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Edge:"), edge);
    auto* order = new QSpinBox(&dialog);
    order->setRange(1, 20);
    order->setValue(std::max(1, suggested.order));
    order->setToolTip(QCoreApplication::translate("TFilterPresetDialog", "Butterworth's order: the higher, the steeper its edge."));
    form->addRow(QCoreApplication::translate("TFilterPresetDialog", "Order:"), order);
    const auto showOrder = [edge, order] { order->setEnabled(edge->currentData().toInt() == static_cast<int>(TFilterEdge::Butterworth)); };
    QObject::connect(edge, &QComboBox::currentIndexChanged, &dialog, showOrder);
    showOrder();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    TFilterPreset preset = suggested;
    preset.r1 = r1->value();
    if (r2) preset.r2 = r2->value();
    if (kx) preset.kx = kx->value();
    if (ky) preset.ky = ky->value();
    preset.edge = static_cast<TFilterEdge>(edge->currentData().toInt());
    preset.order = preset.edge == TFilterEdge::Butterworth ? order->value() : 0;
    return preset;
}
