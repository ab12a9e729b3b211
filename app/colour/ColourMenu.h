// View > Colour map, Hide phase of small values and Phase threshold: how a
// run's values are coloured, which a run's settings carry. The phase keeps
// a map of its own: until one is chosen for it, it takes the cyclic map once
// another map than grey is chosen.
#pragma once

#include <QList>
#include <QObject>
#include <optional>

#include "core/display/ColourMap.h"
#include "core/run/RunSettings.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TPrompts;
class TRememberedSettings;

class TColourMenu : public QObject {
    Q_OBJECT

public:
    TColourMenu(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered);

    // The Colour map submenu, then Hide phase and Phase threshold.
    QMenu* MapMenu() const { return FMapMenu; }
    QList<QAction*> PhaseActions() const;

    // The map of the quantity shown (the phase's when `phase`).
    TColourMap Selected(bool phase) const;
    // The ticks for the quantity shown.
    void ShowChecks(bool phase);
    // Colour map and the phase's hiding, as a run's settings carry them.
    void FillSettings(TRunSettings& settings) const;
    // As if chosen in the menu for that quantity; the phase's automatic
    // choice stays automatic. Starts nothing.
    void ShowSettings(const TRunSettings& settings);

signals:
    // Another map: the output is recoloured, nothing runs again.
    void mapChanged();
    // Hiding the phase, or its threshold while it is hidden: the demo runs again.
    void phaseHidingChanged();

private:
    void MapClick(QAction* action);
    void ThresholdClick();
    void ShowThreshold();

    TPrompts* FPrompts;
    QMenu* FMapMenu;
    QActionGroup* FMapActions;
    QAction* ActHidePhase;
    QAction* ActPhaseThreshold;
    TColourMap FColourMap = TColourMap::Grey;
    std::optional<TColourMap> FPhaseColourMap;
    bool FPhaseShown = false;
    // Relative to the largest modulus.
    double FPhaseThreshold = 1e-6;
};
