// View > Spectrogram: for a 1-D run, a window of its own beside the main
// one with the time-frequency picture (core/signals/Spectrogram.h), its
// time axis (seconds with a rate, else samples), frequency axis (hertz, else
// cycles per sample) and a colour bar in dB. The frame length, hop and
// window are chosen in it; it follows the run shown while it is open.
#pragma once

#include <QDialog>
#include <optional>

#include "core/run/RunRecord.h"
#include "core/signals/Spectrogram.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class TSpectrogramPlot;

class TSpectrogramWindow : public QDialog {
    Q_OBJECT

public:
    explicit TSpectrogramWindow(QWidget* parent);

    // View > Spectrogram…, enabled for a 1-D run.
    QAction* Action() const { return ActSpectrogram; }
    // The run shown: recomputed while the window is open; `oneD` enables the action.
    void ShowRun(const TRunRecord& record, TColourMap map, double floorDb);

    // What is shown, for tests: the spectrogram, or none (an error in the label).
    const std::optional<TSpectrogram>& Shown() const { return FSpectrogram; }
    // Chooses as the controls would ("256", "64", "hann").
    void Choose(const QString& length, const QString& hop, const QString& window);

private:
    void Recompute();

    QAction* ActSpectrogram;
    QLineEdit* ELength;
    QLineEdit* EHop;
    QComboBox* CBWindow;
    QLabel* LProblem;
    TSpectrogramPlot* FPlot;
    std::vector<double> FValues;
    double FRate = 0;
    TColourMap FMap = TColourMap::Grey;
    double FFloorDb = 120;
    std::optional<TSpectrogram> FSpectrogram;
};
