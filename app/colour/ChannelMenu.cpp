/*
 * Builds the channel submenu as two exclusive groups of checkable actions and moves their state to
 * and from a run's settings. The ticks are the only state kept: FillSettings reads them and
 * ShowSettings sets them, and both leave the settings of anything but a picture alone. A user's
 * choice in either group emits changed, while ShowSettings emits nothing.
 */
#include "colour/ChannelMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

TChannelMenu::TChannelMenu(QWidget* window) : QObject(window)
{
    FMenu = new QMenu(tr("Chann&els"), window);
    FMenu->setObjectName(QStringLiteral("MenuChannels"));
    FTaken = new QActionGroup(this);
    ActChannelsGrey = FMenu->addAction(tr("&Grey (the luminance)"));
    ActChannelsGrey->setObjectName(QStringLiteral("ActChannelsGrey"));
    ActChannelsRgb = FMenu->addAction(tr("&Colour, channel by channel"));
    ActChannelsRgb->setObjectName(QStringLiteral("ActChannelsRgb"));
    ActChannelsRgb->setStatusTip(tr("Transform red, green and blue each alone: filters act on each, the input and "
                                    "the filtered picture show in colour"));
    for (QAction* action : {ActChannelsGrey, ActChannelsRgb}) {
        action->setCheckable(true);
        FTaken->addAction(action);
    }
    ActChannelsGrey->setChecked(true);
    FMenu->addSeparator();
    FShown = new QActionGroup(this);
    // Each action carries its channel as an int in its data, which FillSettings and ShowSettings
    // cast back, so neither depends on the order of cChannelNames.
    for (const TChannelName& entry : cChannelNames) {
        QAction* action = FMenu->addAction(tr(entry.menuText));
        action->setObjectName(QString::fromLatin1(entry.actionName));
        action->setData(static_cast<int>(entry.channel));
        action->setCheckable(true);
        action->setChecked(entry.channel == TChannel::Luminance);
        FShown->addAction(action);
    }
    for (QActionGroup* group : {FTaken, FShown})
        connect(group, &QActionGroup::triggered, this, [this] { emit changed(); });
}

void TChannelMenu::FillSettings(TRunSettings& settings) const
{
    if (settings.source != TSignalSource::Picture) return;
    settings.channels = ActChannelsRgb->isChecked() ? TChannels::Rgb : TChannels::Grey;
    // checkedAction must not be null here: the constructor ticks Luminance, and ShowSettings keeps
    // one tick as long as settings.channel is in cChannelNames.
    settings.channel = static_cast<TChannel>(FShown->checkedAction()->data().toInt());
}

void TChannelMenu::ShowSettings(const TRunSettings& settings)
{
    if (settings.source != TSignalSource::Picture) return;
    const QSignalBlocker taken(FTaken), shown(FShown);
    (settings.channels == TChannels::Rgb ? ActChannelsRgb : ActChannelsGrey)->setChecked(true);
    for (QAction* action : FShown->actions())
        action->setChecked(static_cast<TChannel>(action->data().toInt()) == settings.channel);
}

void TChannelMenu::UpdateActions(bool picture)
{
    FMenu->setEnabled(picture);
}
