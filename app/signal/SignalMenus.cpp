/*
 * Builds the Signal and Transform menus and holds the chosen signal, its size, the window and the
 * padding between runs. The constructor makes the actions and registers the four values for
 * remembering; the click handlers change a value, put the check marks right and emit
 * transformChanged, while AskSignal only reports success to its caller. FillSettings copies the
 * held values into a run's settings, and ShowSettings takes them back without emitting anything.
 * FWindow and FPadding decide what is checked: ShowTransformChecks sets the marks from them after
 * each change.
 */
#include "signal/SignalMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSignalBlocker>

#include "settings/RememberedSettings.h"
#include "prompts/Prompts.h"
#include "core/run/DemoErrors.h"
#include "core/run/SignalRun.h"

namespace {

// The window kinds as the menu lists them; Tukey and Gauss ask for their parameter.
struct TWindowItem {
    TWindowKind kind;
    const char* text;
    const char* objectName;
};
constexpr TWindowItem cWindowItems[] = {
    {TWindowKind::None, "&None", "ActWindowNone"},
    {TWindowKind::Hann, "&Hann", "ActWindowHann"},
    {TWindowKind::Tukey, "&Tukey…", "ActWindowTukey"},
    {TWindowKind::Gauss, "&Gaussian…", "ActWindowGauss"},
};

struct TPadItem {
    TPadMode mode;
    const char* text;
    const char* objectName;
};
constexpr TPadItem cPadItems[] = {
    {TPadMode::None, "&Crop to the largest square", "ActPadNone"},
    {TPadMode::Zeros, "Pad with &zeros", "ActPadZeros"},
    {TPadMode::Mirror, "Pad with its &mirror image", "ActPadMirror"},
    {TPadMode::Edge, "Pad with its &edge values", "ActPadEdge"},
};

}  // namespace

// The menus must be complete before the Remember calls below: restoring a window or a padding ends
// in ShowTransformChecks, which walks both action groups and uses ActPadPow2. The lambdas given to
// `remembered` hold `this` and read the members when called, so they give the values in force at
// that time.
TSignalMenus::TSignalMenus(QWidget* window, TPrompts* prompts, TRememberedSettings* remembered)
    : QObject(window), FPrompts(prompts)
{
    FSignalMenu = new QMenu(tr("&Signal"), window);
    ActSignal = FSignalMenu->addAction(tr("&Generate signal…"));
    ActSignal->setObjectName(QStringLiteral("ActSignal"));
    ActSignal->setShortcut(Qt::CTRL | Qt::Key_G);
    connect(ActSignal, &QAction::triggered, this, &TSignalMenus::signalRequested);

    FTransformMenu = new QMenu(tr("&Transform"), window);
    WindowMenu = FTransformMenu->addMenu(tr("&Window"));
    WindowMenu->setToolTipsVisible(true);
    WindowActions = new QActionGroup(this);
    for (const TWindowItem& item : cWindowItems) {
        QAction* action = WindowMenu->addAction(tr(item.text));
        action->setCheckable(true);
        action->setData(static_cast<int>(item.kind));
        action->setObjectName(QString::fromLatin1(item.objectName));
        WindowActions->addAction(action);
        // WindowClick can throw EConvertError for a bad parameter, so it runs inside Guarded;
        // PaddingClick raises nothing itself and is connected directly.
        connect(action, &QAction::triggered, this, [this, action] { FPrompts->Guarded([&] { WindowClick(action); }); });
    }
    PaddingMenu = FTransformMenu->addMenu(tr("&Crop or pad"));
    PaddingActions = new QActionGroup(this);
    for (const TPadItem& item : cPadItems) {
        QAction* action = PaddingMenu->addAction(tr(item.text));
        action->setCheckable(true);
        action->setData(static_cast<int>(item.mode));
        action->setObjectName(QString::fromLatin1(item.objectName));
        PaddingActions->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { PaddingClick(action); });
    }
    PaddingMenu->addSeparator();
    // Kept out of PaddingActions, whose actions exclude each other: this one sets the target size
    // and can be on together with a mode.
    ActPadPow2 = PaddingMenu->addAction(tr("Pad to a &power of two"));
    ActPadPow2->setCheckable(true);
    ActPadPow2->setObjectName(QStringLiteral("ActPadPow2"));
    connect(ActPadPow2, &QAction::triggered, this, [this] { PaddingClick(ActPadPow2); });
    ShowTransformChecks();

    remembered->Remember(
        QStringLiteral("Signal"), [this] { return QVariant(SignalRecipeText(FSignal)); },
        [this](const QVariant& value) {
            // Text that does not parse leaves the current signal; the other three values restore
            // in the same way.
            if (const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(value.toString()); recipe.value) FSignal = *recipe.value;
        });
    remembered->Remember(
        QStringLiteral("SignalSize"), [this] { return QVariant(FSignalSize); },
        [this](const QVariant& value) {
            if (const TParsed<int> size = ParseSignalSize(value.toString()); size.value) FSignalSize = *size.value;
        });
    remembered->Remember(
        QStringLiteral("Window"), [this] { return QVariant(WindowChoiceText(FWindow)); },
        [this](const QVariant& value) {
            if (const TParsed<TWindowChoice> window = ParseWindowChoice(value.toString()); window.value) FWindow = *window.value;
            ShowTransformChecks();
        });
    remembered->Remember(
        QStringLiteral("Padding"), [this] { return QVariant(PadChoiceText(FPadding)); },
        [this](const QVariant& value) {
            if (const TParsed<TPadChoice> padding = ParsePadChoice(value.toString()); padding.value) FPadding = *padding.value;
            ShowTransformChecks();
        });
    // Until a signal is chosen: one whose spectrum is two dots.
    FSignal = *ParseSignalRecipe(QStringLiteral("grating:kx=8,ky=4")).value;
}

