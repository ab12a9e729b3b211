// The profile panel: a line profile plotted with labelled axes in the
// view's quantity and scale; over the plot, the value under the mouse.
#pragma once

#include <QWidget>

#include "core/display/Profile.h"

class TProfilePlot : public QWidget {
public:
    explicit TProfilePlot(QWidget* parent);

    void SetProfile(TProfile profile);
    const TProfile& Profile() const { return FProfile; }
    // The value under the mouse, "kx -12: modulus 1.63e4", or the profile's
    // title when the mouse is elsewhere.
    QString HoverText() const;
    // The sample under a point of the widget, or -1 outside the plot.
    int SampleAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Where the samples are drawn, inside the axes.
    QRectF PlotRect() const;

    TProfile FProfile;
    int FHover = -1;
};
