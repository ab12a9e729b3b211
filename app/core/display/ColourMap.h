// How display bytes and complex values are coloured on screen and in saved
// pictures. The display bytes themselves stay grey levels (PGM files, the
// surfaces); a colour map only changes what they look like.
#pragma once

#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/display/GreyPalette.h"
#include "core/run/EngineNames.h"

enum class TColourMap : std::uint8_t {
    Grey,       // byte i is grey i: the demos' own look
    Viridis,    // perceptually uniform, dark blue to yellow
    Magma,      // perceptually uniform, black to pale yellow
    Diverging,  // blue below 0, white at 0, red above, on a range symmetric about 0
    Complex,    // hue = phase, brightness = log(1 + modulus)
    Cyclic,     // for a phase: the same colour at -pi and pi
};

struct TColourMapName {
    TColourMap map;
    const char* name;        // as --colormap takes it
    const char* menuText;    // View > Colour map
    const char* objectName;  // of its action
};

inline constexpr TColourMapName cColourMapNames[] = {
    {TColourMap::Grey, "grey", "&Grey", "ActColourGrey"},
    {TColourMap::Viridis, "viridis", "&Viridis", "ActColourViridis"},
    {TColourMap::Magma, "magma", "&Magma", "ActColourMagma"},
    {TColourMap::Diverging, "diverging", "&Diverging (blue < 0 < red)", "ActColourDiverging"},
    {TColourMap::Complex, "complex", "&Complex (hue = phase, brightness = log modulus)", "ActColourComplex"},
    {TColourMap::Cyclic, "cyclic", "C&yclic (for the phase: -π and π alike)", "ActColourCyclic"},
};

// The map --colormap names, if any.
std::optional<TColourMap> ColourMapNamed(const QString& name);
// And back: the name --colormap takes for the map.
QString ColourMapName(TColourMap map);

// Where a bin has no value worth showing (its phase hidden): a neutral grey
// that none of the coloured maps uses, and the grey map's own mid-grey.
constexpr QRgb cNoDataColour = 0xff808080;

// The 256 colours of byte 0..255 in the map. Grey, viridis and magma as
// published; the diverging map sampled from -1 (byte 0) to +1 (byte 255).
// Complex colouring has no table of bytes: grey.
TColorTable ColourTable(TColourMap map);

// The diverging colour of t in [-1, 1]: white at 0, towards blue below and
// red above, with the same lightness at t and -t. Clamped outside.
QRgb DivergingColour(double t);

// The cyclic colour of an angle (radians): white at 0, through blue to
// near-black at pi and -pi (one colour), back through red; the lightness
// falls evenly with |angle|, and the two sides have hues of their own.
QRgb CyclicColour(double angle);

// Complex colouring: hue from the phase (0 red, pi/2 yellow-green, pi cyan,
// -pi/2 violet), full saturation, brightness log(1 + |z|) scaled from
// logSmallest (black) to logLargest (full), the log(1 + modulus) of the
// smallest and the largest value shown; black where the range is empty.
QRgb ComplexColour(const TComplex& z, double logLargest, double logSmallest = 0);