void TSignalMenus::FillSettings(TRunSettings& settings, bool builtIn) const
{
    // For a built-in input the window and padding already in `settings` are left as they are,
    // while the user's choice stays held here.
    if (!builtIn) {
        settings.window = FWindow;
        settings.padding = FPadding;
    }
    settings.signal = FSignal;
    settings.signalSize = FSignalSize;
}

// Offers the current recipe and size as text and parses the answer with the parsers that also read
// the remembered values. False means that no choice came back; an answer that fails one of the
// three checks throws.
bool TSignalMenus::AskSignal()
{
    const std::optional<TSignalChoice> choice = FPrompts->AskSignal({SignalRecipeText(FSignal), QString::number(FSignalSize)});
    if (!choice) return false;
    // Everything is checked before anything changes: a refused signal leaves the window as it was.
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(choice->recipe);
    if (!recipe.value) throw EConvertError(tr("The signal cannot be made: %1").arg(recipe.error));
    const TParsed<int> size = ParseSignalSize(choice->size);
    if (!size.value) throw EConvertError(tr("The signal cannot be made: %1").arg(size.error));
    // A recipe and a size can each parse and still not fit together, so the pair is tested last.
    if (const QString error = SignalSizeError(*recipe.value, *size.value); !error.isEmpty())
        throw EConvertError(tr("The signal cannot be made: %1").arg(error));
    FSignal = *recipe.value;
    FSignalSize = *size.value;
    return true;
}

