/*
 * Keeps an input and an output image view in step and describes what they show: a zoom or pan in
 * one is copied to the other, the mouse position becomes readout text, and axes, colour bars and
 * 1-D plots are painted with the pictures. The zoom actions drive the input view, whose
 * zoomChanged signal carries the result to the output. ShowAxes installs paint callbacks that read
 * the core's last run at each paint, so it has to run again when the pictures or the room around
 * them change; ShowOutput and SetAreaGrowth do that themselves.
 */
#include "views/LinkedViews.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "core/display/AxesPainting.h"
#include "core/display/PlotLine.h"
#include "core/display/PeakReading.h"
#include "core/display/Readout.h"
#include "core/run/DemoCore.h"
#include "filter/FilterMode.h"
#include "panels/ObjectNames.h"
#include "views/ImageView.h"

namespace {

constexpr int cBarGap = 10;
// Used both for the bottom margin and for the caption's rectangle in PaintAxes, so that the
// caption gets the room reserved for it.
constexpr int cCaptionLines = 2;

// The part of a plot shown, in bins across and rows down, from the image
// pixels shown (VisibleDataRect) and the bins per column.
QRectF PlotRegion(const QRectF& pixels, double binsPerColumn)
{
    // Only the horizontal part is converted. With 0.5 bins per column, columns 100 to 300 become
    // bins 50 to 150, while the rows stay plot rows.
    return {pixels.left() * binsPerColumn, pixels.top(), pixels.width() * binsPerColumn, pixels.height()};
}

}  // namespace

// The axes' own right margin is replaced by the colour bar's room, but the bottom one is added to,
// as the caption goes below the axis labels. With a font 16 pixels high the bottom grows by 32.
QMargins TLinkedViews::AnnotationMargins(const QFontMetrics& metrics)
{
    QMargins margins = AxesMargins(metrics);
    margins.setRight(cBarGap + ColourBarWidth(metrics));
    margins.setBottom(margins.bottom() + cCaptionLines * metrics.height());
    return margins;
}

TLinkedViews::TLinkedViews(QWidget* window, TImageView* input, TImageView* output, const TDemoCore& core,
                           const TFilterMode& filter)
    : QObject(window), FWindow(window), FInput(input), FOutput(output), FCore(core), FFilter(filter)
{
    ActZoomFit = new QAction(tr("&Fit"), window);
    ActZoom100 = new QAction(tr("&1:1"), window);
    ActZoomIn = new QAction(tr("Zoom &in"), window);
    ActZoomOut = new QAction(tr("Zoom &out"), window);
    ActZoomFit->setShortcut(Qt::CTRL | Qt::Key_0);
    ActZoom100->setShortcut(Qt::CTRL | Qt::Key_1);
    ActZoomIn->setShortcuts({Qt::CTRL | Qt::Key_Equal, QKeySequence::ZoomIn});
    ActZoomOut->setShortcuts(QKeySequence::ZoomOut);
    ActSmoothFit = new QAction(tr("&Smooth fit (pixels interpolated)"), window);
    ActSmoothFit->setToolTip(tr("Fit fills the view, magnifying by any factor; otherwise by whole factors only, "
                                "so that every pixel is a square of one size"));
    for (QAction* action : {ActZoomFit, ActZoom100, ActSmoothFit}) action->setCheckable(true);
    SetObjectNames({{ActZoomFit, "ActZoomFit"}, {ActZoom100, "ActZoom100"}, {ActZoomIn, "ActZoomIn"},
                    {ActZoomOut, "ActZoomOut"}, {ActSmoothFit, "ActSmoothFit"}});
    // Toggled, not triggered: a remembered choice is put back by setChecked.
    connect(ActSmoothFit, &QAction::toggled, this, [this](bool smooth) {
        // TViewZoom does not hold this setting, so LinkZoom cannot carry it over; both views are
        // set here, or they would fit by different rules.
        FInput->SetSmoothFit(smooth);
        FOutput->SetSmoothFit(smooth);
        emit zoomChanged();
    });
    // From the keys and the menu, the input zooms about its centre and the output follows.
    connect(ActZoomFit, &QAction::triggered, this, [this] {
        // Set before the zoom, because the zoom's signal leads to UpdateZoomActions, which reads
        // this flag while no picture is drawn. The flag is the mode for later pictures, and
        // zooming by wheel leaves it alone.
        FOneToOne = false;
        FInput->ZoomFit();
    });
    connect(ActZoom100, &QAction::triggered, this, [this] {
        FOneToOne = true;
        FInput->ZoomActual();
    });
    connect(ActZoomIn, &QAction::triggered, this, [this] { FInput->ZoomIn(); });
    connect(ActZoomOut, &QAction::triggered, this, [this] { FInput->ZoomOut(); });
    for (TImageView* view : {FInput, FOutput}) {
        connect(view, &TImageView::zoomChanged, this, [this, view] { LinkZoom(view); });
        // The readout names the value of the image pixel under the mouse, at any zoom.
        connect(view, &TImageView::hovered, this, [this, view](QPoint at) {
            // The control's point is kept, not the image pixel: Readout looks the pixel up when
            // asked, so the text stays right after a zoom under a resting mouse.
            FHoverImage = view;
            FHoverPoint = at;
            emit hoverChanged();
        });
        connect(view, &TImageView::left, this, [this] {
            FHoverImage = nullptr;
            emit hoverChanged();
        });
    }
    ActCopyOutput = new QAction(tr("&Copy output image"), window);
    ActCopyOutput->setShortcuts(QKeySequence::Copy);
    ActCopyInput = new QAction(tr("Copy &input image"), window);
    SetObjectNames({{ActCopyOutput, "ActCopyOutput"}, {ActCopyInput, "ActCopyInput"}});
    connect(ActCopyOutput, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(OutputPicture()); });
    connect(ActCopyInput, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(FInput->Image()); });
    // Where the readout rounds, the tool tip over the pixel has every digit.
    FOutput->ToolTipAt = [this](QPoint at) {
        const auto data = FOutput->DataPoint(at);
        const QString exact = FCore.Image2Drawn() && data
                                  ? OutputExactValue(FCore.LastRun(), FCore.OutputImage(), data->x(), data->y())
                                  : QString();
        // An empty text means no tool tip, so the Parseval line is only ever added to an exact
        // value.
        if (exact.isEmpty()) return exact;
        const QString parseval = ParsevalCheck(FCore.LastRun());
        return tr("Exact: ") + exact + (parseval.isEmpty() ? QString() : QStringLiteral("\n") + parseval);
    };
}

