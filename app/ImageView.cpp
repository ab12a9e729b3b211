#include "ImageView.h"

#include <QPainter>

TImageView::TImageView(const TGreySurface& surface, QWidget* parent) : QWidget(parent), FSurface(surface) {}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FSurface.Picture());
}