// None and Hann take effect at once with parameter 0. Tukey and Gauss ask first, and FWindow
// changes only when the answer has parsed, so a cancel or an error keeps the old window and emits
// nothing.
void TSignalMenus::WindowClick(QAction* action)
{
    TWindowChoice window{static_cast<TWindowKind>(action->data().toInt()), 0};
    if (window.kind == TWindowKind::Tukey || window.kind == TWindowKind::Gauss) {
        const bool tukey = window.kind == TWindowKind::Tukey;
        // Asking again for the kind in force offers its own parameter, while another kind starts
        // from 0.5 or 0.4. ShowTransformChecks writes the same two defaults in the menu texts, so
        // they must be changed together.
        const double current = FWindow.kind == window.kind ? FWindow.parameter : tukey ? 0.5 : 0.4;
        // The number is parsed as part of a full window text: typing " 0.3 " for Tukey tests
        // "tukey:0.3".
        const QString prefix = tukey ? QStringLiteral("tukey:") : QStringLiteral("gauss:");
        // In the dialog's words, not the command line's.
        const auto problem = [tukey, prefix](const QString& typed) {
            if (ParseWindowChoice(prefix + typed.trimmed()).value) return QString();
            return tukey ? tr("Alpha must be a number from 0 to 1, not \"%1\".").arg(typed)
                         : tr("Sigma must be a number above 0, not \"%1\".").arg(typed);
        };
        const std::optional<QString> text = FPrompts->AskTransformParameter(
            tukey ? tr("Tukey window") : tr("Gaussian window"),
            tukey ? tr("The tapered part at both ends together, alpha (0: no window, 1: Hann):")
                  : tr("The width, sigma, in halves of the length (0.5 leaves 0.14 at the edge):"),
            QString::number(current), problem);
        ShowTransformChecks();  // the one in force until a value is given
        if (!text) return;
        if (const QString reason = problem(*text); !reason.isEmpty()) throw EConvertError(reason);
        window = *ParseWindowChoice(prefix + text->trimmed()).value;
    }
    FWindow = window;
    ShowTransformChecks();
    emit transformChanged();
}

void TSignalMenus::PaddingClick(QAction* action)
{
    // Told apart by pointer, as this action carries no data. The box sets the target and keeps the
    // mode; choosing a mode keeps the target.
    if (action == ActPadPow2) {
        FPadding.target = ActPadPow2->isChecked() ? TPadTarget::PowerOfTwo : TPadTarget::NextAccepted;
    } else {
        FPadding.mode = static_cast<TPadMode>(action->data().toInt());
    }
    ShowTransformChecks();
    emit transformChanged();
}

void TSignalMenus::ShowSettings(const TRunSettings& settings)
{
    FWindow = settings.window;
    FPadding = settings.padding;
    FSignal = settings.signal;
    FSignalSize = settings.signalSize;
    ShowTransformChecks();
}

// The state of each action is set from FWindow and FPadding, not left to the groups. This also
// undoes the mark Qt puts on a clicked action before its handler runs, as when the Tukey dialog is
// cancelled.
void TSignalMenus::ShowTransformChecks()
{
    // Blocked, so that showing a choice runs nothing.
    for (QAction* action : WindowActions->actions()) {
        const QSignalBlocker blocker(action);
        const auto kind = static_cast<TWindowKind>(action->data().toInt());
        action->setChecked(kind == FWindow.kind);
        if (kind == TWindowKind::Tukey)
            action->setText(tr("&Tukey (alpha %1)…").arg(FWindow.kind == kind ? FWindow.parameter : 0.5));
        if (kind == TWindowKind::Gauss)
            action->setText(tr("&Gaussian (sigma %1)…").arg(FWindow.kind == kind ? FWindow.parameter : 0.4));
    }
    for (QAction* action : PaddingActions->actions()) {
        const QSignalBlocker blocker(action);
        action->setChecked(static_cast<TPadMode>(action->data().toInt()) == FPadding.mode);
    }
    const QSignalBlocker blocker(ActPadPow2);
    ActPadPow2->setChecked(FPadding.target == TPadTarget::PowerOfTwo);
}

// The power-of-two box depends on the held padding mode as well as on `builtIn`, so a change of
// mode needs another call.
void TSignalMenus::UpdateActions(bool builtIn)
{
    // The built-in pulse and square are transformed as they always were.
    const QString why = builtIn ? tr("Not for the built-in pulse and square, which are 0 at their edges") : QString();
    for (QMenu* menu : {WindowMenu, PaddingMenu}) {
        menu->setEnabled(!builtIn);
        menu->menuAction()->setToolTip(why);
    }
    for (QAction* action : WindowActions->actions()) action->setEnabled(!builtIn);
    for (QAction* action : PaddingActions->actions()) action->setEnabled(!builtIn);
    ActPadPow2->setEnabled(!builtIn && FPadding.mode != TPadMode::None);
}