QList<QAction*> TLinkedViews::ZoomActions() const
{
    return {ActZoomFit, ActZoom100, ActZoomIn, ActZoomOut, ActSmoothFit};
}

QList<QAction*> TLinkedViews::CopyActions() const
{
    return {ActCopyOutput, ActCopyInput};
}

// To be called after the saved check marks are put back: setChecked does not emit triggered, so
// the handlers that set FOneToOne have not run.
void TLinkedViews::ZoomRestored()
{
    FOneToOne = ActZoom100->isChecked();
}

// SetZoom emits no zoomChanged, so the copy does not bounce back. The zoom is relative to the
// image: a shown width of 512 is scale 2 for an image 256 wide and scale 4 for one 128 wide.
void TLinkedViews::LinkZoom(TImageView* from)
{
    (from == FInput ? FOutput : FInput)->SetZoom(from->Zoom());
    UpdateZoomActions();
    emit zoomChanged();
}

// Brings the actions in line with the pictures and the zoom. Reading the input's zoom is enough,
// as the output follows it, and setting the marks here triggers no zoom.
void TLinkedViews::UpdateZoomActions()
{
    // Smooth fit is a choice for later pictures too: always at hand.
    for (QAction* action : ZoomActions())
        action->setEnabled(action == ActSmoothFit || FCore.Image1Drawn() || FCore.Image2Drawn());
    ActCopyInput->setEnabled(FCore.Image1Drawn());
    ActCopyOutput->setEnabled(FCore.Image2Drawn());
    if (!FCore.Image1Drawn() && !FCore.Image2Drawn()) {
        // Nothing shown yet: the mode a new picture will get.
        ActZoomFit->setChecked(!FOneToOne);
        ActZoom100->setChecked(FOneToOne);
        return;
    }
    const TViewZoom zoom = FInput->Zoom();
    ActZoomFit->setChecked(zoom.fit);
    // At most one of the two marks is set: a 256 x 256 image fitted into 257 x 257 has scale 1
    // too, but counts as fitted.
    ActZoom100->setChecked(!zoom.fit && FInput->Scale() == 1);
}

// `before` is the size of the input's image before the new one was set. A change of size puts the
// view back to fit, so 1:1 has to be applied again; with the same size the user's zoom stays.
void TLinkedViews::InputShown(QSize before)
{
    if (FOneToOne && FInput->Image().size() != before) FInput->ZoomActual();
}

