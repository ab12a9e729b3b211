// Filter > Find periodic noise in the window: the pairs of peaks found in
// the shown picture's spectrum, fitted as sinusoids, in a table below the
// images with a tick per pair to remove it or keep it, live. Finding is one
// undo step in filter mode's history; ticks are not.
//
// It talks by signals: it asks the window to find (findRequested, as the
// tools need filter mode and the centred spectrum), and tells what is to be
// subtracted and ringed (subtractionChanged) and where to look
// (centreRequested).
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/filters/FilteredRun.h"
#include "core/filters/NoiseFiles.h"
#include "core/filters/NoiseFinder.h"
#include "core/run/RunSettings.h"
#include "filter/FilterMode.h"

class QAction;
class QComboBox;
class QTableWidget;
class QUndoStack;
class QWidget;
class TWindowPanels;

// The pairs found, in which picture, and which of them are removed.
struct TNoiseState {
    std::vector<TNoisePair> pairs;
    std::vector<bool> removed;
    std::shared_ptr<const TFilterSource> source;
};

class TNoisePanel : public QObject {
    Q_OBJECT

public:
    // Its undo steps go on `undo` (filter mode's history); the table shows
    // in the window's column through `panels`.
    TNoisePanel(QWidget* window, QUndoStack* undo, TWindowPanels* panels);

    QAction* FindAction() const { return ActFindNoise; }
    QWidget* Panel() const;

    // Finds the periodic noise in `source` on a worker thread (up to seconds
    // for a large picture), then shows it as one undo step, or says that
    // there is none. A search in progress is not started twice; another
    // picture (Forget) or leaving filter mode drops its result.
    void Find(std::shared_ptr<const TFilterSource> source);
    bool Searching() const { return FSearching != nullptr; }
    // Removes (ticks) or keeps pair `row`.
    void SetRemoved(int row, bool removed);
    // How the pairs ticked are removed: subtracted (the default) or notched.
    void SetRemoval(TNoiseRemoval how);
    TNoiseRemoval Removal() const { return FRemoval; }
    // What was found belongs to the last picture: forgotten, without an undo step.
    void Forget();
    // The table shows in filter mode only.
    void SetShown(bool shown);

    const TNoiseState& State() const { return FState; }
    // How the table reads the pairs: amplitudes with the normalisation,
    // frequencies and periods in the calibrated unit.
    void SetReading(TNormalisation normalisation, const TCalibration& calibration);
    // Sets the state, as the undo steps do.
    void Restore(const TNoiseState& state);

signals:
    void findRequested();
    // What filter mode takes off the filtered picture (null: nothing) and rings on the spectrum.
    void subtractionChanged(std::shared_ptr<const std::vector<double>> subtracted, std::vector<TSpectrumMark> marks);
    void centreRequested(TFrequency frequency);
    void statusMessage(const QString& text);

private:
    void ShowTable();
    void ShowReadings();
    void Changed();
    void SearchFinished(const std::shared_ptr<const TFilterSource>& source, std::vector<TNoisePair> pairs,
                        const QString& error);

    QAction* ActFindNoise;
    QWidget* FPanel;  // the choice of removal above the table
    QComboBox* CBRemoval;
    QTableWidget* FTable;
    TNoiseRemoval FRemoval = TNoiseRemoval::Subtract;
    TNormalisation FNormalisation = TNormalisation::None;
    TCalibration FCalibration;
    QUndoStack* FUndo;
    TWindowPanels* FPanels;
    TNoiseState FState;
    bool FShown = false;
    // The picture a search in progress looks at (null: none runs), and
    // whether its result is still wanted.
    std::shared_ptr<const TFilterSource> FSearching;
    bool FResultWanted = false;
    bool FFilling = false;  // the table is being filled: its item changes are not the user's
};
