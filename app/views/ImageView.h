// An image control: shows any QImage, fitted to its area or at a zoom
// factor about a point, and lets the user zoom (wheel, about the cursor) and
// pan (left drag). Magnified pixels are repeated (nearest neighbour), so they
// stay crisp, unless a smooth fit magnifies by a factor that is not whole:
// then they are interpolated, and the view notes it. A reduced image is area-averaged, so fine patterns turn grey
// instead of into moiré. Only the visible part is drawn; a reduction is
// computed once per zoom level. A plot is drawn by a function instead.
//
// Fitted, a 256 x 256 image in a 257 x 257 control shows 1:1 at the top
// left, as the designed window does. The rest of the control is not
// painted, so the window shows through.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

// How a view shows its image, in terms that carry over to another view of an
// image of another size: the region stays the same fraction of the image.
struct TViewZoom {
    bool fit = true;
    // Screen pixels per image width, when not fitted.
    double shownWidth = 0;
    // The image point at the centre of the area, as fractions of its size.
    QPointF centre{0.5, 0.5};
    bool operator==(const TViewZoom&) const = default;
};

class TImageView : public QWidget {
    Q_OBJECT

public:
    explicit TImageView(QWidget* parent);

    // Shows the image. One of another size than the last goes back to fit.
    void SetImage(const QImage& image);
    const QImage& Image() const { return FImage; }

    // Margins around the image's area, for axes and a colour bar drawn by
    // PaintOverlay; none by default.
    void SetMargins(const QMargins& margins);
    QMargins Margins() const { return FMargins; }

    // Where the image may be drawn: the control less its margins.
    QRect ImageArea() const;
    // The whole image, at its current zoom, in control coordinates; it may
    // reach beyond ImageArea when zoomed in.
    QRectF ImageRect() const;
    // What ImageArea shows of ImageRect.
    QRect VisibleImageRect() const;
    // The image pixels shown there (columns and rows, possibly partly).
    QRectF VisibleDataRect() const;
    // Screen pixels per image pixel.
    double Scale() const;
    // Whether Fit may magnify by any factor, so that the image fills its
    // area (off: by whole factors only, every pixel a square of one size).
    void SetSmoothFit(bool smooth);
    bool SmoothFit() const { return FSmoothFit; }
    // Whether the image is drawn magnified by a factor that is not whole:
    // then its pixels are interpolated, and the view says so in a corner.
    bool Interpolates() const;

    // Shows the image as a plot that `paint` draws (a 1-D signal as a line)
    // instead of its pixels: with the painter clipped to the part shown, and
    // ImageRect() the whole plot. A plot is shown as wide as it is high,
    // whatever its columns (one per sample), and fitted at any factor, as a
    // line has no pixels to keep square. The image still sets the zoom, the
    // readout's points and what is copied. Without a function: the pixels.
    void SetPlotPainter(std::function<void(QPainter&)> paint);
    bool IsPlot() const { return static_cast<bool>(FPaintPlot); }
    // The size of one image pixel on screen (a plot's columns may be wider
    // or narrower than its rows are high), and the image point (in pixels,
    // fractional) under a point of the control.
    QSizeF PixelSize() const;
    QPointF ImagePoint(QPointF at) const;

    // The image pixel under the control's pixel `at`; none outside the image
    // or its area.
    std::optional<QPoint> DataPoint(QPoint at) const;

    // Zoom. The point is in control coordinates; ZoomIn/Out double or halve
    // the scale (down to fit), keeping the image pixel under it in place.
    void ZoomFit();
    void ZoomActual();
    void ZoomIn(QPointF about);
    void ZoomOut(QPointF about);
    void ZoomIn() { ZoomIn(QRectF(ImageArea()).center()); }
    void ZoomOut() { ZoomOut(QRectF(ImageArea()).center()); }
    // Centres the image point (in image pixels) in the area, magnified at
    // least `scale` times; as a user's zoom, it emits zoomChanged.
    void CentreOn(QPointF point, double scale);
    TViewZoom Zoom() const { return FZoom; }
    // Takes over another view's zoom; emits no zoomChanged.
    void SetZoom(const TViewZoom& zoom);

    // Says that the mouse is at `at`, as a move over the control does: for
    // an event filter that keeps a move from the control (a drag that paints).
    void ReportHover(QPoint at) { emit hovered(at); }
    // The tool tip for the pixel at a point; none when empty or unset.
    std::function<QString(QPoint)> ToolTipAt;
    // Called after the image is drawn, with the painter on the whole
    // control: for axes and colour bars around ImageRect().
    std::function<void(QPainter&)> PaintOverlay;
    // Called after the image is drawn, before PaintOverlay, with the painter
    // clipped to the shown part of the image: for marks on the image itself.
    std::function<void(QPainter&)> PaintOverImage;

signals:
    // Where the mouse is over the control, and that it left.
    void hovered(QPoint at);
    void left();
    // The user zoomed or panned this view.
    void zoomChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The image's size on screen at scale 1: a plot's columns are stretched
    // or squeezed to make it square.
    QSizeF Shape() const;
    double ColumnWidth() const;
    double FitScale() const;
    // The image's top-left corner in control coordinates at the given zoom.
    QPointF Origin(double scale, QPointF centre) const;
    void ZoomAbout(double scale, QPointF about);
    void SetScaleAndOrigin(double scale, QPointF origin);
    void UserChangedZoom();
    const QImage& Reduced(double scale) const;

    QImage FImage;
    QMargins FMargins;
    TViewZoom FZoom;
    // The image area-averaged to the scale of the last reduction.
    mutable QImage FReduced;
    mutable double FReducedScale = 0;
    mutable qint64 FReducedKey = 0;
    std::optional<QPointF> FDragFrom;  // where a pan started, while dragging
    QPointF FDragOrigin;
    int FWheelAngle = 0;  // eighths of a degree not yet turned into steps
    bool FSmoothFit = false;
    std::function<void(QPainter&)> FPaintPlot;
};

// The image area-averaged to `scale` (below 1): each pixel the mean of the
// image's area under it, partly covered pixels weighted by the part. Grey
// images (Grayscale8, or Indexed8 with a grey table) stay Grayscale8; others
// become RGB32.
QImage AreaReduced(const QImage& image, double scale);
