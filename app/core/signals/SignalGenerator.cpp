#include "core/signals/SignalGenerator.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <numbers>
#include <random>

#include <QImage>
#include <algorithm>

#include "core/files/PictureFile.h"
#include "core/run/RunSettings.h"
#include "core/run/EngineNames.h"

namespace {

constexpr double cTwoPi = 2 * std::numbers::pi;
constexpr double cMidGrey = 127.5;
constexpr double cWhite = 255;
// The square's edge pixels are covered by the part of a 4 x 4 grid of
// points inside it, so that a turned square's edges do not alias.
constexpr int cCoverageGrid = 4;

// A term's value at (x, y); y is 0 for 1-D signals. Each kind's function
// below reads the term's parameters by their names in the kinds' table
// (SignalKinds), once, and gives the function of (x, y).
using TValueFn = std::function<double(int size, int x, int y)>;

double Value(const TSignalTerm& term, const char* name, int size)
{
    // A name the kind does not have is this file's fault, not the user's.
    const auto& parameters = SignalKindInfo(term.kind).parameters;
    if (std::none_of(parameters.begin(), parameters.end(),
                     [name](const TSignalParameter& p) { return std::string_view(p.name) == name; }))
        throw std::logic_error(std::string("no signal parameter named ") + name);
    return ParameterValue(term, name, size);
}

TValueFn Impulse(const TSignalTerm& term, int size)
{
    const double column = Value(term, "x", size), row = Value(term, "y", size);
    return [=](int, int x, int y) { return x == column && y == row ? cWhite : 0; };
}

TValueFn Blob(const TSignalTerm& term, int size)
{
    const double sigma = Value(term, "sigma", size), cx = Value(term, "x", size), cy = Value(term, "y", size);
    return [=](int, int x, int y) {
        const double dx = x - cx, dy = y - cy;
        return cWhite * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
    };
}

TValueFn Checker(const TSignalTerm& term, int size)
{
    const int cell = static_cast<int>(Value(term, "cell", size));
    return [=](int, int x, int y) { return (x / cell + y / cell) % 2 == 1 ? cWhite : 0; };
}

// The farthest a coverage point lies from its pixel's centre, and a little:
// a pixel whose centre lies this far inside the square is covered whole,
// this far outside not at all.
constexpr double cCoverageReach = 0.375 * std::numbers::sqrt2 + 1e-9;

TValueFn Square(const TSignalTerm& term, int size)
{
    const double half = Value(term, "side", size) / 2, cx = Value(term, "x", size), cy = Value(term, "y", size);
    // The angle's cosine and sine, worked out once per term.
    const double angle = Value(term, "angle", size) * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    return [=](int, int x, int y) {
        const double u0 = std::abs((x - cx) * c + (y - cy) * s), v0 = std::abs(-(x - cx) * s + (y - cy) * c);
        if (u0 > half + cCoverageReach || v0 > half + cCoverageReach) return 0.0;
        if (u0 <= half - cCoverageReach && v0 <= half - cCoverageReach) return cWhite;
        int inside = 0;
        for (int i = 0; i < cCoverageGrid; ++i)
            for (int j = 0; j < cCoverageGrid; ++j) {
                const double px = x - cx + (j + 0.5) / cCoverageGrid - 0.5;
                const double py = y - cy + (i + 0.5) / cCoverageGrid - 0.5;
                // The point in the square's own axes: turned back by the angle.
                const double u = px * c + py * s, v = -px * s + py * c;
                inside += std::abs(u) <= half && std::abs(v) <= half;
            }
        return cWhite * inside / (cCoverageGrid * cCoverageGrid);
    };
}

TValueFn Sine(const TSignalTerm& term, int size)
{
    const double f = Value(term, "f", size), amp = Value(term, "amp", size), phase = Value(term, "phase", size);
    return [=](int length, int n, int) { return cMidGrey * (1 + amp * std::sin(cTwoPi * f * n / length + phase)); };
}

TValueFn Chirp(const TSignalTerm& term, int size)
{
    // The phase in cycles: the frequency, f0 + (f1 - f0) t cycles per length
    // at t = n / N, integrated over t.
    const double f0 = Value(term, "f0", size), f1 = Value(term, "f1", size), amp = Value(term, "amp", size);
    return [=](int length, int n, int) {
        const double t = static_cast<double>(n) / length;
        return cMidGrey * (1 + amp * std::sin(cTwoPi * (f0 * t + (f1 - f0) * t * t / 2)));
    };
}

TValueFn Pulse(const TSignalTerm& term, int size)
{
    const int half = (static_cast<int>(Value(term, "width", size)) - 1) / 2;
    return [=](int length, int n, int) { return n <= half || n >= length - half ? cWhite : 0; };
}

TValueFn ValueFunction(const TSignalTerm& term, int size)
{
    switch (term.kind) {
    case TSignalKind::Impulse: return Impulse(term, size);
    case TSignalKind::Blob: return Blob(term, size);
    case TSignalKind::Checker: return Checker(term, size);
    case TSignalKind::Square: return Square(term, size);
    case TSignalKind::Sine: return Sine(term, size);
    case TSignalKind::Chirp: return Chirp(term, size);
    case TSignalKind::Pulse: return Pulse(term, size);
    case TSignalKind::Grating:
    case TSignalKind::Noise:
    case TSignalKind::Photo: break;
    }
    return nullptr;
}

struct TGrating {
    double kx, ky, amp, phase;
};

// Noise draws its values in order from one generator: std::mt19937_64 is
// defined to the bit by the standard, its distributions are not, so the
// mapping to [-1, 1) is ours: the top 53 bits as a fraction.
void AddNoise(const TSignalTerm& term, TSampleRow& row, double weight)
{
    const int size = static_cast<int>(row.size());
    std::mt19937_64 bits(static_cast<std::uint64_t>(Value(term, "seed", size)));
    const double amp = Value(term, "amp", size);
    for (double& value : row) {
        const double u = static_cast<double>(bits() >> 11) * 0x1p-52 - 1;
        value += weight * cMidGrey * (1 + amp * u);
    }
}

// The photograph as a picture run takes it, its largest centred square, then
// scaled to size x size (smoothly, so that a smaller signal does not alias).
void AddPhoto(const QString& file, TSamples& samples, double weight)
{
    const QImage grey = LoadPicture(file);
    const int side = std::min(grey.width(), grey.height());
    const QImage square = grey.copy((grey.width() - side) / 2, (grey.height() - side) / 2, side, side);
    const int size = static_cast<int>(samples.size());
    const QImage scaled = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < size; ++y) {
        const uchar* line = scaled.constScanLine(y);
        for (int x = 0; x < size; ++x) samples[y][x] += weight * line[x];
    }
}

