/*
 * Holds how values are read out: the normalisation, the dB floor, the calibration and whether
 * decibels are shown. The first three are fields, changed by a menu click, by a remembered value
 * or by ShowSettings, and copied out by FillSettings; the decibel choice lives in its action's
 * check mark. ShowNormalisation and ShowTexts bring the menu in line after a change. The changed
 * signal is emitted for a user's choice, not when values are restored.
 */
#include "reading/ReadingMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSignalBlocker>

#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "core/run/DemoErrors.h"
#include "prompts/Prompts.h"
#include "settings/RememberedSettings.h"

namespace {

constexpr double cLargestDecibelFloor = 1000;

// What is wrong with a dB floor's text; empty when nothing.
QString DecibelFloorError(const QString& text)
{
    bool isNumber = false;
    const double floor = text.trimmed().toDouble(&isNumber);
    if (isNumber && floor > 0 && floor <= cLargestDecibelFloor) return {};
    return TReadingMenu::tr("give a number of dB above 0 and at most %1, such as 120").arg(cLargestDecibelFloor);
}

QString CalibrationError(const QString& text)
{
    try {
        // The parser is run for its exception alone; its result is dropped.
        CalibrationFromText(text);
        return {};
    } catch (const EConvertError& error) {
        return QString::fromStdString(error.what());
    }
}

}  // namespace

TReadingMenu::TReadingMenu(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered, QAction* logScale)
    : QObject(window), FPrompts(prompts), FNormalisationMenu(new QMenu(tr("&Normalisation"), window)),
      FNormalisations(new QActionGroup(this)), ActLogScale(logScale)
{
    FNormalisationMenu->setObjectName(QStringLiteral("MenuNormalisation"));
    FNormalisationMenu->setToolTipsVisible(true);
    for (const TNormalisationName& entry : cNormalisationNames) {
        QAction* action = FNormalisationMenu->addAction(tr(entry.menuText));
        action->setCheckable(true);
        action->setData(static_cast<int>(entry.normalisation));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        FNormalisations->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] {
            FNormalisation = static_cast<TNormalisation>(action->data().toInt());
            emit changed();
        });
    }
    ShowNormalisation();
    remembered->Remember(
        QStringLiteral("Normalisation"), [this] { return QVariant(NormalisationName(FNormalisation)); },
        [this](const QVariant& value) {
            // An unknown name leaves the current normalisation in place.
            FNormalisation = NormalisationNamed(value.toString()).value_or(FNormalisation);
            ShowNormalisation();
        });

    ActDecibel = new QAction(tr("&Decibels (20 log10 of the modulus)"), window);
    ActDecibel->setObjectName(QStringLiteral("ActDecibel"));
    ActDecibel->setCheckable(true);
    // Log scale and decibels are two ways to show the modulus: at most one.
    auto* mappings = new QActionGroup(this);
    // ExclusiveOptional lets the checked one be clicked off, leaving neither; the group's default
    // would keep one on.
    mappings->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mappings->addAction(ActLogScale);
    mappings->addAction(ActDecibel);
    connect(ActDecibel, &QAction::triggered, this, &TReadingMenu::changed);
    ActDecibelFloor = new QAction(window);
    ActDecibelFloor->setObjectName(QStringLiteral("ActDecibelFloor"));
    // DecibelFloorClick can throw, and an exception must not pass from a slot into Qt's event
    // loop.
    connect(ActDecibelFloor, &QAction::triggered, this, [this] { FPrompts->Guarded([this] { DecibelFloorClick(); }); });
    remembered->Remember(
        QStringLiteral("DecibelFloor"), [this] { return QVariant(FDecibelFloor); },
        [this](const QVariant& value) {
            // A remembered text goes through the dialog's own check first; 0 or "abc" leaves the
            // floor as it was.
            if (DecibelFloorError(value.toString()).isEmpty()) FDecibelFloor = value.toDouble();
            ShowTexts();
        });

    ActCalibration = new QAction(window);
    ActCalibration->setObjectName(QStringLiteral("ActCalibration"));
    connect(ActCalibration, &QAction::triggered, this, [this] { FPrompts->Guarded([this] { CalibrationClick(); }); });
    remembered->Remember(
        QStringLiteral("Calibration"), [this] { return QVariant(CalibrationText(FCalibration)); },
        [this](const QVariant& value) {
            if (CalibrationError(value.toString()).isEmpty()) FCalibration = CalibrationFromText(value.toString());
            ShowTexts();
        });
    // ShowTexts writes to both actions, which were made without a text, so this call waits until
    // both exist.
    ShowTexts();
}