// The order matters: the colour map is stored first because the colour bar and the readout use it,
// and the image is set before ShowAxes, which tells a plot by the size of the view's image.
void TLinkedViews::ShowOutput(TColourMap map)
{
    FColourMap = map;
    FOutput->SetImage(ShownImage(FCore.OutputImage(), FCore.LastRun(), map));
    ShowAxes();
}

// Made from the core's output with the last colour map, so a copy does not depend on the zoom or
// the margins.
QImage TLinkedViews::OutputPicture() const
{
    return ShownImage(FCore.OutputImage(), FCore.LastRun(), FColourMap);
}

void TLinkedViews::SetAreaGrowth(int growth)
{
    FAreaGrowth = growth;
    ShowAxes();
}

// Empty when the mouse is over neither view or outside the image. Over the input, a text from the
// filter takes precedence over the plain reading.
QString TLinkedViews::Readout() const
{
    // Blank images have nothing to read out.
    QString text;
    const auto data = FHoverImage ? FHoverImage->DataPoint(FHoverPoint) : std::nullopt;
    if (data && FHoverImage == FInput && !FFilter.Readout(*data).isEmpty())
        text = FFilter.Readout(*data);
    else if (data && FHoverImage == FInput && FCore.Image1Drawn())
        // An input a failed run drew is read as the grey levels it shows.
        text = InputReadout(FCore.InputShowsLastRun() ? FCore.LastRun() : TRunRecord{}, FCore.InputImage(), data->x(),
                            data->y());
    else if (data && FHoverImage == FOutput && FCore.Image2Drawn()) {
        text = OutputReadout(FCore.LastRun(), FCore.OutputImage(), data->x(), data->y());
        const QString colours = ColourMapReading(FCore.LastRun(), FColourMap);
        if (!text.isEmpty() && !colours.isEmpty()) text += QStringLiteral("; ") + colours;
    }
    return text;
}

// Decides for each view whether it is drawn as a plot and whether it gets axes. Only the axes need
// room: with margins of 40 and 90, a growth of 129 gives none and 130 does, while a plot is drawn
// as one either way.
void TLinkedViews::ShowAxes()
{
    const QMargins margins = AnnotationMargins(QFontMetrics(FWindow->font()));
    const bool room = FAreaGrowth >= margins.left() + margins.right();
    for (TImageView* view : {FInput, FOutput}) {
        // After a failed run Image1 may no longer show the record's input.
        const bool drawn = view == FInput ? FCore.Image1Drawn() && FCore.InputShowsLastRun() : FCore.Image2Drawn();
        const bool shown = room && drawn && FCore.LastRun().dimensions != 0;
        if (drawn && ShowsPlot(view))
            view->SetPlotPainter([this, view](QPainter& painter) { PaintPlot(view, painter); });
        else
            view->SetPlotPainter(nullptr);
        view->SetMargins(shown ? margins : QMargins());
        if (shown)
            view->PaintOverlay = [this, view](QPainter& painter) { PaintAxes(view, painter); };
        else
            view->PaintOverlay = nullptr;
        // PaintOverlay is a plain member, so assigning it does not repaint the view.
        view->update();
    }
}

bool TLinkedViews::ShowsPlot(const TImageView* view) const
{
    // A 1-D run's plot has a column per sample; the pulse's 256 x 256 surface is one too.
    const TRunRecord& record = FCore.LastRun();
    // The test for an empty result also guards the access to its first row below.
    if (record.dimensions != 1 || record.result.empty()) return false;
    const QImage& image = view->Image();
    return image.height() == cPlotRows && image.width() == static_cast<int>(record.result[0].size());
}

