/*
 * Fills the Ask members and ShowErrorBox with functions that open a modal dialog over the window
 * and return the answer. A cancelled dialog comes back as an empty name or optional, or as false,
 * so callers test the answer before using it. Guarded runs an action and sends an exception it
 * raises to ShowErrorBox.
 */
#include "prompts/Prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <exception>

#include "core/files/PictureFile.h"
#include "core/files/PictureSave.h"
#include "dialogs/CheckedInputDialog.h"
#include "dialogs/FilterPresetDialog.h"
#include "dialogs/SignalDialog.h"
#include "prompts/SaveFileName.h"
#include "core/text/ErrorText.h"

TPrompts::TPrompts(QWidget* window) : QObject(window)
{
    // The functions keep the bare window pointer; this object is the window's child and is deleted
    // with it.
    ShowErrorBox = [window](const QString& title, const QString& text) {
        QMessageBox::critical(window, title, text);
    };
    AskPictureToOpen = [window] {
        return QFileDialog::getOpenFileName(window, tr("Open picture"), QString(), PictureFileFilter());
    };
    // Two semicolons part the entries of a Qt filter list, so a translation of the added text must
    // keep the pair it starts with.
    AskMaskToOpen = [window] {
        return QFileDialog::getOpenFileName(window, tr("Load mask"), QString(),
                                            PictureFileFilter() + tr(";;NumPy weights (*.npy)"));
    };
    AskDataToOpen = [window] {
        return QFileDialog::getOpenFileName(
            window, tr("Open data"), QString(),
            tr("Data (*.csv *.txt *.tsv *.dat *.wav *.flac *.ogg *.oga *.aif *.aiff *.au);;All files (*)"));
    };
    AskDataColumn = [window](const QStringList& columns) {
        bool ok = false;
        const QString column =
            QInputDialog::getItem(window, tr("Open data"), tr("The column to transform:"), columns, 0, false, &ok);
        // getItem returns the item first offered even when cancelled, so ok alone tells the two
        // apart.
        return ok ? column : QString();
    };
    AskRecipeToOpen = [window] {
        return QFileDialog::getOpenFileName(window, tr("Open recipe"), QString(), tr("Recipes (*.json);;All files (*)"));
    };
    AskRecipeToSave = [window](const QString& suggested) {
        QFileDialog dialog(window, tr("Save recipe"), suggested, tr("Recipes (*.json)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is set on the dialog so that the question before overwriting is about the
        // final name: "a" is asked about as "a.json".
        dialog.setDefaultSuffix(QStringLiteral("json"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().first();
    };
    AskFileToSave = [window](const QString& title, const QString& suggested) -> TSaveChoice {
        QFileDialog dialog(window, title, suggested, SavedPictureFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds the chosen format's suffix itself, so that it asks
        // before replacing a file of the name that is written.
        dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
        // The line above covers the format shown at opening; this connection follows each later
        // change.
        connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return {dialog.selectedFiles().first(), dialog.selectedNameFilter()};
    };
    AskFolderToSave = [window](const QString& title) { return QFileDialog::getExistingDirectory(window, title); };
    AskFilteredDataToSave = [window](const QString& suggested, bool sound) {
        QStringList filters{tr("Text, one value a line (*.csv)"), tr("NumPy array (*.npy)")};
        // Put first, the sound format is the one selected at opening, so a bare name gets .wav;
        // for other data it gets .csv.
        if (sound) filters.prepend(tr("Sound (*.wav)"));
        QFileDialog dialog(window, tr("Save filtered data"), suggested, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
        connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().first();
    };
    AskScaleDown = [window](const QString& question) {
        // Escape or closing the box counts as No.
        return QMessageBox::question(window, tr("Open picture"), question) == QMessageBox::Yes;
    };
    AskPhaseThreshold = [window](const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(
            window, tr("Phase threshold"),
            tr("Hide the phase where the modulus is below this fraction of the largest (0 to 1):"), QLineEdit::Normal,
            current, &ok);
        // An optional keeps an emptied field apart from a cancel; the text goes back unchecked.
        if (!ok) return std::nullopt;
        return text;
    };
    AskSignal = [window](const TSignalChoice& current) -> std::optional<TSignalChoice> {
        TSignalDialog dialog(current, window);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Choice();
    };
    AskTransformParameter = [window](const QString& title, const QString& label, const QString& current,
                                     const std::function<QString(const QString&)>& check) {
        return TCheckedInputDialog::Ask(window, title, label, current, check);
    };
    AskFilterPreset = [window](const TFilterPreset& suggested) { return AskPresetInDialog(window, suggested); };
}

void TPrompts::Guarded(const std::function<void()>& action) const
{
    // Exceptions not derived from std::exception pass through. After an error the call returns
    // normally, so the caller does not learn that the action failed or how far it got.
    try {
        action();
    } catch (const std::exception& error) {
        // fromStdString reads the message as UTF-8.
        ShowErrorBox(QCoreApplication::applicationName(), MessageForErrorBox(QString::fromStdString(error.what())));
    }
}