QList<QAction*> TReadingMenu::DecibelActions() const
{
    return {ActDecibel, ActDecibelFloor};
}

bool TReadingMenu::ShowsDecibels() const
{
    return ActDecibel->isChecked();
}

void TReadingMenu::ShowTexts()
{
    ActDecibelFloor->setText(tr("d&B floor (%1 dB below the largest)…").arg(QString::number(FDecibelFloor, 'g', 6)));
    ActCalibration->setText(tr("C&alibration (%1)…").arg(CalibrationText(FCalibration)));
}

void TReadingMenu::ShowNormalisation()
{
    // setChecked emits toggled but not triggered, so moving the mark does not run the
    // constructor's handler or emit changed.
    const QSignalBlocker blocker(FNormalisations);
    for (QAction* action : FNormalisations->actions())
        action->setChecked(action->data().toInt() == static_cast<int>(FNormalisation));
}

void TReadingMenu::FillSettings(TRunSettings& settings) const
{
    // With decibels off the mapping is left alone, so one the caller has already set stands.
    if (ActDecibel->isChecked()) settings.mapping = TDisplayMapping::Decibel;
    settings.decibelFloor = FDecibelFloor;
    settings.normalisation = FNormalisation;
    settings.calibration = FCalibration;
}

void TReadingMenu::ShowSettings(const TRunSettings& settings)
{
    const QSignalBlocker blocker(ActDecibel);
    ActDecibel->setChecked(settings.mapping == TDisplayMapping::Decibel);
    FDecibelFloor = settings.decibelFloor;
    FNormalisation = settings.normalisation;
    FCalibration = settings.calibration;
    // Both calls read the fields, so they come after the assignments.
    ShowNormalisation();
    ShowTexts();
}

void TReadingMenu::DecibelFloorClick()
{
    const std::optional<QString> text =
        FPrompts->AskTransformParameter(tr("dB floor"), tr("How far below the largest value the dB display reaches, in dB:"),
                                        QString::number(FDecibelFloor, 'g', 6), DecibelFloorError);
    if (!text) return;
    // AskTransformParameter can be replaced, and then nothing ensures that its answer went through
    // the check passed to it.
    if (const QString error = DecibelFloorError(*text); !error.isEmpty())
        throw EConvertError(tr("\"%1\" is not a dB floor: %2").arg(*text, error));
    FDecibelFloor = text->trimmed().toDouble();
    ShowTexts();
    // The floor bears on the dB display, so with decibels off the new value is kept without a
    // changed signal.
    if (ActDecibel->isChecked()) emit changed();
}

void TReadingMenu::CalibrationClick()
{
    // An unset calibration is offered as an empty field, the form in which the user clears it.
    const std::optional<QString> text = FPrompts->AskTransformParameter(
        tr("Calibration"),
        tr("What a pixel measures, such as 0.5um or 2mm, or a 1-D signal's sample rate, such as 44100Hz; "
           "empty for pixels and cycles per image:"),
        FCalibration.IsSet() ? CalibrationText(FCalibration) : QString(), CalibrationError);
    if (!text) return;
    // A text that does not parse throws before the assignment, so the old calibration stays and
    // changed is not emitted.
    FCalibration = CalibrationFromText(*text);
    ShowTexts();
    emit changed();
}
