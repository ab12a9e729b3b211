#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>

TImageView::TImageView(const TGreySurface& surface, QWidget* parent) : QWidget(parent), FSurface(surface)
{
    setMouseTracking(true);
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FSurface.Picture());
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (OnHover) OnHover(event->position().toPoint());
}

void TImageView::leaveEvent(QEvent*)
{
    if (OnLeave) OnLeave();
}
