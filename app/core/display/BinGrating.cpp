/*
 * Turns one bin of a 2-D forward spectrum into the cosine wave it stands for, and that wave into
 * pictures. GratingOfBin derives the wave's parameters, GratingValues samples them once per pixel,
 * and both picture functions divide those samples by the grating's amplitude to get back to -1..1.
 * The values must therefore come from the same grating that is passed with them.
 */
#include "core/display/BinGrating.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/display/Readout.h"

std::optional<TBinGrating> GratingOfBin(const TRunRecord& record, int row, int column)
{
    if (record.dimensions != 2 || record.inverse || record.result.empty()) return std::nullopt;
    const int n = static_cast<int>(record.result.size());
    if (row < 0 || column < 0 || row >= n || column >= n) return std::nullopt;
    const QPoint k = FrequenciesAt(row, column, n, record.reordered);
    TBinGrating g;
    g.kx = k.x();
    g.ky = k.y();
    // A frequency is its own negative modulo n at 0 and, for even n, at n/2: with n = 8, 4 and -4
    // name one bin.
    const auto own = [n](int f) { return f == 0 || (n % 2 == 0 && std::abs(f) == n / 2); };
    g.ownMirror = own(g.kx) && own(g.ky);
    const TComplex& z = record.result[row][column];
    // With n = 8 and |X| = 320 this gives 2 * 320 / 64 = 10, or 5 for a bin that is its own
    // mirror.
    g.amplitude = (g.ownMirror ? 1.0 : 2.0) * std::hypot(z.Re, z.Im) / (double(n) * n);
    g.phase = std::atan2(z.Im, z.Re);
    const double cycles = std::hypot(g.kx, g.ky);
    g.periodPixels = cycles > 0 ? n / cycles : INFINITY;
    g.angleDegrees = std::atan2(g.ky, g.kx) * 180 / std::numbers::pi;
    return g;
}

std::vector<double> GratingValues(const TBinGrating& g, int n)
{
    std::vector<double> values(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            values[static_cast<std::size_t>(y) * n + x] =
                g.amplitude * std::cos(2 * std::numbers::pi * (double(g.kx) * x + double(g.ky) * y) / n + g.phase);
    return values;
}

QImage GratingPicture(const std::vector<double>& values, const TBinGrating& g, int n)
{
    QImage picture(n, n, QImage::Format_Grayscale8);
    for (int y = 0; y < n; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < n; ++x) {
            // A zero amplitude would make this 0 / 0, so such a grating becomes flat mid-grey.
            const double t = g.amplitude > 0 ? values[static_cast<std::size_t>(y) * n + x] / g.amplitude : 0;
            line[x] = static_cast<uchar>(std::lround(127.5 + 127.5 * std::clamp(t, -1.0, 1.0)));
        }
    }
    return picture;
}

QImage GratingOverPicture(const QImage& picture, const std::vector<double>& values, const TBinGrating& g)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int n = grey.width();
    QImage over(n, grey.height(), QImage::Format_RGB32);
    // As strong as the grating is against 64 grey levels, at least a fifth, at most all.
    const double strength = std::clamp(g.amplitude / 64, 0.2, 1.0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(over.scanLine(y));
        for (int x = 0; x < n; ++x) {
            const double t = g.amplitude > 0 ? values[static_cast<std::size_t>(y) * n + x] / g.amplitude : 0;
            // The tint's share grows with |t|, so the picture is unchanged where the wave crosses
            // 0. At amplitude 32 a crest over grey 100 gets half of each: red is 50 + 127.5,
            // rounded to 178.
            const double a = strength * std::abs(t);
            const QRgb tint = t > 0 ? qRgb(255, 40, 40) : qRgb(40, 90, 255);
            out[x] = qRgb(static_cast<int>(std::lround((1 - a) * in[x] + a * qRed(tint))),
                          static_cast<int>(std::lround((1 - a) * in[x] + a * qGreen(tint))),
                          static_cast<int>(std::lround((1 - a) * in[x] + a * qBlue(tint))));
        }
    }
    return over;
}
