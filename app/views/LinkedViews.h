// The two image views as one: they zoom and pan together (View > Fit, 1:1,
// Zoom in, Zoom out, the wheel, a drag), carry axes and colour bars once the
// window gives them room, and read out the value under the mouse.
#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>

#include "core/display/ColourMap.h"
#include "core/display/ShownImage.h"

class QAction;
class QFontMetrics;
class QPainter;
class QWidget;
class TDemoCore;
class TFilterMode;
class TImageView;

class TLinkedViews : public QObject {
    Q_OBJECT

public:
    // `input` and `output` show the run `core` holds; the left view may show
    // filter mode's pictures instead of the input. All outlive this object.
    TLinkedViews(QWidget* window, TImageView* input, TImageView* output, const TDemoCore& core,
                 const TFilterMode& filter);

    // View's Fit, 1:1, Zoom in, Zoom out and Smooth fit; Edit's copies of the images as
    // shown, for a report or a slide.
    QList<QAction*> ZoomActions() const;
    QList<QAction*> CopyActions() const;
    // Once the remembered settings are back: a new picture starts at 1:1 when it was chosen last.
    void ZoomRestored();
    // Zoom and copy need a drawn image.
    void UpdateZoomActions();

    // The output at full resolution in `map`; its colour bar follows.
    void ShowOutput(TColourMap map);
    // What the output shows, in its colour map, for a file or the clipboard.
    QImage OutputPicture() const;
    // The input's image is new: a picture of another size than `before`
    // starts at fit, or at 1:1 when that was chosen last.
    void InputShown(QSize before);

    // The margins the axes and the colour bar take around an image.
    static QMargins AnnotationMargins(const QFontMetrics& metrics);
    // Each image area is `growth` pixels wider than designed: axes show
    // when that gives them room.
    void SetAreaGrowth(int growth);
    void ShowAxes();
    // The colour bar beside an image: its quantity, range and colours.
    TColourBar ColourBarOf(const TImageView* view) const;

    // The status line's reading of the pixel under the mouse; empty over none.
    QString Readout() const;

signals:
    // The user zoomed or panned: both views show the same region.
    void zoomChanged();
    // The mouse moved over an image or left it.
    void hoverChanged();

private:
    void LinkZoom(TImageView* from);
    void PaintAxes(TImageView* view, QPainter& painter);
    // A 1-D run's views draw it as a line over a grid.
    bool ShowsPlot(const TImageView* view) const;
    void PaintPlot(TImageView* view, QPainter& painter);
    // The values a plot shows: the record's, or on the left in filter mode
    // what the filter made or removed.
    std::vector<double> LeftPlotValues(const TRunRecord& record, bool output) const;

    QWidget* FWindow;
    TImageView* FInput;
    TImageView* FOutput;
    const TDemoCore& FCore;
    const TFilterMode& FFilter;
    TColourMap FColourMap = TColourMap::Grey;
    int FAreaGrowth = 0;
    bool FOneToOne = false;  // View > 1:1 chosen last (remembered), rather than Fit
    QAction* ActZoomFit;
    QAction* ActZoom100;
    QAction* ActZoomIn;
    QAction* ActZoomOut;
    QAction* ActSmoothFit;
    QAction* ActCopyOutput;
    QAction* ActCopyInput;
    TImageView* FHoverImage = nullptr;
    QPoint FHoverPoint;
};
