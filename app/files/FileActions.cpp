/*
 * Carries out the File menu's actions on the run shown. Opening only asks for a name and emits a
 * signal, and the receiver starts the run. Saving is done here: the name is asked, the file
 * written, and a status message emitted once writing has succeeded. The run controller, views and
 * filter are held as references and read at the click, so a save takes what they hold at that
 * moment. UpdateActions has to be called when the images change, to keep the save actions in step.
 */
#include "files/FileActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <climits>

#include "core/files/DataExport.h"
#include "core/files/PictureFile.h"
#include "core/files/PictureSave.h"
#include "core/files/SavedFile.h"
#include "filter/FilterMode.h"
#include "panels/ObjectNames.h"
#include "prompts/Prompts.h"
#include "prompts/SaveFileName.h"
#include "run/RunController.h"
#include "views/LinkedViews.h"

TFileActions::TFileActions(QWidget* window, TPrompts* prompts, const TRunController& runs, const TLinkedViews& views,
                           const TFilterMode& filter)
    : QObject(window), FPrompts(prompts), FRuns(runs), FViews(views), FFilter(filter)
{
    // The window is the actions' parent, so it, not this object, deletes them.
    ActOpenPicture = new QAction(tr("&Open picture…"), window);
    ActTestPhotograph = new QAction(tr("&Test photograph (vobix.bmp)"), window);
    ActOpenData = new QAction(tr("Open &data…"), window);
    ActOpenData->setStatusTip(tr("Transform 1-D data: a column of numbers (CSV) or a sound (WAV, FLAC, Ogg)"));
    ActSaveInput = new QAction(tr("Save &input…"), window);
    ActSaveOutput = new QAction(tr("&Save output…"), window);
    ActExportData = new QAction(tr("&Export data…"), window);
    ActOpenPicture->setShortcut(QKeySequence::Open);
    ActSaveOutput->setShortcut(QKeySequence::Save);
    SetObjectNames({{ActOpenPicture, "ActOpenPicture"}, {ActTestPhotograph, "ActTestPhotograph"},
                    {ActOpenData, "ActOpenData"},
                    {ActSaveInput, "ActSaveInput"}, {ActSaveOutput, "ActSaveOutput"}, {ActExportData, "ActExportData"}});

    connect(ActOpenPicture, &QAction::triggered, this, [this] {
        const QString fileName = FPrompts->AskPictureToOpen();
        // ScaleFor may ask a second question here; declining it gives 0, and the picture is still
        // passed on, unscaled.
        if (!fileName.isEmpty()) emit pictureChosen(QFileInfo(fileName).absoluteFilePath(), ScaleFor(fileName));
    });
    connect(ActTestPhotograph, &QAction::triggered, this, [this] { emit pictureChosen(QString(), 0); });
    connect(ActOpenData, &QAction::triggered, this, [this] {
        const QString fileName = FPrompts->AskDataToOpen();
        if (!fileName.isEmpty()) emit dataChosen(QFileInfo(fileName).absoluteFilePath());
    });
    // As shown, one pixel a value: a picture's N x N square, a demo's surface.
    connect(ActSaveInput, &QAction::triggered, this, [this] {
        // Guarded surrounds the whole save because SaveImage raises EFileError when the file
        // cannot be written, and an exception must not escape from a slot into Qt.
        FPrompts->Guarded([this] { SaveImage(FRuns.Core().InputImage(), tr("Save input"), tr("Input"), QStringLiteral("input")); });
    });
    // What the output shows, in its colour map.
    connect(ActSaveOutput, &QAction::triggered, this, [this] {
        FPrompts->Guarded([this] { SaveImage(FViews.OutputPicture(), tr("Save output"), tr("Output"), QStringLiteral("output")); });
    });
    connect(ActExportData, &QAction::triggered, this, [this] { FPrompts->Guarded([this] { ExportData(); }); });
}

QList<QAction*> TFileActions::Actions() const
{
    return {ActOpenPicture, ActTestPhotograph, ActOpenData, ActSaveInput, ActSaveOutput, ActExportData};
}

void TFileActions::UpdateActions()
{
    const TDemoCore& core = FRuns.Core();
    // The two images are tested separately, so an input drawn on its own can be saved before there
    // is an output.
    ActSaveInput->setEnabled(core.Image1Drawn());
    ActSaveOutput->setEnabled(core.Image2Drawn());
    // The data of the last finished run, while both images show it.
    ActExportData->setEnabled(core.LastRun().dimensions != 0 && core.InputShowsLastRun());
}

int TFileActions::ScaleFor(const QString& fileName) const
{
    // The header of a regular file only (opening a pipe would wait for a
    // writer): a picture that cannot be read says so when it is run.
    if (!QFileInfo(fileName).isFile()) return 0;
    // Reads the size from the header without decoding the pixels; an unknown format gives an
    // invalid size and so no question.
    const QSize size = QImageReader(fileName).size();
    // The question is asked only when the normal limit refuses the picture but a limit of INT_MAX
    // takes it, that is, when the limit alone stands in the way. Otherwise scaling down would be
    // needless or no help.
    if (!size.isValid() || PictureSizeTaken(size) || !PictureSizeTaken(size, INT_MAX)) return 0;
    const QString question = tr("\"%1\" is %2 x %3 pixels; the demo transforms at most %4 pixels on the shorter side. "
                                "Scale it down to %4 on that side?")
                                 .arg(QFileInfo(fileName).fileName())
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(cMaxPictureSide);
    return FPrompts->AskScaleDown(question) ? cMaxPictureSide : 0;
}

void TFileActions::SaveImage(const QImage& picture, const QString& title, const QString& what, const QString& namePart)
{
    const TSaveChoice choice = FPrompts->AskFileToSave(title, FRuns.SuggestedFileName(namePart));
    if (choice.fileName.isEmpty()) return;
    // The suffix is settled before writing, so that the file on disk and the name in the status
    // line agree.
    const QString fileName = WithFilterSuffix(choice.fileName, choice.filter);
    SavePictureFile(picture, fileName);
    const QString where = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    // Also after a picture run in progress fails: the file is there all the same.
    emit statusMessage(tr("%1 saved to %2").arg(what, where));
}

void TFileActions::ExportData()
{
    const QString folder = FPrompts->AskFolderToSave(tr("Export data into folder"));
    if (folder.isEmpty()) return;
    TSavedFiles files(folder);
    WriteRunData(FRuns.Core().LastRun(), files);
    // Used for the status line only; these must match the names that WriteRunData gives its files.
    QStringList names{QStringLiteral("input.npy"), QStringLiteral("spectrum.npy")};
    // In filter mode also what the filter made and its weights, as --save-data writes them.
    names << FFilter.WriteData(files);
    // Comes after all the writers, so an exception in one of them leaves this method before
    // CommitAll and the message are reached.
    files.CommitAll();
    const QString where = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    emit statusMessage(tr("Data saved to %1 (%2)").arg(where, names.join(QStringLiteral(", "))));
}
