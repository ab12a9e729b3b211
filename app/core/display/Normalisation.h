// How a forward spectrum's values are read: the engine's unscaled sums, or
// scaled per axis by 1/N, by 1/sqrt N (unitary), or as the amplitude of the
// cosine each bin and its mirror stand for. The readout, the colour bar, the
// profiles and the found noise's table read through it; what is computed
// and saved (spectrum.npy) stays unscaled.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/filters/FilterMask.h"
#include "core/run/RunRecord.h"

struct TNormalisationName {
    TNormalisation normalisation;
    const char* name;        // as --normalise takes it
    const char* menuText;    // View > Normalisation
    const char* objectName;  // of its action
};

inline constexpr TNormalisationName cNormalisationNames[] = {
    {TNormalisation::None, "none", "&None (the unscaled sums)", "ActNormaliseNone"},
    {TNormalisation::PerN, "1/n", "&1/N per axis", "ActNormalisePerN"},
    {TNormalisation::Unitary, "unitary", "&Unitary (1/√N per axis)", "ActNormaliseUnitary"},
    {TNormalisation::Amplitude, "amplitude", "&Amplitude (a cosine of amplitude A reads A)", "ActNormaliseAmplitude"},
};

// The normalisation --normalise names (any case), if any; and back.
std::optional<TNormalisation> NormalisationNamed(const QString& name);
QString NormalisationName(TNormalisation normalisation);

// The factor of each value of a result as laid out (Reorder's layout when
// re-centred). 1 everywhere for a result transformed back, and before a run.
class TNormaliser {
public:
    TNormaliser() = default;
    // A result of `dimensions` axes of n values each.
    TNormaliser(TNormalisation normalisation, int dimensions, int n, bool reordered, bool inverse);
    explicit TNormaliser(const TRunRecord& record);

    double At(int row, int column) const;
    bool IsIdentity() const { return FScale == 1 && !FAmplitude; }
    // The factor of every bin but those that are their own mirror.
    double Scale() const { return FScale; }

private:
    double FScale = 1;
    bool FAmplitude = false;
    // The bins that are their own mirror (frequencies 0 and N/2 on every
    // axis), where the amplitude reading is half as large; as laid out.
    std::array<TBin, 4> FSelfMirrored{};
    int FSelfMirroredCount = 0;
};

// What the normalisation divides by, as a quantity's name says it: "",
// " / N²", " / N", " / √N" or " (amplitude)" (N the side).
QString NormalisationSuffix(TNormalisation normalisation, int dimensions, bool inverse);
// The modulus's name as read: "modulus", "modulus / N²", ... or "amplitude".
QString NormalisedModulusName(TNormalisation normalisation, int dimensions, bool inverse);

// What the bin of a cosine of amplitude A at (kx, ky) cycles per image
// (rounded to the nearest bin) reads with the normalisation, on n pixels
// (samples) per axis: A N^d / 2 unscaled (A N^d at a bin that is its own
// mirror), A with the amplitude reading.
double CosineReading(double amplitude, TNormalisation normalisation, int dimensions, int n, double kx, double ky);
