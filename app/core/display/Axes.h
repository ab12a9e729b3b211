// What the axes beside a run's images say: which value each row or column
// of the data stands for, and where the ticks go. No painting here
// (core/display/AxesPainting.h draws them).
//
// An image's side is a row of bins (pixels, samples or frequencies), shown
// side by side; a tick sits at a bin's centre.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/run/RunRecord.h"

struct TBinAxis {
    QString title;           // "kx, cycles per image"
    int bins = 0;            // the data's length along this side
    bool frequency = false;  // frequencies (FrequencyAt), else indices 0 .. bins-1
    bool reordered = false;  // re-centred: origin at the centre
    // The last row or column of an odd re-centred spectrum: Reorder left it
    // as computed, so its frequencies run 0, 1, .. then the negative ones.
    bool keptInPlace = false;
    // Calibrated: what one of ValueAt's steps is in the title's unit (a
    // pixel's size, or one cycle per image in cycles per unit); 0: not.
    double unitStep = 0;

    // The value bin `bin` stands for.
    int ValueAt(int bin) const;
    // The bin of frequency 0, marked on a re-centred spectrum's axis.
    std::optional<int> OriginBin() const;
};

struct TTick {
    double at = 0;  // pixels from the start of the axis
    QString label;
    bool origin = false;
};

// 1, 2 or 5 times a power of ten, the smallest at least `rough` (> 0).
double NiceStep(double rough);

// A number as axis labels and colour bars write it: `digits` significant
// digits, exponents short ("1.6e7").
QString AxisNumber(double value, int digits = 3);

// The ticks of the bins from `from` to `to` (the visible region, in bins:
// 0 .. bins when all is shown) over `length` pixels: at bins whose value is
// a multiple of a 1-2-5 step, no two closer than `spacing` pixels, so that
// labels of that width never overlap; the origin's tick is kept first. In
// order of position. A calibrated axis has its ticks at multiples of a
// 1-2-5 step of its unit, between bins where they fall there.
std::vector<TTick> BinTicks(const TBinAxis& axis, double from, double to, double length, double spacing);

// Nice values from min to max, at most about maxCount of them (a 1-2-5 step).
std::vector<double> NiceTicks(double min, double max, int maxCount);

// The axes of a run's images, calibrated when the record is (pixels in its
// unit, frequencies in cycles per unit or hertz). Input: pixels (x rightwards, y downwards)
// or samples; output: frequencies in cycles per image (2-D) or per sample
// length (1-D), signed when re-centred; after the transform back, pixels or
// samples again. Without a finished run: 256 pixels. An odd re-centred
// spectrum's axes hold for all but its last row (x) or column (y), which
// Reorder keeps in place: their titles say so; LastRowAxis gives that row's.
TBinAxis InputAxisX(const TRunRecord& record);
TBinAxis InputAxisY(const TRunRecord& record);  // 2-D only: a 1-D plot's height is a value
TBinAxis OutputAxisX(const TRunRecord& record);
TBinAxis OutputAxisY(const TRunRecord& record);
// The axis along the last row (or column) of the output: as OutputAxisX
// (OutputAxisY), but kept in place on an odd re-centred spectrum.
TBinAxis OutputAxisAlongLast(const TRunRecord& record, bool across);
