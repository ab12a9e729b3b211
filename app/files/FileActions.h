// File > Open picture, Test photograph, Save input, Save output and Export
// data: the run shown, to and from files. Opening asks the window for the
// run (pictureChosen); what a save did goes to the status line.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;
class TFilterMode;
class TLinkedViews;
class TPrompts;
class TRunController;

class TFileActions : public QObject {
    Q_OBJECT

public:
    // Saves what `runs` shows, as `views` colour it, and in filter mode
    // `filter`'s data too. All outlive this object.
    TFileActions(QWidget* window, TPrompts* prompts, const TRunController& runs, const TLinkedViews& views,
                 const TFilterMode& filter);

    // In the File menu's order.
    QList<QAction*> Actions() const;
    // Blank images hold nothing worth a file; data only while both images show one run.
    void UpdateActions();

    // The shorter side to scale `fileName` down to before it is opened: asks
    // when its header announces one over what the window transforms; 0 keeps it.
    int ScaleFor(const QString& fileName) const;
    // Asks where, then writes `picture` there in the format the name or the
    // chosen filter says. Raises EFileError when it cannot be written.
    void SaveImage(const QImage& picture, const QString& title, const QString& what, const QString& namePart);

signals:
    // A picture to run the photograph demo on (empty: the test photograph).
    void pictureChosen(const QString& fileName, int scaleTo);
    // 1-D data to run (the window asks for a text's column).
    void dataChosen(const QString& fileName);
    // What an action did, for the status line.
    void statusMessage(const QString& text);

private:
    void ExportData();

    TPrompts* FPrompts;
    const TRunController& FRuns;
    const TLinkedViews& FViews;
    const TFilterMode& FFilter;
    QAction* ActOpenPicture;
    QAction* ActTestPhotograph;
    QAction* ActOpenData;
    QAction* ActSaveInput;
    QAction* ActSaveOutput;
    QAction* ActExportData;
};
