// TForm1's menu bar and its actions: open, save, log scale, about.
#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QStatusBar>

#include "UnitMain_KEP.h"
#include "core/PictureFile.h"
#include "core/PictureSave.h"

namespace {

QAction* AddAction(QMenu* menu, const QString& text, const QKeySequence& keys = {})
{
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    return action;
}

// The first local file of a drag, or nothing.
QString DraggedFile(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile()) return {};
    return data->urls().first().toLocalFile();
}

QString AboutText()
{
    return QStringLiteral(
               "<h3>FFT Demo KEP %1</h3>"
               "<p>A demonstration of the fast Fourier transform: a pulse, a square, a photograph or a "
               "picture of yours and its spectrum.</p>"
               "<p>Copyright &copy; 2026 the FFT Demo KEP authors.<br>"
               "Released under the MIT licence (see the file LICENSE).</p>")
        .arg(QStringLiteral(FFT_DEMO_VERSION));
}

}  // namespace

void TForm1::CreateMenu()
{
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    ActOpenPicture = AddAction(file, QStringLiteral("&Open picture…"), QKeySequence::Open);
    ActTestPhotograph = AddAction(file, QStringLiteral("&Test photograph (vobix.bmp)"));
    ActSaveInput = AddAction(file, QStringLiteral("Save &input…"));
    ActSaveOutput = AddAction(file, QStringLiteral("&Save output…"), QKeySequence::Save);
    file->addSeparator();
    ActQuit = AddAction(file, QStringLiteral("&Quit"), QKeySequence::Quit);
    QMenu* view = MainMenu->addMenu(QStringLiteral("&View"));
    ActLogScale = AddAction(view, QStringLiteral("&Log scale"));
    ActLogScale->setCheckable(true);
    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    ActAbout = AddAction(help, QStringLiteral("&About"));

    AskPictureToOpen = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open picture"), QString(), PictureFileFilter());
    };
    AskFileToSave = [this](const QString& title) {
        return QFileDialog::getSaveFileName(this, title, QString(), SavedPictureFilter());
    };
}

void TForm1::CreateStatusLine()
{
    StatusLine = new QStatusBar(this);
    StatusLine->setSizeGripEnabled(false);
    LStatus = new QLabel(StatusLine);
    StatusLine->addWidget(LStatus, 1);
    PBusy = new QProgressBar(StatusLine);
    PBusy->setRange(0, 0);  // no known end: a busy indicator
    PBusy->setMaximumWidth(120);
    PBusy->hide();
    StatusLine->addPermanentWidget(PBusy);
}

void TForm1::OpenPicture(const QString& fileName)
{
    Dispatch([this, fileName] {
        OpenedPicture = QFileInfo(fileName).absoluteFilePath();
        But2DFFTClick(BVobix);
    });
}

void TForm1::OpenPictureClick(QObject*)
{
    const QString fileName = AskPictureToOpen();
    if (fileName.isEmpty()) return;
    OpenedPicture = QFileInfo(fileName).absoluteFilePath();
    But2DFFTClick(BVobix);
}

void TForm1::TestPhotographClick(QObject*)
{
    OpenedPicture.clear();
    But2DFFTClick(BVobix);
}

void TForm1::SaveInputClick(QObject*)
{
    const QString fileName = AskFileToSave(QStringLiteral("Save input"));
    if (!fileName.isEmpty()) SaveSurface(Image1Bitmap, fileName);
}

void TForm1::SaveOutputClick(QObject*)
{
    const QString fileName = AskFileToSave(QStringLiteral("Save output"));
    if (!fileName.isEmpty()) SaveSurface(Image2Bitmap, fileName);
}

void TForm1::LogScaleClick(QObject* Sender)
{
    ExecDemo(Sender);
}

void TForm1::AboutClick(QObject*)
{
    QMessageBox::about(this, QStringLiteral("About FFT Demo KEP"), AboutText());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString fileName = DraggedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    event->acceptProposedAction();
    OpenPicture(fileName);
}
