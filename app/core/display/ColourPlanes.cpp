#include "core/display/ColourPlanes.h"

#include <functional>

namespace {

// The picture whose channel c of row y is rows(c, y)'s bytes.
QImage Composed(int width, int height, const std::function<const uchar*(int c, int y)>& rows)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* out = picture.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const uchar* in = rows(c, y);
            for (int x = 0; x < width; ++x) out[3 * x + c] = in[x];
        }
    }
    return picture;
}

}  // namespace

QImage ColourOfPlanes(const std::array<QImage, 3>& planes)
{
    // Indexed8 in a grey palette holds its grey levels as its bytes already.
    std::array<QImage, 3> grey;
    for (int c = 0; c < 3; ++c)
        grey[c] = planes[c].format() == QImage::Format_Grayscale8 || planes[c].format() == QImage::Format_Indexed8
                      ? planes[c]
                      : planes[c].convertToFormat(QImage::Format_Grayscale8);
    return Composed(grey[0].width(), grey[0].height(), [&](int c, int y) { return grey[c].constScanLine(y); });
}

QImage ColourOfPlanes(const std::vector<TByte2DArray>& planes)
{
    const int height = static_cast<int>(planes[0].size());
    const int width = height == 0 ? 0 : static_cast<int>(planes[0][0].size());
    return Composed(width, height, [&](int c, int y) { return planes[c][y].data(); });
}
