#include "settings/RememberedSettings.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// The user's settings file (on Linux ~/.config/FFT Demo KEP/FFT_Demo_KEP.conf).
// Fixed names, not the application's, which main() does not set.
const QString cSettingsOrganisation = QStringLiteral("FFT Demo KEP");
const QString cSettingsApplication = QStringLiteral("FFT_Demo_KEP");
const QString cGeometryKey = QStringLiteral("window/geometry");
const QString cViewGroup = QStringLiteral("view");

// Every checkable action of the menu and its submenus that has a name.
void ForEachRememberedAction(const QMenu* menu, const std::function<void(QAction*)>& visit)
{
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        if (action->menu()) ForEachRememberedAction(action->menu(), visit);
        if (action->isCheckable() && !action->objectName().isEmpty()) visit(action);
    }
}

QString SettingName(const QString& key)
{
    return cViewGroup + QLatin1Char('/') + key;
}

}  // namespace

TRememberedSettings::TRememberedSettings(QWidget* window) : QObject(window), FWindow(window)
{
}

void TRememberedSettings::Remember(const QString& key, std::function<QVariant()> get,
                                   std::function<void(const QVariant&)> set)
{
    FValues.push_back({key, std::move(get), std::move(set)});
    if (!FRestored) return;  // Restore puts it back
    const QSettings settings(cSettingsOrganisation, cSettingsApplication);
    if (settings.contains(SettingName(key))) FValues.back().set(settings.value(SettingName(key)));
}

void TRememberedSettings::Restore()
{
    FRestored = true;
    const QSettings settings(cSettingsOrganisation, cSettingsApplication);
    if (settings.contains(cGeometryKey)) FWindow->restoreGeometry(settings.value(cGeometryKey).toByteArray());
    // Unticked first, then ticked: in a group of exclusive actions the one
    // ticked last is the one that stays.
    for (const bool checked : {false, true})
        ForEachRememberedAction(FMenu, [&](QAction* action) {
            const QString name = SettingName(action->objectName());
            if (!settings.contains(name) || settings.value(name).toBool() != checked) return;
            const QSignalBlocker blocker(action);  // putting it back runs nothing
            action->setChecked(checked);
        });
    for (const TValue& value : FValues)
        if (settings.contains(SettingName(value.key))) value.set(settings.value(SettingName(value.key)));
}

void TRememberedSettings::Save() const
{
    QSettings settings(cSettingsOrganisation, cSettingsApplication);
    settings.setValue(cGeometryKey, FWindow->saveGeometry());
    const TSnapshot own = UsersOwn(Now());
    ForEachRememberedAction(FMenu, [&](QAction* action) {
        settings.setValue(SettingName(action->objectName()), own.value(QStringLiteral("action/") + action->objectName()));
    });
    for (const TValue& value : FValues)
        settings.setValue(SettingName(value.key), own.value(QStringLiteral("value/") + value.key));
}

TRememberedSettings::TSnapshot TRememberedSettings::Now() const
{
    TSnapshot now;
    ForEachRememberedAction(FMenu, [&](QAction* action) {
        now.insert(QStringLiteral("action/") + action->objectName(), action->isChecked());
    });
    for (const TValue& value : FValues) now.insert(QStringLiteral("value/") + value.key, value.get());
    return now;
}

void TRememberedSettings::Put(const TSnapshot& settings)
{
    const TSnapshot now = Now();
    // Unticked first, then ticked: in a group of exclusive actions the one
    // ticked last is the one that stays.
    for (const bool checked : {false, true})
        ForEachRememberedAction(FMenu, [&](QAction* action) {
            const QString key = QStringLiteral("action/") + action->objectName();
            if (!settings.contains(key) || settings[key].toBool() != checked || now.value(key) == settings[key]) return;
            const QSignalBlocker blocker(action);  // putting it back runs nothing
            action->setChecked(checked);
        });
    for (const TValue& value : FValues) {
        const QString key = QStringLiteral("value/") + value.key;
        if (settings.contains(key) && now.value(key) != settings[key]) value.set(settings[key]);
    }
}

TRememberedSettings::TSnapshot TRememberedSettings::UsersOwn(const TSnapshot& now) const
{
    if (!FUsers || !FExample) return now;
    TSnapshot own = now;
    for (auto it = own.begin(); it != own.end(); ++it)
        if (FExample->value(it.key()) == it.value() && FUsers->contains(it.key())) it.value() = FUsers->value(it.key());
    return own;
}

void TRememberedSettings::ExampleStarting()
{
    // The user's settings: from before the first of a row of examples,
    // with what the user changed while one was shown.
    if (!FUsers)
        FUsers = Now();
    else if (FExample)
        FUsers = UsersOwn(Now());
    FExample.reset();  // this example's, once it is shown
}

void TRememberedSettings::ExampleShown()
{
    // The example's settings as it first showed (a run again keeps them).
    if (FUsers && !FExample) FExample = Now();
}

void TRememberedSettings::PutBackUsersOwn()
{
    if (!FExample) return;  // no example shown, or its own run still under way
    Put(UsersOwn(Now()));
    FUsers.reset();
    FExample.reset();
}
