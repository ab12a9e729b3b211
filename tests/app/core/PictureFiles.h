// Pictures made for the tests, written in any format Qt writes.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

// A width x height RGB picture whose pixel (x, y) has the colour colour(x, y).
QImage ColourPicture(int width, int height, const std::function<QRgb(int x, int y)>& colour);

// Saves the picture in the format the name's suffix names; returns the path.
QString SavePicture(const QImage& picture, const QString& path);

// The grey level Qt's luminance gives the pixel (x, y) of the picture.
int GreyAt(const QImage& picture, int x, int y);
