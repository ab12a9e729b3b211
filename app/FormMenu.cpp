// TForm1's menu bar and its actions: open, save, export, log scale, colour
// maps, zoom, profiles, about.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QStatusBar>
#include <climits>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "colour/ColourMenu.h"
#include "views/LinkedViews.h"
#include "examples/Examples.h"
#include "signal/SignalMenus.h"
#include "settings/RememberedSettings.h"
#include "profile/LineProfile.h"
#include "prompts/Prompts.h"
#include "prompts/SaveFileName.h"
#include "core/files/DataExport.h"
#include "core/filters/FilterFiles.h"
#include "core/run/DemoErrors.h"
#include "core/files/PictureFile.h"
#include "core/files/PictureSave.h"
#include "core/display/ShownImage.h"

namespace {

QAction* AddAction(QMenu* menu, const QString& text, const QKeySequence& keys = {})
{
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    return action;
}

// Each object name is the field's name: tests and accessibility tools find
// the controls by it.
void SetObjectNames(std::initializer_list<std::pair<QObject*, const char*>> objects)
{
    for (const auto& [object, name] : objects) object->setObjectName(QString::fromLatin1(name));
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
    QMenu* file = MainMenu->addMenu(tr("&File"));
    ActOpenPicture = AddAction(file, tr("&Open picture…"), QKeySequence::Open);
    ActTestPhotograph = AddAction(file, tr("&Test photograph (vobix.bmp)"));
    ActSaveInput = AddAction(file, tr("Save &input…"));
    ActSaveOutput = AddAction(file, tr("&Save output…"), QKeySequence::Save);
    ActExportData = AddAction(file, tr("&Export data…"));
    file->addSeparator();
    file->addActions(FFilter->FileActions());
    file->addSeparator();
    ActQuit = AddAction(file, tr("&Quit"), QKeySequence::Quit);
    // Edit: undo and redo of mask edits; the images as shown, for a report or a slide.
    QMenu* edit = MainMenu->addMenu(tr("&Edit"));
    edit->addActions(FFilter->EditActions());
    edit->addSeparator();
    ActCopyOutput = AddAction(edit, tr("&Copy output image"), QKeySequence::Copy);
    ActCopyInput = AddAction(edit, tr("Copy &input image"));
    QMenu* view = ViewMenu = MainMenu->addMenu(tr("&View"));
    ActLogScale = AddAction(view, tr("&Log scale"), Qt::CTRL | Qt::Key_L);
    ActLogScale->setCheckable(true);
    view->addMenu(FColours->MapMenu());
    view->addActions(FColours->PhaseActions());
    // Zoom, for both images at once.
    view->addSeparator();
    view->addActions(FViews->ZoomActions());
    ActLargerViews = AddAction(view, tr("Larger &views (room for axes and colour bars)"));
    connect(ActLargerViews, &QAction::triggered, this, [this] { LargerViewsClick(ActLargerViews); });
    view->addMenu(FProfile->Menu());
    MainMenu->addMenu(FSignalMenus->SignalMenu());
    MainMenu->addMenu(FSignalMenus->TransformMenu());
    MainMenu->addMenu(FFilter->Menu());
    QMenu* help = MainMenu->addMenu(tr("&Help"));
    help->addMenu(FExamples->Menu());
    ActAbout = AddAction(help, tr("&About"));
    SetObjectNames({{MainMenu, "MainMenu"},
                    {ActOpenPicture, "ActOpenPicture"},
                    {ActTestPhotograph, "ActTestPhotograph"},
                    {ActSaveInput, "ActSaveInput"},
                    {ActSaveOutput, "ActSaveOutput"},
                    {ActExportData, "ActExportData"},
                    {ActQuit, "ActQuit"},
                    {ActCopyOutput, "ActCopyOutput"},
                    {ActCopyInput, "ActCopyInput"},
                    {ActLogScale, "ActLogScale"},
                    {ActLargerViews, "ActLargerViews"},
                    {ActAbout, "ActAbout"}});
    connect(ActCopyOutput, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setImage(ShownImage(FCore.OutputImage(), FCore.LastRun, SelectedColourMap()));
    });
    connect(ActCopyInput, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(Image1->Image()); });
}

void TForm1::CreateStatusLine()
{
    StatusLine = new QStatusBar(this);
    StatusLine->setSizeGripEnabled(false);
    LStatus = new QLabel(StatusLine);
    StatusLine->addWidget(LStatus, 1);
    LBusy = new QLabel(StatusLine);
    LBusy->hide();
    StatusLine->addPermanentWidget(LBusy);
    PBusy = new QProgressBar(StatusLine);
    PBusy->setRange(0, 0);  // no known end: a busy indicator
    PBusy->setMaximumWidth(60);
    PBusy->hide();
    StatusLine->addPermanentWidget(PBusy);
    SetObjectNames({{StatusLine, "StatusLine"}, {LStatus, "LStatus"}, {LBusy, "LBusy"}, {PBusy, "PBusy"}});
}

