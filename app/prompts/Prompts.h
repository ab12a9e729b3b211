// Every question the window asks and every error box it shows, in one
// object: the parts ask through it, and tests replace its members with
// answers of their own, so no dialog opens under a test.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/filters/FilterPresets.h"

class QWidget;

// What a save dialog returned: the file and the filter chosen, or an empty
// file name when cancelled.
struct TSaveChoice {
    QString fileName;
    QString filter;
};

// What Signal > Generate signal's dialog returns: the recipe and the size as typed.
struct TSignalChoice {
    QString recipe;
    QString size;
};

class TPrompts : public QObject {
    Q_OBJECT

public:
    // The dialogs open over `window`.
    explicit TPrompts(QWidget* window);

    // Shows an error's message; a modal message box.
    std::function<void(const QString& title, const QString& text)> ShowErrorBox;
    // The file dialogs; an empty name when cancelled.
    std::function<QString()> AskPictureToOpen;
    std::function<QString()> AskMaskToOpen;
    std::function<QString()> AskRecipeToOpen;
    // File > Open data: the file; then, for a text of several columns, which
    // (empty when cancelled).
    std::function<QString()> AskDataToOpen;
    std::function<QString(const QStringList& columns)> AskDataColumn;
    // A recipe's file to write, `suggested` offered; .json added when it has no suffix.
    std::function<QString(const QString& suggested)> AskRecipeToSave;
    // `suggested`: a full file name to offer.
    std::function<TSaveChoice(const QString& title, const QString& suggested)> AskFileToSave;
    std::function<QString(const QString& title)> AskFolderToSave;
    // A filtered signal's file: .csv, .npy or, for a sound, .wav; the
    // chosen format's suffix added when the name has none.
    std::function<QString(const QString& suggested, bool sound)> AskFilteredDataToSave;
    // A picture over the shorter side the window transforms: whether to
    // scale it down to that side; false keeps it as it is (and refused).
    std::function<bool(const QString& question)> AskScaleDown;
    // View > Phase threshold's dialog, given the current value as text;
    // nothing when cancelled.
    std::function<std::optional<QString>(const QString& current)> AskPhaseThreshold;
    // Signal > Generate signal: the dialog, given the last recipe and size;
    // nothing when cancelled.
    std::function<std::optional<TSignalChoice>(const TSignalChoice& current)> AskSignal;
    // Transform > Window's Tukey and Gaussian parameter, given the current
    // value as text and what is wrong with a text (empty: nothing); nothing
    // when cancelled. The dialog stays open until the text is right.
    std::function<std::optional<QString>(const QString& title, const QString& label, const QString& current,
                                         const std::function<QString(const QString&)>& check)>
        AskTransformParameter;
    // Filter > Low-pass… and the others: the preset's numbers, starting from
    // the suggested ones; nothing when cancelled.
    std::function<std::optional<TFilterPreset>(const TFilterPreset& suggested)> AskFilterPreset;

    // Runs a part's action; an error it raises goes to the error box.
    void Guarded(const std::function<void()>& action) const;
};