// Draws in place of the image's pixels, with the painter clipped to the shown part. The grid is
// worked out for the visible region, but the line is laid over the whole ImageRect and cut by the
// clip. Its width follows the scale within limits: 1.5 at scale 1, 1.8 at 1.8 and 2 at 4.
void TLinkedViews::PaintPlot(TImageView* view, QPainter& painter)
{
    const TRunRecord& record = FCore.LastRun();
    const bool output = view == FOutput;
    const QRectF shown = view->VisibleImageRect();
    painter.fillRect(shown, Qt::black);
    const TBinAxis x = output ? OutputAxisX(record) : InputAxisX(record);
    // The same scale as PaintAxes uses, so that the line agrees with the labels beside it.
    const TValueScale scale = ColourBarOf(view).scale;
    const QRectF region = PlotRegion(view->VisibleDataRect(), static_cast<double>(x.bins) / view->Image().width());
    painter.setPen(QColor(70, 70, 70));
    PaintPlotGrid(painter, shown, PlotTicks(QFontMetrics(FWindow->font()), shown, x, scale, region, cPlotRows));
    // Thicker when magnified, so that the line keeps up with the labels.
    painter.setPen(QPen(Qt::white, std::clamp(view->Scale(), 1.5, 2.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    PaintPlotLine(painter, view->ImageRect(), LeftPlotValues(record, output), scale);
}

// The output's values are returned as they are. For the input, filtered values replace them or are
// subtracted: 5 with a filtered 3 gives 2 as the difference. If the filter's values differ in
// number from the signal's, the input is shown unchanged.
std::vector<double> TLinkedViews::LeftPlotValues(const TRunRecord& record, bool output) const
{
    std::vector<double> values = PlotValues(record, output);
    // In filter mode the left plot may show what the filter made or removed.
    const TLeftView left = output ? TLeftView::Input : FFilter.ShownLeftView();
    const std::span<const double> filtered = FFilter.FilteredValues();
    if (left == TLeftView::Input || filtered.size() != values.size()) return values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = left == TLeftView::Filtered ? filtered[i] : values[i] - filtered[i];
    return values;
}

TColourBar TLinkedViews::ColourBarOf(const TImageView* view) const
{
    const TRunRecord& record = FCore.LastRun();
    if (view == FOutput) return OutputColourBar(record, FColourMap);
    if (FFilter.ShownLeftView() == TLeftView::Difference) {
        if (record.dimensions != 1) return {DifferenceScale(), FCore.Image1Bitmap().Palette()};
        // A signal's removed values, plotted about zero on the input's span.
        const TValueScale input = InputScale(record);
        // Two values within the input's range differ by at most its span, so an input from 0 to
        // 255 gets a scale from -255 to 255.
        const double span = input.max - input.min;
        return {{QStringLiteral("removed (input - filtered)"), -span, span}, FCore.Image1Bitmap().Palette()};
    }
    return {InputScale(record), FCore.Image1Bitmap().Palette()};
}

void TLinkedViews::PaintAxes(TImageView* view, QPainter& painter)
{
    const TRunRecord& record = FCore.LastRun();
    const QImage& shown = view->Image();
    // Also keeps the divisions by the image's width and height below from dividing by zero.
    if (record.dimensions == 0 || record.result.empty() || shown.isNull()) return;
    const bool output = view == FOutput;
    const QFontMetrics metrics(FWindow->font());
    painter.setFont(FWindow->font());
    painter.setPen(Qt::white);  // on the window's teal
    const QRectF image = view->VisibleImageRect();
    // The view's pixels are the record's bins, scaled to what is shown.
    const QRectF pixels = view->VisibleDataRect();
    const TBinAxis x = output ? OutputAxisX(record) : InputAxisX(record);
    // Turns image pixels into bins: 64 bins over 256 columns give 0.25, so a region starting at
    // column 100 starts at bin 25.
    const double perPixelX = static_cast<double>(x.bins) / shown.width();
    const TColourBar bar = ColourBarOf(view);
    if (record.dimensions == 1) {
        PaintPlotAxes(painter, image, x, bar.scale, PlotRegion(pixels, perPixelX), shown.height());
    } else {
        const TBinAxis y = output ? OutputAxisY(record) : InputAxisY(record);
        const double perPixelY = static_cast<double>(y.bins) / shown.height();
        PaintImageAxes(painter, image, x, y,
                       QRectF(pixels.left() * perPixelX, pixels.top() * perPixelY, pixels.width() * perPixelX,
                              pixels.height() * perPixelY));
        // Complex colouring: the hue's key above a shorter bar of brightness.
        const double keyRoom = bar.hueKey ? cHueKeySide + metrics.height() : 0;
        // The key and the bar are placed from the visible image's edge, not the control's, so they
        // stay beside a picture that does not fill its area.
        if (bar.hueKey) PaintHueKey(painter, QPointF(image.right() + cBarGap, image.top()));
        PaintColourBar(painter,
                       QRectF(image.right() + cBarGap, image.top() + keyRoom, cColourBarThickness, image.height() - keyRoom),
                       bar.scale, bar.colours);
    }
    // The caption starts where the axes' bottom margin ends, which is how AnnotationMargins
    // divides the space below the image.
    const double below = image.bottom() + AxesMargins(metrics).bottom();
    PaintScaleCaption(painter, QRectF(image.left(), below, view->width() - image.left(), cCaptionLines * metrics.height()),
                      bar.scale);
}
