// Filter mode under the mouse: the tools painting on the spectrum view, and
// the tint and the brush's outline drawn over it.
#include <QAction>
#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "core/run/DemoCore.h"
#include "filter/FilterMode.h"
#include "filter/FilterTools.h"
#include "filter/LiveFilter.h"
#include "filter/MaskTint.h"
#include "prompts/Prompts.h"
#include "views/ImageView.h"

bool TFilterMode::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != FSpectrum) return false;
    if (type == QEvent::Leave && FHover) {
        // The brush's or spot's outline goes with the mouse.
        FHover.reset();
        FSpectrum->update();
    }
    if (!InFilterMode() || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                            type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    FPrompts->Guarded([&] { Mouse(mouse); });
    // A plain move goes on to the readout; the left button is the tool's,
    // so a drag paints instead of panning the view.
    return mouse.button() == Qt::LeftButton || (mouse.buttons() & Qt::LeftButton);
}

void TFilterMode::Mouse(const QMouseEvent& event)
{
    FHover = event.position().toPoint();
    FSpectrum->update();  // the brush's outline follows
    if (FMask.IsEmpty() || FCore.LastRun().dimensions == 0) return;
    if (event.type() == QEvent::MouseMove) FSpectrum->ReportHover(event.position().toPoint());
    const QPointF pixel = FSpectrum->ImagePoint(event.position());
    const TFrequency at = FrequencyAtCentredPoint(pixel, FMask.Width(), FMask.Height());
    const TFilterToolEntry& tool = FilterToolEntry(FTool);
    const auto paint = [this](bool restoring) { return restoring != FDragRestore ? TPaint::Restore : TPaint::Remove; };
    const auto shape = [&] { return tool.shape(FMask, {FDragStart, at, EBrushSize->value()}, paint(false)); };
    const bool pressed = event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton;
    if (pressed) FDragRestore = event.modifiers() & Qt::ShiftModifier;
    const TBrush brush{EBrushSize->value(), EBrushSoftness->value(), paint(FTool == TFilterTool::BrushRestore)};
    if (pressed) {
        FDragStart = FDragLast = at;
        FDragChange = tool.brush ? PaintDab(FMask, at, brush) : shape();
        MaskChanged();
    } else if (event.type() == QEvent::MouseMove && FDragChange && (event.buttons() & Qt::LeftButton)) {
        const TFrequency from = std::exchange(FDragLast, at);
        if (tool.brush) {
            const TMaskChange stroke = PaintStroke(FMask, from, at, brush);
            FDragChange = MergedChanges(*FDragChange, stroke);
            // Only the stroke's bins are tinted anew: a drag stays smooth on large spectra.
            UpdateMaskTint(FTint, FMask, stroke);
            FSpectrum->update();
            FLive->Compute();
            return;
        }
        // The shape follows the mouse: the last one is taken back first.
        // Only the bins of the two are tinted anew, or the whole tint when
        // they are many; then the last one's storage holds the next shape,
        // so that a ring over millions of bins follows the mouse.
        TMaskChange last = std::move(*FDragChange);
        UndoChange(FMask, last);
        const bool wholeTint = TintsWhole(FMask, last);
        if (wholeTint) RecycleChange(std::move(last));
        FDragChange = shape();
        if (wholeTint)
            RepaintMaskTint(FTint, FMask);
        else
            UpdateMaskTint(FTint, FMask, last, *FDragChange);
        FSpectrum->update();
        FLive->Compute();
    } else if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton && FDragChange) {
        TMaskChange change = std::move(*FDragChange);
        FDragChange.reset();
        const QAction* checked = FToolActions->checkedAction();
        PushMaskEdit(checked ? checked->text().remove(QLatin1Char('&')) : QString(), std::move(change));
    }
}

void TFilterMode::PaintTint(QPainter& painter)
{
    // A 1-D mask's tint is one row, drawn over the plot's whole height.
    const QSize shown = FSpectrum->Image().size();
    if (!InFilterMode() || FTint.isNull() || FTint.width() != shown.width() ||
        (FTint.height() != shown.height() && FTint.height() != 1))
        return;
    if (ActShowMask->isChecked()) painter.drawImage(FSpectrum->ImageRect(), FTint);
    // Peaks found: each member of a pair ringed, red while removed.
    const QRectF image = FSpectrum->ImageRect();
    const double scale = FSpectrum->Scale();
    const QSizeF pixel = FSpectrum->PixelSize();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const TSpectrumMark& mark : FMarks)
        for (const double sign : {1.0, -1.0}) {
            QPointF at = CentredPointOfFrequency({sign * mark.at.kx, sign * mark.at.ky}, FMask.Width(), FMask.Height());
            if (FMask.Height() == 1) at.setY(shown.height() / 2.0);  // a plot's middle
            painter.setPen(QPen(mark.removed ? QColor(255, 60, 60) : QColor(255, 255, 255, 200), 1.5,
                                mark.removed ? Qt::SolidLine : Qt::DashLine));
            painter.drawEllipse(image.topLeft() + QPointF(at.x() * pixel.width(), at.y() * pixel.height()),
                                std::max(6.0, 3 * scale), std::max(6.0, 3 * scale));
        }
    painter.restore();
    // The brush's or spot's size where the mouse is.
    if (FilterToolEntry(FTool).sized && FHover && FSpectrum->underMouse()) {
        const double bins = std::max(0.5, EBrushSize->value());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        if (FMask.Height() == 1) {
            // A signal's bins are columns: the brush takes those within its radius, top to bottom.
            const double across = bins * pixel.width();
            painter.drawRect(QRectF(FHover->x() - across, image.top(), 2 * across, image.height()));
        } else {
            painter.drawEllipse(QPointF(*FHover), bins * pixel.width(), bins * pixel.height());
        }
    }
}
