/*
 * Builds pictures pixel by pixel from a colour function, saves them, and reads back grey levels.
 */
#include "PictureFiles.h"

QImage ColourPicture(int width, int height, const std::function<QRgb(int x, int y)>& colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, colour(x, y));
    return picture;
}

QString SavePicture(const QImage& picture, const QString& path)
{
    // qFatal ends the whole test program, so a returned path was written.
    if (!picture.save(path)) qFatal("cannot write %s", qPrintable(path));
    return path;
}

int GreyAt(const QImage& picture, int x, int y)
{
    return qGray(picture.pixel(x, y));
}
