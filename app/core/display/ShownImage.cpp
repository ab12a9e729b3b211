/*
 * Colours a run's display and describes those colours, as a bar and in words. ShownImage,
 * OutputColourBar and ColourMapReading all ask Colourable first, so picture, bar and text fall
 * back to grey together. Diverging, complex and phase-cyclic colours are computed from the complex
 * values in record.result; the other maps look up the display's bytes in a table. LargestMagnitude
 * and SmallestModulus serve both picture and bar, which keeps a colour and its label on the same
 * scale.
 */
#include "core/display/ShownImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/display/DisplayMapping.h"
#include "core/display/NearestScale.h"

namespace {

bool Colourable(const TRunRecord& record, TColourMap map)
{
    return map != TColourMap::Grey && record.dimensions == 2 && !record.result.empty();
}

// The largest magnitude of the quantity: the diverging map's range is
// -that .. +that. The phase's range is the whole circle.
double LargestMagnitude(const TRunRecord& record)
{
    if (record.kind == okPhase) return std::numbers::pi;
    const TValueMapping mapping = ValueMappingOf(record);
    // Saves the scan: log1p is increasing, so the largest modulus also gives the largest
    // logarithm. This holds only while the normaliser changes nothing, and not for decibels, which
    // can be negative and so largest in magnitude at a small modulus.
    if (record.kind == okModule && mapping.normaliser.IsIdentity() && record.mapping != TDisplayMapping::Decibel)
        return IsLogMapped(record.kind, record.mapping) ? std::log1p(record.largestModulus) : record.largestModulus;
    double largest = 0;
    for (std::size_t r = 0; r < record.result.size(); ++r)
        for (std::size_t c = 0; c < record.result[r].size(); ++c)
            largest = std::max(largest, std::abs(ShownValue(mapping, record.result[r][c], static_cast<int>(r),
                                                            static_cast<int>(c))));
    return largest;
}

double SmallestModulus(const TRunRecord& record)
{
    // Comparing squares leaves a single square root for the end. Starting from the largest modulus
    // gives an upper bound: with moduli 5 and 1 the search goes from 25 to 1.
    double smallestSquare = record.largestModulus * record.largestModulus;
    for (const TComplexArray& row : record.result)
        for (const TComplex& z : row) smallestSquare = std::min(smallestSquare, z.Re * z.Re + z.Im * z.Im);
    return std::sqrt(smallestSquare);
}

}  // namespace

QImage ShownImage(const TGreySurface& surface, const TRunRecord& record, TColourMap map)
{
    return ShownImage(surface.Picture(), record, map);
}

QImage ShownImage(const QImage& display, const TRunRecord& record, TColourMap map)
{
    if (!Colourable(record, map)) return display;
    const TColorTable table = ColourTable(map);
    const double largest = map == TColourMap::Diverging ? LargestMagnitude(record) : 0;
    const double logLargest = std::log1p(record.largestModulus);
    const double logSmallest = map == TColourMap::Complex ? std::log1p(SmallestModulus(record)) : 0;
    // Only a picture of the phase hides it; a modulus is shown as it is.
    const bool showsPhase = record.kind == okPhase || map == TColourMap::Complex;
    const int n = static_cast<int>(record.result.size());
    const TValueMapping mapping = ValueMappingOf(record);
    // A new QImage's pixels are uninitialised, so every path through the inner loop has to write
    // line[x].
    QImage shown(display.width(), display.height(), QImage::Format_RGB32);
    for (int y = 0; y < display.height(); ++y) {
        const uchar* bytes = display.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        // Leads a display pixel back to the value it shows, so the display need not be n pixels
        // wide or high. The result is taken as square: n, its row count, serves for the columns
        // too.
        const int r = NearestSource(y, display.height(), n);
        const TComplexArray& row = record.result[r];
        for (int x = 0; x < display.width(); ++x) {
            const int c = NearestSource(x, display.width(), n);
            const TComplex& z = row[c];
            // Tested before the map is chosen, so a hidden phase gets the same colour under
            // Viridis as under Cyclic.
            if (showsPhase && PhaseHidden(record, z)) {
                line[x] = cNoDataColour;
                continue;
            }
            switch (map) {
            case TColourMap::Diverging:
                // Brings the value into -1 .. 1: with a largest of 4, -1 becomes -0.25. A record
                // of zeros has a largest of 0 and takes the centre colour instead of dividing 0 by
                // 0.
                line[x] = DivergingColour(largest > 0 ? ShownValue(mapping, z, r, c) / largest : 0.0);
                break;
            case TColourMap::Complex: line[x] = ComplexColour(z, logLargest, logSmallest); break;
            case TColourMap::Cyclic:
                // A phase by its angle, so that -pi and pi (rounding noise
                // on a real value) look alike whatever range the bytes span.
                line[x] = record.kind == okPhase ? CyclicColour(ShownValue(mapping, z, r, c)) : table[bytes[x]];
                break;
            default: line[x] = table[bytes[x]]; break;
            }
        }
    }
    return shown;
}

TColourBar OutputColourBar(const TRunRecord& record, TColourMap map)
{
    // Begins as the grey bar over the display range; each case replaces only what its map changes.
    // Complex keeps the grey table, because its bar shows brightness.
    TColourBar bar{OutputScale(record), ColourTable(TColourMap::Grey)};
    if (!Colourable(record, map)) return bar;
    switch (map) {
    case TColourMap::Diverging: {
        const double largest = LargestMagnitude(record);
        bar.scale.min = -largest;
        bar.scale.max = largest;
        bar.colours = ColourTable(map);
        break;
    }
    case TColourMap::Cyclic:
        // Other kinds are coloured from their bytes, so their bar keeps the display range.
        if (record.kind == okPhase) {
            bar.scale.min = -std::numbers::pi;
            bar.scale.max = std::numbers::pi;
        }
        bar.colours = ColourTable(map);
        break;
    case TColourMap::Complex:
        bar.hueKey = true;
        bar.scale.quantity = QStringLiteral("brightness: log(1 + modulus); hue: phase");
        // The bar now measures brightness, even for a phase record; left set, the flag would have
        // an end close to pi labelled π.
        bar.scale.angle = false;
        bar.scale.min = std::log1p(SmallestModulus(record));
        bar.scale.max = std::log1p(record.largestModulus);
        break;
    default: bar.colours = ColourTable(map); break;
    }
    return bar;
}

QString ColourMapReading(const TRunRecord& record, TColourMap map)
{
    if (!Colourable(record, map)) return {};
    switch (map) {
    case TColourMap::Diverging: return QStringLiteral("colour: blue < 0 (white) < red");
    case TColourMap::Complex: return QStringLiteral("colour: hue = phase, brightness = log modulus");
    // Only a phase picks its colour by angle, which ties colours to signs. For other kinds the
    // cycle follows the bytes, so the text can speak only of low, middle and high.
    case TColourMap::Cyclic:
        if (record.kind == okPhase) return QStringLiteral("colour: white = 0, blue > 0, dark = ±π, red < 0");
        return QStringLiteral("colour: a cycle, dark = low and high, bright = middle");
    default: return QStringLiteral("colour: dark = low, bright = high");
    }
}
