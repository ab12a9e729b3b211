// View > Normalisation, Decibels, dB floor and Calibration: how the
// spectrum's values are read (the readout, colour bar, profiles and the
// found noise's table) and what a pixel measures. A run's settings carry
// them; a change shows the run again.
#pragma once

#include <QList>
#include <QObject>

#include "core/run/RunSettings.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TPrompts;
class TRememberedSettings;

class TReadingMenu : public QObject {
    Q_OBJECT

public:
    // `logScale`, View > Log scale, and Decibels exclude each other.
    TReadingMenu(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered, QAction* logScale);

    // The Normalisation submenu; Decibels and dB floor; Calibration.
    QMenu* NormalisationMenu() const { return FNormalisationMenu; }
    QList<QAction*> DecibelActions() const;
    QAction* CalibrationAction() const { return ActCalibration; }

    bool ShowsDecibels() const;
    TNormalisation Normalisation() const { return FNormalisation; }
    const TCalibration& Calibration() const { return FCalibration; }

    // Into a run's settings (after Log scale's mapping: Decibels overrides it).
    void FillSettings(TRunSettings& settings) const;
    // How far below the largest a dB display reaches.
    double DecibelFloor() const { return FDecibelFloor; }
    // As if chosen in the menu; starts nothing.
    void ShowSettings(const TRunSettings& settings);

signals:
    // Something read differently: the run is shown again.
    void changed();

private:
    void DecibelFloorClick();
    void CalibrationClick();
    void ShowTexts();
    void ShowNormalisation();

    TPrompts* FPrompts;
    QMenu* FNormalisationMenu;
    QActionGroup* FNormalisations;
    QAction* ActLogScale;
    QAction* ActDecibel;
    QAction* ActDecibelFloor;
    QAction* ActCalibration;
    TNormalisation FNormalisation = TNormalisation::None;
    double FDecibelFloor = cDefaultDecibelFloor;
    TCalibration FCalibration;
};