void TForm1::OpenPicture(const QString& fileName)
{
    Dispatch([this, fileName] {
        ChooseScaleFor(fileName);
        OpenedPicture = QFileInfo(fileName).absoluteFilePath();
        But2DFFTClick(BVobix);
    });
}

void TForm1::OpenPictureClick(QObject*)
{
    const QString fileName = FPrompts->AskPictureToOpen();
    if (fileName.isEmpty()) return;
    ChooseScaleFor(fileName);
    OpenedPicture = QFileInfo(fileName).absoluteFilePath();
    But2DFFTClick(BVobix);
}

void TForm1::ChooseScaleFor(const QString& fileName)
{
    FScaleTo = 0;
    // The header of a regular file only (opening a pipe would wait for a
    // writer): a picture that cannot be read says so when it is run.
    if (!QFileInfo(fileName).isFile()) return;
    const QSize size = QImageReader(fileName).size();
    if (!size.isValid() || PictureSizeTaken(size) || !PictureSizeTaken(size, INT_MAX)) return;
    const QString question =
        QStringLiteral("\"%1\" is %2 x %3 pixels; the demo transforms at most %4 pixels on the shorter side. "
                       "Scale it down to %4 on that side?")
            .arg(QFileInfo(fileName).fileName())
            .arg(size.width())
            .arg(size.height())
            .arg(cMaxPictureSide);
    if (FPrompts->AskScaleDown(question)) FScaleTo = cMaxPictureSide;
}

void TForm1::TestPhotographClick(QObject*)
{
    OpenedPicture.clear();
    But2DFFTClick(BVobix);
}

void TForm1::SaveInputClick(QObject*)
{
    // As shown, one pixel a value: a picture's N x N square, a demo's surface.
    SaveImage(FCore.InputImage(), QStringLiteral("Save input"), QStringLiteral("Input"), QStringLiteral("input"));
}

void TForm1::SaveOutputClick(QObject*)
{
    // What the output shows, in its colour map.
    SaveImage(ShownImage(FCore.OutputImage(), FCore.LastRun, SelectedColourMap()), QStringLiteral("Save output"),
              QStringLiteral("Output"), QStringLiteral("output"));
}

QString TForm1::SuggestedFileName(const QString& what) const
{
    QString name;
    switch (FCore.FDemoMode) {
    case cPulseDemo: name = QStringLiteral("pulse"); break;
    case cSquareDemo: name = QStringLiteral("square"); break;
    case cSignalDemo: name = QStringLiteral("signal"); break;
    default: name = QStringLiteral("vobix"); break;
    }
    QDir folder = QDir::current();
    if (FCore.FDemoMode == cPhotographDemo && !OpenedPicture.isEmpty()) {
        const QFileInfo picture(OpenedPicture);
        name = picture.completeBaseName();
        folder = picture.absoluteDir();
    }
    return folder.filePath(QStringLiteral("%1-%2.png").arg(name, what));
}

void TForm1::SaveImage(const QImage& picture, const QString& title, const QString& what, const QString& suggestedPart)
{
    const TSaveChoice choice = FPrompts->AskFileToSave(title, SuggestedFileName(suggestedPart));
    if (choice.fileName.isEmpty()) return;
    const QString fileName = WithFilterSuffix(choice.fileName, choice.filter);
    SavePictureFile(picture, fileName);
    const QString where = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    FStatusText = QStringLiteral("%1 saved to %2").arg(what, where);
    // Also after a picture run in progress fails: the file is there all the same.
    FRuns->SetShownStatus(FStatusText);
}

void TForm1::ExportDataClick(QObject*)
{
    const QString folder = FPrompts->AskFolderToSave(QStringLiteral("Export data into folder"));
    if (folder.isEmpty()) return;
    TSavedFiles files(folder);
    WriteRunData(FCore.LastRun, files);
    QStringList names{QStringLiteral("input.npy"), QStringLiteral("spectrum.npy")};
    // In filter mode also what the filter made and its weights, as --save-data writes them.
    names << FFilter->WriteData(files);
    files.CommitAll();
    const QString where = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    FStatusText = QStringLiteral("Data saved to %1 (%2)").arg(where, names.join(QStringLiteral(", ")));
    FRuns->SetShownStatus(FStatusText);
}

void TForm1::LogScaleClick(QObject* Sender)
{
    ExecDemo(Sender);
}

TColourMap TForm1::SelectedColourMap() const
{
    return FColours->Selected(RBPhase->isChecked());
}

void TForm1::ShowOutputImage()
{
    FViews->ShowOutput(SelectedColourMap());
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
