// An image control: shows a surface unscaled at its top-left corner. The
// rest of the control is not painted, so the window shows through.
#pragma once

#include <QWidget>
#include <functional>

#include "core/GreySurface.h"

class TImageView : public QWidget {
public:
    TImageView(const TGreySurface& surface, QWidget* parent);

    // Told where the mouse is over the control, and when it leaves.
    std::function<void(QPoint)> OnHover;
    std::function<void()> OnLeave;
    // The tool tip for the pixel at a point; none when empty or unset.
    std::function<QString(QPoint)> ToolTipAt;

    // Shows this picture (the surface in a colour map) instead of the
    // surface, until given a null one.
    void SetPicture(const QImage& picture);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const TGreySurface& FSurface;
    QImage FPicture;
};
