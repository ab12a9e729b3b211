// What the window remembers from one start of the program to the next
// (QSettings): its geometry, the View menu's checkable actions (by object
// name) and values the parts register. An example sets what it shows (Log
// scale, the signal, a window) but takes nothing from the user: the user's
// settings from before the first example, and the example's once it is
// shown. What still has the example's value goes back to the user's at the
// next run of the user's own and is what is remembered at the end.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

class TRememberedSettings : public QObject {
    Q_OBJECT

public:
    // Remembers `window`'s geometry.
    explicit TRememberedSettings(QWidget* window);
    // And the checkable actions of `menu` and its submenus.
    void RememberActionsOf(QMenu* menu) { FMenu = menu; }

    // One value: `get` reads it when the window closes, `set` puts it back,
    // once the window's controls exist, before any demo has run.
    void Remember(const QString& key, std::function<QVariant()> get, std::function<void(const QVariant&)> set);
    // At start: geometry, actions and values as remembered (a first start
    // keeps the defaults). Putting them back runs nothing.
    void Restore();
    // When the window closes: the user's own settings.
    void Save() const;

    // An example is about to run; its run is shown; a run of the user's own
    // is about to start (the example's settings give way to the user's).
    void ExampleStarting();
    void ExampleShown();
    void PutBackUsersOwn();

private:
    // Every setting as it is now: "action/NAME" (ticked or not) and "value/KEY".
    using TSnapshot = QMap<QString, QVariant>;
    TSnapshot Now() const;
    void Put(const TSnapshot& settings);
    TSnapshot UsersOwn(const TSnapshot& now) const;

    struct TValue {
        QString key;
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
    };
    QWidget* FWindow;
    QMenu* FMenu = nullptr;
    std::vector<TValue> FValues;
    bool FRestored = false;
    std::optional<TSnapshot> FUsers;
    std::optional<TSnapshot> FExample;
};
