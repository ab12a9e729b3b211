#include "core/display/DisplayMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

double Modulus(const TComplex& z)
{
    // sqrt of the sum of squares is several times faster than hypot; hypot
    // only where the squares leave the double range.
    const double squares = z.Re * z.Re + z.Im * z.Im;
    return std::isfinite(squares) && squares >= 0x1p-1000 ? std::sqrt(squares) : std::hypot(z.Re, z.Im);
}

constexpr TDisplayRange cEmptyRange{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

void Widen(TDisplayRange& range, double v)
{
    if (!std::isfinite(v)) return;  // the dB of a zero
    range.min = std::min(range.min, v);
    range.max = std::max(range.max, v);
}

std::uint8_t ScaledByte(const TDisplayRange& range, double v)
{
    if (!(range.max > range.min)) return 0;
    // Divided first, so that the largest value gives exactly 255.
    return static_cast<std::uint8_t>(std::clamp((v - range.min) / (range.max - range.min) * 255.0, 0.0, 255.0));
}

// The values the toolkit's display conversion cannot scale: a log or dB
// modulus, or values read through a normalisation.
bool ScaledHere(const TValueMapping& mapping)
{
    if (mapping.kind == okModule && mapping.mapping != TDisplayMapping::Linear) return true;
    return mapping.kind != okPhase && !mapping.normaliser.IsIdentity();
}

// Each element's shown value of row `row`, computed once for the range and the bytes.
std::vector<double> ShownRow(const TComplexArray& values, std::size_t count, int row, const TValueMapping& mapping,
                             TDisplayRange& range)
{
    std::vector<double> shown(count);
    for (std::size_t i = 0; i < count; ++i)
        Widen(range, shown[i] = ShownValue(mapping, values[i], row, static_cast<int>(i)));
    return shown;
}

// The range the bytes span: a dB display from its floor below the largest.
TDisplayRange BytesRange(const TDisplayRange& values, const TValueMapping& mapping)
{
    if (!IsDecibelMapped(mapping.kind, mapping.mapping)) return values;
    if (!(values.max >= values.min)) return {0, 0};  // every value zero
    return {values.max - mapping.decibelFloor, values.max};
}

void ToBytes(const std::vector<double>& shown, const TDisplayRange& range, TByteDynArray& bytes)
{
    if (bytes.size() < shown.size()) bytes.resize(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) bytes[i] = ScaledByte(range, shown[i]);
}

// True when the range is one value to within rounding noise: a spread below
// 1e-12 of its magnitude, which stretched onto 0..255 would show the
// transform's rounding errors as a pattern (the modulus of an impulse's
// spectrum, say). A range of no value (zeros in dB) is flat too.
bool IsFlat(const TDisplayRange& range)
{
    if (!(range.max >= range.min)) return true;
    return range.max - range.min <= 1e-12 * std::max(std::abs(range.min), std::abs(range.max));
}

void ShowFlat(std::size_t n, TByte2DArray& bytes, bool* flat)
{
    if (bytes.size() < n) bytes.resize(n);
    for (TByteDynArray& row : bytes) {
        if (row.size() < n) row.resize(n);
        std::fill_n(row.begin(), n, cFlatGrey);
    }
    *flat = true;
}

}  // namespace

bool IsLogMapped(TOutputKind kind, TDisplayMapping mapping)
{
    return kind == okModule && mapping == TDisplayMapping::Log;
}

bool IsDecibelMapped(TOutputKind kind, TDisplayMapping mapping)
{
    return kind == okModule && mapping == TDisplayMapping::Decibel;
}

TValueMapping ValueMappingOf(const TRunRecord& record)
{
    TValueMapping mapping{record.kind, record.mapping, TNormaliser(record), record.decibelFloor};
    if (IsDecibelMapped(record.kind, record.mapping)) mapping.decibelLowest = record.displayRange.min;
    return mapping;
}

double ShownValue(const TValueMapping& mapping, const TComplex& z, int row, int column)
{
    if (mapping.kind == okPhase) return std::atan2(z.Im, z.Re);
    const double factor = mapping.normaliser.At(row, column);
    switch (mapping.kind) {
    case okReal: return z.Re * factor;
    case okImag: return z.Im * factor;
    default: break;
    }
    const double modulus = Modulus(z) * factor;
    if (mapping.mapping == TDisplayMapping::Log) return std::log1p(modulus);
    if (mapping.mapping == TDisplayMapping::Decibel) return std::max(20 * std::log10(modulus), mapping.decibelLowest);
    return modulus;
}

TDisplayRange MapToBytes1D(const TComplexArray& values, const TValueMapping& mapping, TByteDynArray& bytes, bool* flat)
{
    const auto showFlat = [&] {
        if (bytes.size() < values.size()) bytes.resize(values.size());
        std::fill_n(bytes.begin(), values.size(), cFlatGrey);
        *flat = true;
    };
    if (ScaledHere(mapping)) {
        TDisplayRange range = cEmptyRange;
        const std::vector<double> shown = ShownRow(values, values.size(), 0, mapping, range);
        if (flat != nullptr && IsFlat(range)) {
            showFlat();
            return range.max >= range.min ? range : TDisplayRange{0, 0};
        }
        range = BytesRange(range, mapping);
        ToBytes(shown, range, bytes);
        return range;
    }
    const TDisplayRange range = DisplayRange1D(values, mapping.kind);
    if (flat != nullptr && IsFlat(range))
        showFlat();
    else
        ScaleToBytes1D(values, range, bytes, mapping.kind);
    return range;
}

TDisplayRange MapToBytes1D(const TComplexArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByteDynArray& bytes, bool* flat)
{
    return MapToBytes1D(values, TValueMapping{kind, mapping, TNormaliser(), cDefaultDecibelFloor}, bytes, flat);
}

TDisplayRange MapToBytes2D(const TComplex2DArray& values, const TValueMapping& mapping, TByte2DArray& bytes,
                           bool* flat)
{
    const std::size_t n = values.size();
    if (ScaledHere(mapping)) {
        TDisplayRange range = cEmptyRange;
        std::vector<std::vector<double>> shown;
        shown.reserve(n);
        for (std::size_t r = 0; r < n; ++r) shown.push_back(ShownRow(values[r], n, static_cast<int>(r), mapping, range));
        if (flat != nullptr && IsFlat(range)) {
            ShowFlat(n, bytes, flat);
            return range.max >= range.min ? range : TDisplayRange{0, 0};
        }
        range = BytesRange(range, mapping);
        if (bytes.size() < n) bytes.resize(n);
        for (std::size_t r = 0; r < n; ++r) ToBytes(shown[r], range, bytes[r]);
        return range;
    }
    const TDisplayRange range = DisplayRange2D(values, mapping.kind);
    if (flat != nullptr && IsFlat(range)) {
        ShowFlat(n, bytes, flat);
        return range;
    }
    ScaleToBytes2D(values, range, bytes, mapping.kind);
    return range;
}

TDisplayRange MapToBytes2D(const TComplex2DArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByte2DArray& bytes, bool* flat)
{
    return MapToBytes2D(values, TValueMapping{kind, mapping, TNormaliser(), cDefaultDecibelFloor}, bytes, flat);
}

void HideSmallPhase(const TRunRecord& record, TByte2DArray& bytes)
{
    for (std::size_t r = 0; r < record.result.size(); ++r)
        for (std::size_t c = 0; c < record.result[r].size(); ++c)
            if (PhaseHidden(record, record.result[r][c])) bytes[r][c] = cFlatGrey;
}
