#include "core/display/ColourPlanes.h"

#include <algorithm>

QImage ColourOfPlanes(const std::array<QImage, 3>& planes)
{
    std::vector<TByte2DArray> bytes(3);
    for (int c = 0; c < 3; ++c) {
        const QImage grey = planes[c].convertToFormat(QImage::Format_Grayscale8);
        bytes[c].resize(grey.height());
        for (int y = 0; y < grey.height(); ++y)
            bytes[c][y].assign(grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    }
    return ColourOfPlanes(bytes);
}

QImage ColourOfPlanes(const std::vector<TByte2DArray>& planes)
{
    const int height = static_cast<int>(planes[0].size());
    const int width = height == 0 ? 0 : static_cast<int>(planes[0][0].size());
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* out = picture.scanLine(y);
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < width; ++x) out[3 * x + c] = planes[c][y][x];
    }
    return picture;
}
