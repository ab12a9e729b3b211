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
#include "files/FileActions.h"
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

// Without keys the default is an empty sequence, which leaves the action with no shortcut. The
// menu owns the new action, so callers keep the pointer but don't delete it.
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
    // Each pointer is dereferenced as it stands, so a control must be created before its name is
    // set here; that is why the callers do this after building their controls.
    for (const auto& [object, name] : objects) object->setObjectName(QString::fromLatin1(name));
}

// The first local file of a drag, or nothing.
QString DraggedFile(const QMimeData* data)
{
    // The tests run left to right, so first() is reached only when the list holds something. Only
    // the first URL counts: a web link followed by a local file gives an empty string.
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

// Takes ready-made actions and menus from the helper objects (FFiles, FFilter, FColours, FViews,
// FProfile, FSignalMenus, FExamples), so those must exist before this runs. The order of the
// addMenu and addActions calls is the order the user sees.
void TForm1::CreateMenu()
{
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(tr("&File"));
    file->addActions(FFiles->Actions());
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
    // Kept in a field as well as the local name, so that the View menu can still be reached after
    // this method returns.
    QMenu* view = ViewMenu = MainMenu->addMenu(tr("&View"));
    ActLogScale = AddAction(view, tr("&Log scale"), Qt::CTRL | Qt::Key_L);
    ActLogScale->setCheckable(true);
    view->addMenu(FColours->MapMenu());
    view->addActions(FColours->PhaseActions());
    // Zoom, for both images at once.
    view->addSeparator();
    view->addActions(FViews->ZoomActions());
    ActLargerViews = AddAction(view, tr("Larger &views (room for axes and colour bars)"));
    // The handler expects the object that sent the click, which triggered doesn't pass on, so the
    // lambda hands over the action itself.
    connect(ActLargerViews, &QAction::triggered, this, [this] { LargerViewsClick(ActLargerViews); });
    view->addMenu(FProfile->Menu());
    MainMenu->addMenu(FSignalMenus->SignalMenu());
    MainMenu->addMenu(FSignalMenus->TransformMenu());
    MainMenu->addMenu(FFilter->Menu());
    QMenu* help = MainMenu->addMenu(tr("&Help"));
    help->addMenu(FExamples->Menu());
    ActAbout = AddAction(help, tr("&About"));
    SetObjectNames({{MainMenu, "MainMenu"},
                    {ActQuit, "ActQuit"},
                    {ActCopyOutput, "ActCopyOutput"},
                    {ActCopyInput, "ActCopyInput"},
                    {ActLogScale, "ActLogScale"},
                    {ActLargerViews, "ActLargerViews"},
                    {ActAbout, "ActAbout"}});
    // The picture is fetched at the click, not when the menu is built, so the clipboard gets what
    // is current then. The output comes through FViews, while the input is read straight from its
    // view.
    connect(ActCopyOutput, &QAction::triggered, this, [this] {
        QGuiApplication::clipboard()->setImage(FViews->OutputPicture());
    });
    connect(ActCopyInput, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(Image1->Image()); });
}

// LStatus is an ordinary widget with stretch 1: it takes the spare width and is hidden while
// showMessage has a temporary text up. The busy label and bar are permanent widgets, so they stay
// at the right through such a message. Both start hidden, and ShowBusy shows and hides them
// together.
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

void TForm1::LogScaleClick(QObject* Sender)
{
    ExecDemo(Sender);
}

// The phase button is read at the time of the call, so the map follows the control as it is now,
// not the settings stored with the run on view.
TColourMap TForm1::SelectedColourMap() const
{
    return FColours->Selected(RBPhase->isChecked());
}

// The map is looked up again on each call, so calling this is enough to redraw the output after
// the colour choice has changed.
void TForm1::ShowOutputImage()
{
    FViews->ShowOutput(SelectedColourMap());
}

void TForm1::AboutClick(QObject*)
{
    QMessageBox::about(this, QStringLiteral("About FFT Demo KEP"), AboutText());
}

// Qt delivers a drop only if the drag was accepted on entering. Using the same test as dropEvent
// keeps the two in step: a drag without a leading local file is refused from the start.
void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // The name is copied out first, because the event's mime data is valid only while the event is
    // being handled.
    const QString fileName = DraggedFile(event->mimeData());
    if (fileName.isEmpty()) return;
    event->acceptProposedAction();
    OpenPicture(fileName);
}
