#include "core/display/DisplayMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

double LogModulus(const TComplex& z)
{
    // sqrt of the sum of squares is several times faster than hypot; hypot
    // only where the squares leave the double range.
    const double squares = z.Re * z.Re + z.Im * z.Im;
    const double modulus = std::isfinite(squares) && squares >= 0x1p-1000 ? std::sqrt(squares) : std::hypot(z.Re, z.Im);
    return std::log1p(modulus);
}

constexpr TDisplayRange cEmptyRange{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

void Widen(TDisplayRange& range, double v)
{
    range.min = std::min(range.min, v);
    range.max = std::max(range.max, v);
}

std::uint8_t LogScale(const TDisplayRange& range, double v)
{
    if (!(range.max > range.min)) return 0;
    // Divided first, so that the largest value gives exactly 255.
    return static_cast<std::uint8_t>(std::clamp((v - range.min) / (range.max - range.min) * 255.0, 0.0, 255.0));
}

// Each element's log modulus, computed once for the range and the bytes.
std::vector<double> LogModuli(const TComplexArray& values, std::size_t count, TDisplayRange& range)
{
    std::vector<double> logs(count);
    for (std::size_t i = 0; i < count; ++i) Widen(range, logs[i] = LogModulus(values[i]));
    return logs;
}

void LogToBytes(const std::vector<double>& logs, const TDisplayRange& range, TByteDynArray& bytes)
{
    if (bytes.size() < logs.size()) bytes.resize(logs.size());
    for (std::size_t i = 0; i < logs.size(); ++i) bytes[i] = LogScale(range, logs[i]);
}

// True when the range is one value to within rounding noise: a spread below
// 1e-12 of its magnitude, which stretched onto 0..255 would show the
// transform's rounding errors as a pattern (the modulus of an impulse's
// spectrum, say).
bool IsFlat(const TDisplayRange& range)
{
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

TDisplayRange MapToBytes1D(const TComplexArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByteDynArray& bytes, bool* flat)
{
    const auto showFlat = [&] {
        if (bytes.size() < values.size()) bytes.resize(values.size());
        std::fill_n(bytes.begin(), values.size(), cFlatGrey);
        *flat = true;
    };
    if (IsLogMapped(kind, mapping)) {
        TDisplayRange range = cEmptyRange;
        const std::vector<double> logs = LogModuli(values, values.size(), range);
        if (flat != nullptr && IsFlat(range))
            showFlat();
        else
            LogToBytes(logs, range, bytes);
        return range;
    }
    const TDisplayRange range = DisplayRange1D(values, kind);
    if (flat != nullptr && IsFlat(range))
        showFlat();
    else
        ScaleToBytes1D(values, range, bytes, kind);
    return range;
}

TDisplayRange MapToBytes2D(const TComplex2DArray& values, TOutputKind kind, TDisplayMapping mapping,
                           TByte2DArray& bytes, bool* flat)
{
    const std::size_t n = values.size();
    if (IsLogMapped(kind, mapping)) {
        TDisplayRange range = cEmptyRange;
        std::vector<std::vector<double>> logs;
        logs.reserve(n);
        for (const TComplexArray& row : values) logs.push_back(LogModuli(row, n, range));
        if (flat != nullptr && IsFlat(range)) {
            ShowFlat(n, bytes, flat);
            return range;
        }
        if (bytes.size() < n) bytes.resize(n);
        for (std::size_t r = 0; r < n; ++r) LogToBytes(logs[r], range, bytes[r]);
        return range;
    }
    const TDisplayRange range = DisplayRange2D(values, kind);
    if (flat != nullptr && IsFlat(range)) {
        ShowFlat(n, bytes, flat);
        return range;
    }
    ScaleToBytes2D(values, range, bytes, kind);
    return range;
}

void HideSmallPhase(const TRunRecord& record, TByte2DArray& bytes)
{
    for (std::size_t r = 0; r < record.result.size(); ++r)
        for (std::size_t c = 0; c < record.result[r].size(); ++c)
            if (PhaseHidden(record, record.result[r][c])) bytes[r][c] = cFlatGrey;
}
