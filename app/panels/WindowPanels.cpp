/*
 * Makes room for a panel by resizing the window, and keeps each panel's share in FGrowth so that a
 * later call can take it off first.
 */
#include "panels/WindowPanels.h"

#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

TWindowPanels::TWindowPanels(QWidget* window) : QObject(window), FWindow(window)
{
}

void TWindowPanels::Show(QWidget* panel, int height)
{
    // What the window grew for this panel before comes back first.
    const int without = FWindow->height() - FGrowth.value(panel, 0);
    panel->setVisible(height > 0);
    // Without this the minimum size hint below could still be the one from before the panel
    // changed.
    FWindow->layout()->activate();
    int wanted = without + height;
    // Never past the screen: the images give up the room instead.
    if (const QScreen* shownOn = FWindow->screen()) {
        const int frame = std::max(0, FWindow->frameGeometry().height() - FWindow->height());
        wanted = std::min(wanted, shownOn->availableGeometry().height() - frame);
    }
    const int target = std::max(FWindow->minimumSizeHint().height(), wanted);
    FWindow->resize(FWindow->width(), target);
    // A 700-pixel window with room for 800 records 100 for a 170-pixel panel, and hiding it
    // returns to 700.
    FGrowth[panel] = height > 0 ? target - without : 0;
}

void ColourPanel(QFrame* panel, const QColor& background)
{
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(colours);
}
