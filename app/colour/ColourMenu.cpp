/*
 * Keeps one colour map for the phase and one for the other quantities, together with the phase
 * threshold, and offers them as menu actions. A single set of map actions serves both maps:
 * FPhaseShown tells which of them the ticks show and a click changes. The values are registered
 * with TRememberedSettings to be saved and restored, and FillSettings and ShowSettings carry them
 * to and from a run.
 */
#include "colour/ColourMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSignalBlocker>

#include "core/run/DemoErrors.h"
#include "prompts/Prompts.h"
#include "settings/RememberedSettings.h"

TColourMenu::TColourMenu(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered)
    : QObject(window), FPrompts(prompts), FMapMenu(new QMenu(tr("&Colour map"), window)),
      FMapActions(new QActionGroup(this))
{
    FMapActions->setExclusive(true);
    for (const TColourMapName& entry : cColourMapNames) {
        QAction* action = FMapMenu->addAction(tr(entry.menuText));
        action->setCheckable(true);
        action->setChecked(entry.map == TColourMap::Grey);
        action->setData(static_cast<int>(entry.map));
        action->setObjectName(QString::fromLatin1(entry.objectName));
        FMapActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { MapClick(action); });
    }
    // The menu's ticks show the map of the quantity shown; both maps are kept.
    remembered->Remember(
        QStringLiteral("ColourMap"), [this] { return QVariant(ColourMapName(FColourMap)); },
        [this](const QVariant& value) {
            FColourMap = ColourMapNamed(value.toString()).value_or(FColourMap);
            ShowChecks(FPhaseShown);
        });
    // An unset phase map is saved as an empty string, so the automatic choice is remembered as
    // well as a chosen map.
    remembered->Remember(
        QStringLiteral("PhaseColourMap"),
        [this] { return QVariant(FPhaseColourMap ? ColourMapName(*FPhaseColourMap) : QString()); },
        [this](const QVariant& value) {
            FPhaseColourMap = ColourMapNamed(value.toString());  // none: the automatic choice
            ShowChecks(FPhaseShown);
        });
    ActHidePhase = new QAction(tr("&Hide phase of small values"), window);
    ActHidePhase->setCheckable(true);
    ActHidePhase->setObjectName(QStringLiteral("ActHidePhase"));
    ActPhaseThreshold = new QAction(window);
    ActPhaseThreshold->setObjectName(QStringLiteral("ActPhaseThreshold"));
    ShowThreshold();
    remembered->Remember(
        QStringLiteral("PhaseThreshold"), [this] { return QVariant(FPhaseThreshold); },
        [this](const QVariant& value) {
            const double threshold = value.toDouble();
            if (!(threshold > 0 && threshold <= 1)) return;  // a file edited by hand keeps the default
            FPhaseThreshold = threshold;
            ShowThreshold();
        });
    connect(ActHidePhase, &QAction::triggered, this, &TColourMenu::phaseHidingChanged);
    // ThresholdClick can throw, and Qt does not support exceptions leaving a slot, so the call
    // goes through Guarded.
    connect(ActPhaseThreshold, &QAction::triggered, this, [this] { FPrompts->Guarded([this] { ThresholdClick(); }); });
}

QList<QAction*> TColourMenu::PhaseActions() const
{
    return {ActHidePhase, ActPhaseThreshold};
}

void TColourMenu::ShowThreshold()
{
    ActPhaseThreshold->setText(tr("Phase &threshold (%1)…").arg(QString::number(FPhaseThreshold, 'g', 6)));
}

// The phase's automatic choice is worked out on each call and not stored, so it follows later
// changes of FColourMap.
TColourMap TColourMenu::Selected(bool phase) const
{
    if (!phase) return FColourMap;
    return FPhaseColourMap.value_or(FColourMap == TColourMap::Grey ? TColourMap::Grey : TColourMap::Cyclic);
}

void TColourMenu::ShowChecks(bool phase)
{
    FPhaseShown = phase;
    const QSignalBlocker blocker(FMapActions);
    for (QAction* action : FMapActions->actions())
        if (action->data().toInt() == static_cast<int>(Selected(phase))) action->setChecked(true);
}

// The settings' kind must be set before this call, since it decides which of the two maps is
// filled in.
void TColourMenu::FillSettings(TRunSettings& settings) const
{
    settings.hideSmallPhase = ActHidePhase->isChecked();
    settings.smallPhaseThreshold = FPhaseThreshold;
    settings.colourMap = Selected(settings.kind == okPhase);
}

void TColourMenu::ShowSettings(const TRunSettings& settings)
{
    const QSignalBlocker blocker(ActHidePhase);
    ActHidePhase->setChecked(settings.hideSmallPhase);
    FPhaseThreshold = settings.smallPhaseThreshold;
    ShowThreshold();
    const bool phase = settings.kind == okPhase;
    // A phase map is stored only when it differs from what Selected gives already. With FColourMap
    // not grey and no phase map chosen, settings with Cyclic store nothing; storing it would fix
    // the phase to Cyclic even after FColourMap goes back to grey.
    if (!phase)
        FColourMap = settings.colourMap;
    else if (settings.colourMap != Selected(true))
        FPhaseColourMap = settings.colourMap;
    ShowChecks(phase);
}

void TColourMenu::MapClick(QAction* action)
{
    const auto map = static_cast<TColourMap>(action->data().toInt());
    if (FPhaseShown)
        FPhaseColourMap = map;
    else
        FColourMap = map;
    // Colours are how the bytes are shown: nothing to run again.
    emit mapChanged();
}

// No answer from the prompt changes nothing, and refused text throws before FPhaseThreshold is
// set, so the old threshold stays in both cases.
void TColourMenu::ThresholdClick()
{
    const std::optional<QString> text = FPrompts->AskPhaseThreshold(QString::number(FPhaseThreshold, 'g', 6));
    if (!text) return;
    bool isNumber = false;
    const double threshold = text->trimmed().toDouble(&isNumber);
    if (!isNumber || !(threshold >= 0 && threshold <= 1))
        throw EConvertError(tr("\"%1\" is not a phase threshold: give a number from 0 to 1, such as 1e-6").arg(*text));
    FPhaseThreshold = threshold;
    ShowThreshold();
    if (ActHidePhase->isChecked()) emit phaseHidingChanged();
}
