// What a run's images show, in real units: the quantity's name and unit and
// the range the display conversion scaled from. The colour bar beside a
// 2-D image, the value axis of a 1-D plot and the profile plot say it.
#pragma once

#include <QString>

#include "core/run/RunRecord.h"

struct TValueScale {
    QString quantity;  // "modulus", "phase, rad", "log(1 + modulus)", "grey level", ...
    double min = 0;    // shown as the palette's first entry
    double max = 0;    // shown as its last
    bool angle = false;  // in rad: ±π is written π
    // Every value shown is below 1e-9 of the forward spectrum's largest
    // modulus: what rounding left of zero.
    bool roundingNoise = false;

    // "modulus, 0 … 1.6e7", "phase, rad, -π … π",
    // "imaginary part, -2.1e-14 … 2.3e-14 (rounding noise)".
    QString Caption() const;
    // A value of the scale as its labels write it.
    QString Label(double value) const;
};

// Below this fraction of the forward spectrum's largest modulus, a result
// is what rounding leaves of zero.
constexpr double cRoundingNoise = 1e-9;

// The input: grey levels 0 … 255 (a 1-D signal's sample values).
TValueScale InputScale(const TRunRecord& record);
// The filter's difference picture: 128 + (input - filtered) / 2, so its
// bytes 0 .. 255 stand for -256 .. 254 grey levels removed.
TValueScale DifferenceScale();
// The output: the record's kind and mapping, and the display range.
TValueScale OutputScale(const TRunRecord& record);

// The value the output view shows of the result's value at (row, column):
// modulus, phase, real or imaginary part, log(1 + modulus) or dB, read
// with the record's normalisation (ShownValue).
double ShownQuantity(const TRunRecord& record, int row, int column);
