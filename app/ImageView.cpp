/*
 * Paints a surface, or the picture set in its place, and passes mouse moves, leaving and tool tip
 * requests to callbacks. An unset callback is skipped. The surface is held by reference, so it
 * must outlive the control.
 */
#include "ImageView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TImageView::TImageView(const TGreySurface& surface, QWidget* parent) : QWidget(parent), FSurface(surface)
{
    // Without tracking, Qt reports moves only while a button is held, and OnHover would miss plain
    // hovering.
    setMouseTracking(true);
}

bool TImageView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt ? ToolTipAt(help->pos()) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Tied to the one pixel: moving on hides it, as the value changes.
    QToolTip::showText(help->globalPos(), text, this, QRect(help->pos(), QSize(1, 1)));
    return true;
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FPicture.isNull() ? FSurface.Picture() : FPicture);
}

void TImageView::SetPicture(const QImage& picture)
{
    FPicture = picture;
    update();
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnHover) OnHover(event->position().toPoint());
}

void TImageView::leaveEvent(QEvent*)
{
    if (OnLeave) OnLeave();
}
