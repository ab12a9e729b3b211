// TForm1's filter mode under the mouse: the tools painting on the spectrum
// view, and the tint and brush outline drawn over it.
#include <QAction>
#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "ImageView.h"
#include "LiveFilter.h"
#include "MaskTint.h"
#include "UnitMain_KEP.h"

// Passes the spectrum view's mouse to filter mode while a tool is chosen,
// and keeps a drag from panning the view.
class TFilterMouse : public QObject {
public:
    TFilterMouse(QObject* parent, std::function<bool()> active, std::function<void(const QMouseEvent&)> onMouse)
        : QObject(parent), FActive(std::move(active)), FOnMouse(std::move(onMouse))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!FActive() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
             type != QEvent::MouseButtonDblClick))
            return false;
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        FOnMouse(mouse);
        // A plain move goes on to the readout; the left button is the tool's.
        const bool left = mouse.button() == Qt::LeftButton || (mouse.buttons() & Qt::LeftButton);
        return left;
    }

private:
    std::function<bool()> FActive;
    std::function<void(const QMouseEvent&)> FOnMouse;
};

namespace {

double Radius(TFrequency k) { return std::hypot(k.kx, k.ky); }

}  // namespace

void TForm1::InstallFilterMouse()
{
    if (FFilterMouse) return;
    // Installed last, so that it sees the mouse before the profile's.
    FFilterMouse = new TFilterMouse(
        this, [this] { return InFilterMode(); }, [this](const QMouseEvent& event) { FilterMouse(event); });
    Image2->installEventFilter(FFilterMouse);
}

void TForm1::RemoveFilterMouse()
{
    delete FFilterMouse;  // an event filter that is deleted is removed
    FFilterMouse = nullptr;
}

void TForm1::FilterMouse(const QMouseEvent& event)
{
    FFilterHover = event.position().toPoint();
    Image2->update();  // the brush's outline follows
    if (FMask.IsEmpty() || FCore.LastRun.dimensions != 2) return;
    if (event.type() == QEvent::MouseMove && Image2->OnHover) Image2->OnHover(event.position().toPoint());
    const QPointF pixel = (event.position() - Image2->ImageRect().topLeft()) / Image2->Scale();
    const TFrequency at = FrequencyAtCentredPoint(pixel, FMask.Width(), FMask.Height());
    const bool brush = FFilterTool == TFilterTool::BrushRemove || FFilterTool == TFilterTool::BrushRestore;
    const auto paint = [this](bool restoring) { return restoring != FDragRestore ? TPaint::Restore : TPaint::Remove; };
    const auto shape = [&]() -> TMaskChange {
        const TPaint removeOrRestore = paint(false);
        const double size = EBrushSize->value();
        switch (FFilterTool) {
        case TFilterTool::SpotPair: return PaintSpotPair(FMask, at, size, removeOrRestore);
        case TFilterTool::LowPass: {
            // Keeps rho <= R, as the preset lowpass:R does.
            const double inf = std::numeric_limits<double>::infinity();
            return PaintRing(FMask, {std::nextafter(Radius(at), inf), inf}, removeOrRestore);
        }
        case TFilterTool::HighPass: return PaintRing(FMask, {0, Radius(at)}, removeOrRestore);
        case TFilterTool::Band: {
            const double a = Radius(FDragStart), b = Radius(at);
            return PaintRing(FMask, {std::min(a, b), std::max(a, b)}, removeOrRestore);
        }
        case TFilterTool::Wedge: {
            TWedge wedge;
            wedge.angleDegrees = std::atan2(at.ky, at.kx) * 180 / std::numbers::pi;
            wedge.halfWidth = std::max(0.5, size);
            wedge.innerRadius = Radius(FDragStart);
            return PaintWedge(FMask, wedge, removeOrRestore);
        }
        case TFilterTool::Rectangle: return PaintRectangle(FMask, FDragStart, at, removeOrRestore);
        default: return {};
        }
    };
    const bool pressed = event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton;
    if (pressed) FDragRestore = event.modifiers() & Qt::ShiftModifier;
    const TBrush brushShape{EBrushSize->value(), EBrushSoftness->value(),
                            paint(FFilterTool == TFilterTool::BrushRestore)};
    if (pressed) {
        FDragStart = FDragLast = at;
        FDragChange = brush ? PaintDab(FMask, at, brushShape) : shape();
        MaskChanged();
    } else if (event.type() == QEvent::MouseMove && FDragChange && (event.buttons() & Qt::LeftButton)) {
        const TFrequency from = std::exchange(FDragLast, at);
        if (brush) {
            const TMaskChange stroke = PaintStroke(FMask, from, at, brushShape);
            FDragChange = MergedChanges(*FDragChange, stroke);
            // Only the stroke's bins are tinted anew: a drag stays smooth on large spectra.
            UpdateMaskTint(FTint, FMask, stroke);
            Image2->update();
            FLive->Compute();
            return;
        }
        // The shape follows the mouse: the last one is taken back first.
        UndoChange(FMask, *FDragChange);
        FDragChange = shape();
        MaskChanged();
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton && FDragChange) {
        TMaskChange change = std::move(*FDragChange);
        FDragChange.reset();
        const QAction* tool = FilterToolActions->checkedAction();
        PushMaskEdit(tool ? tool->text().remove(QLatin1Char('&')) : QString(), std::move(change));
    }
}

void TForm1::PaintMaskTint(QPainter& painter)
{
    if (!InFilterMode() || FTint.isNull() || FTint.size() != Image2->Image().size()) return;
    if (ActShowMask->isChecked()) painter.drawImage(Image2->ImageRect(), FTint);
    // The brush's or spot's size where the mouse is.
    const bool sized = FFilterTool == TFilterTool::BrushRemove || FFilterTool == TFilterTool::BrushRestore ||
                       FFilterTool == TFilterTool::SpotPair || FFilterTool == TFilterTool::Wedge;
    if (sized && FFilterHover && Image2->underMouse()) {
        const double radius = std::max(0.5, EBrushSize->value()) * Image2->Scale();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(*FFilterHover), radius, radius);
    }
}