// All the gratings of a sum in one pass over the signal: each grating's
// cos(2 pi (kx x + ky y) / N + phase) as cos a cos b - sin a sin b, from
// a table of a = 2 pi kx x / N + phase per column and b = 2 pi ky y / N
// per row, so that a pixel costs a few products per grating, not a cosine.
void AddGratings(const std::vector<TGrating>& gratings, TSamples& samples, double weight)
{
    if (gratings.empty()) return;
    const int size = static_cast<int>(samples.front().size());
    const auto n = static_cast<std::size_t>(size);
    std::vector<double> cosX(gratings.size() * n), sinX(cosX.size()), cosY(cosX.size()), sinY(cosX.size());
    for (std::size_t g = 0; g < gratings.size(); ++g) {
        const double kx = gratings[g].kx, ky = gratings[g].ky, phase = gratings[g].phase;
        for (int i = 0; i < size; ++i) {
            const double a = cTwoPi * kx * i / size + phase, b = cTwoPi * ky * i / size;
            cosX[g * n + i] = std::cos(a);
            sinX[g * n + i] = std::sin(a);
            cosY[g * n + i] = std::cos(b);
            sinY[g * n + i] = std::sin(b);
        }
    }
    // Row by row, grating by grating: each inner loop runs along contiguous tables.
    std::vector<double> sum(n);
    for (std::size_t y = 0; y < samples.size(); ++y) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (std::size_t g = 0; g < gratings.size(); ++g) {
            const double amp = gratings[g].amp, cy = cosY[g * n + y], sy = sinY[g * n + y];
            const double* cx = &cosX[g * n];
            const double* sx = &sinX[g * n];
            for (std::size_t x = 0; x < n; ++x) sum[x] += cMidGrey * (1 + amp * (cx[x] * cy - sx[x] * sy));
        }
        for (std::size_t x = 0; x < n; ++x) samples[y][x] += weight * sum[x];
    }
}

}  // namespace

TSamples GenerateSignal(const TSignalRecipe& recipe, int size)
{
    return GenerateSignal(recipe, size, cTestPhotographFile);
}

TSamples GenerateSignal(const TSignalRecipe& recipe, int size, const QString& photographFile)
{
    if (const QString error = SignalSizeError(recipe, size); !error.isEmpty()) throw Exception(error.toStdString());
    const int rows = recipe.Dimensions() == 2 ? size : 1;
    TSamples samples(static_cast<std::size_t>(rows), TSampleRow(static_cast<std::size_t>(size), 0.0));
    const double weight = 1.0 / static_cast<double>(recipe.terms.size());
    std::vector<TGrating> gratings;
    int photos = 0;
    for (const TSignalTerm& term : recipe.terms) {
        if (term.kind == TSignalKind::Grating) {
            gratings.push_back({Value(term, "kx", size), Value(term, "ky", size), Value(term, "amp", size),
                                Value(term, "phase", size)});
            continue;
        }
        if (term.kind == TSignalKind::Noise) {
            AddNoise(term, samples[0], weight);
            continue;
        }
        if (term.kind == TSignalKind::Photo) {
            ++photos;
            continue;
        }
        const TValueFn value = ValueFunction(term, size);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < size; ++x) samples[y][x] += weight * value(size, x, y);
    }
    AddGratings(gratings, samples, weight);
    // The photograph read and decoded once, however many terms name it.
    if (photos > 0) AddPhoto(photographFile, samples, weight * photos);
    return samples;
}
