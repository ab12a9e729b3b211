// View > Channels: a picture taken grey (its luminance, the default) or
// channel by channel (red, green and blue each transformed, filtered and
// cleared of found noise alone, the input and the filtered picture in
// colour), and the channel whose spectrum is shown. A picture's run carries
// them in its settings; the other demos are grey.
#pragma once

#include <QObject>

#include "core/run/RunSettings.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

class TChannelMenu : public QObject {
    Q_OBJECT

public:
    explicit TChannelMenu(QWidget* window);

    QMenu* Menu() const { return FMenu; }
    // For a picture's run (settings.source Picture); the others stay grey.
    void FillSettings(TRunSettings& settings) const;
    // As if chosen; starts nothing.
    void ShowSettings(const TRunSettings& settings);
    // Only a picture of the user's has channels to choose from.
    void UpdateActions(bool picture);

signals:
    // Another choice: the picture runs again.
    void changed();

private:
    QMenu* FMenu;
    QActionGroup* FTaken;
    QActionGroup* FShown;
    QAction* ActChannelsGrey;
    QAction* ActChannelsRgb;
};
