/*
 * Paints one picture with the input panel on the left and the output panel on the right, each with
 * heading, image, axes and scale caption. ShownOutput gathers the output's image, colours and plot
 * values; AnnotatedPicture then computes the panel size from one font's metrics, and PaintPanel
 * places its parts by the same sums. A gap or margin changed in one of the two has to be changed
 * in the other, or the parts no longer fit the panel.
 */
#include "core/display/Annotated.h"

#include <QPainter>
#include <algorithm>

#include "core/display/AxesPainting.h"
#include "core/display/PlotLine.h"
#include "core/display/ShownImage.h"

namespace {

constexpr int cFontPixels = 11;
constexpr int cPadding = 8;
constexpr int cBarGap = 10;
constexpr int cCaptionLines = 3;

struct TPanel {
    const char* heading;
    // A reference, like the colours and the plot: all three have to outlive the panel.
    // AnnotatedPicture holds them in locals and in its output argument while PaintPanel runs.
    const QImage& image;
    const TColourBar& colours;
    bool output;
    const std::vector<double>& plot;  // a 1-D run's values, else empty
};

// A 1-D run as the window draws it: a line over a grid, on black.
void PaintPlot(QPainter& painter, const QRectF& image, const TBinAxis& x, const TValueScale& scale,
               const std::vector<double>& values)
{
    painter.save();
    painter.fillRect(image, Qt::black);
    // Keeps the grid and the line off the axes around the plot; the restore at the end lifts the
    // clip.
    painter.setClipRect(image);
    painter.setPen(QColor(70, 70, 70));
    PaintPlotGrid(painter, image,
                  PlotTicks(QFontMetrics(painter.font()), image, x, scale, QRectF(0, 0, x.bins, cPlotRows), cPlotRows));
    painter.setPen(QPen(Qt::white, 1.2));
    PaintPlotLine(painter, image, values, scale);
    painter.restore();
}

// One image with everything around it, its top-left corner at `origin`.
void PaintPanel(QPainter& painter, QPoint origin, const TPanel& panel, const TRunRecord& record)
{
    const QFontMetrics metrics(painter.font());
    const QMargins margins = AxesMargins(metrics);
    const QSize side = panel.image.size();
    // The heading and the padding lie above the image, the y axis's labels and title left of it.
    // For a QRectF, right() and bottom() are left plus width and top plus height, without QRect's
    // minus one.
    const QRectF image(QPointF(origin.x() + margins.left(), origin.y() + metrics.height() + cPadding), side);
    painter.drawText(QRectF(image.left(), origin.y(), image.width(), metrics.height()), Qt::AlignCenter,
                     QString::fromLatin1(panel.heading));
    const TColourBar& colours = panel.colours;
    const TValueScale& scale = colours.scale;
    const TBinAxis x = panel.output ? OutputAxisX(record) : InputAxisX(record);
    // A 1-D run without plot values falls back to its bitmap, still inside the plot's axes.
    if (record.dimensions == 1 && !panel.plot.empty())
        PaintPlot(painter, image, x, scale, panel.plot);
    else
        painter.drawImage(image.topLeft(), panel.image);

    if (record.dimensions == 1) {
        PaintPlotAxes(painter, image, x, scale, QRectF(0, 0, x.bins, side.height()), side.height());
    } else {
        const TBinAxis y = panel.output ? OutputAxisY(record) : InputAxisY(record);
        PaintImageAxes(painter, image, x, y, QRectF(0, 0, x.bins, y.bins));
        // Complex colouring: the hue's key above a shorter bar of brightness.
        const double keyRoom = colours.hueKey ? cHueKeySide + metrics.height() : 0;
        if (colours.hueKey) PaintHueKey(painter, QPointF(image.right() + cBarGap, image.top()));
        // The bar gives up keyRoom at its top, so its foot stays level with the image's: an image
        // 256 high and a keyRoom of 60 leave a bar of 196.
        const QRectF bar(image.right() + cBarGap, image.top() + keyRoom, cColourBarThickness, image.height() - keyRoom);
        PaintColourBar(painter, bar, scale, colours.colours);
    }
    const double below = image.bottom() + margins.bottom() + cPadding;
    PaintScaleCaption(painter,
                      QRectF(image.left(), below, image.width() + cBarGap + ColourBarWidth(metrics),
                             cCaptionLines * metrics.height()),
                      scale);
}

}  // namespace

TShownOutput ShownOutput(const TDemoCore& demo, TColourMap map)
{
    return {ShownImage(demo.Image2Bitmap(), demo.LastRun(), map), OutputColourBar(demo.LastRun(), map),
            PlotValues(demo.LastRun(), false), PlotValues(demo.LastRun(), true)};
}

QImage AnnotatedPicture(const TDemoCore& demo, const TShownOutput& output)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(cFontPixels);
    const QFontMetrics metrics(font);
    const QMargins margins = AxesMargins(metrics);
    const int side = std::max(demo.Image1Bitmap().Height(), demo.Image2Bitmap().Height());
    const int panelWidth = margins.left() + side + cBarGap + ColourBarWidth(metrics) + cPadding;
    // With a text height of 13 and a side of 256, the bottom margin is 38 and this gives 13 + 8 +
    // 256 + 38 + 8 + 39 = 362. The picture is then 29 + 362 + 8 = 399 high.
    const int panelHeight =
        metrics.height() + cPadding + side + margins.bottom() + cPadding + cCaptionLines * metrics.height();
    const int top = cPadding + metrics.height() + cPadding;

    QImage picture(cPadding + 2 * panelWidth + cPadding, top + panelHeight + cPadding, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRect(0, cPadding, picture.width(), metrics.height()), Qt::AlignCenter, demo.Caption());
    painter.setFont(font);
    const QImage input = demo.Image1Bitmap().Picture();
    const TColourBar inputColours{InputScale(demo.LastRun()), demo.Image1Bitmap().Palette()};
    PaintPanel(painter, QPoint(cPadding, top), {"Input Signal", input, inputColours, false, output.inputPlot}, demo.LastRun());
    PaintPanel(painter, QPoint(cPadding + panelWidth, top), {"Output Signal", output.image, output.colours, true, output.outputPlot},
               demo.LastRun());
    return picture;
}
