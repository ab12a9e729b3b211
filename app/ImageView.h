// An image control: shows a surface unscaled at its top-left corner. The
// rest of the control is not painted, so the window shows through.
#pragma once

#include <QWidget>

#include "core/GreySurface.h"

class TImageView : public QWidget {
public:
    TImageView(const TGreySurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TGreySurface& FSurface;
};
