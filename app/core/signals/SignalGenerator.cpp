#include "core/signals/SignalGenerator.h"

#include <cmath>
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

// The term's value at (x, y), from its parameters' values in the table's
// order (SignalKinds); y is 0 for 1-D signals.
using TValueFn = double (*)(const double* p, int size, int x, int y);

double Impulse(const double* p, int, int x, int y)
{
    return x == p[0] && y == p[1] ? cWhite : 0;
}

double Blob(const double* p, int, int x, int y)
{
    const double sigma = p[0], dx = x - p[1], dy = y - p[2];
    return cWhite * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
}

double Checker(const double* p, int, int x, int y)
{
    const int cell = static_cast<int>(p[0]);
    return (x / cell + y / cell) % 2 == 1 ? cWhite : 0;
}

// The farthest a coverage point lies from its pixel's centre, and a little:
// a pixel whose centre lies this far inside the square is covered whole,
// this far outside not at all.
constexpr double cCoverageReach = 0.375 * std::numbers::sqrt2 + 1e-9;

double Square(const double* p, int, int x, int y)
{
    // p[4] and p[5]: the angle's cosine and sine, worked out once per term (SquareTurn).
    const double half = p[0] / 2, cx = p[2], cy = p[3], c = p[4], s = p[5];
    const double u0 = std::abs((x - cx) * c + (y - cy) * s), v0 = std::abs(-(x - cx) * s + (y - cy) * c);
    if (u0 > half + cCoverageReach || v0 > half + cCoverageReach) return 0;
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
}

double Sine(const double* p, int size, int n, int)
{
    const double f = p[0], amp = p[1], phase = p[2];
    return cMidGrey * (1 + amp * std::sin(cTwoPi * f * n / size + phase));
}

double Chirp(const double* p, int size, int n, int)
{
    // The phase in cycles: the frequency, f0 + (f1 - f0) t cycles per length
    // at t = n / N, integrated over t.
    const double f0 = p[0], f1 = p[1], amp = p[2];
    const double t = static_cast<double>(n) / size;
    return cMidGrey * (1 + amp * std::sin(cTwoPi * (f0 * t + (f1 - f0) * t * t / 2)));
}

double Pulse(const double* p, int size, int n, int)
{
    const int half = (static_cast<int>(p[0]) - 1) / 2;
    return n <= half || n >= size - half ? cWhite : 0;
}

void SquareTurn(std::vector<double>& p)
{
    const double angle = p[1] * std::numbers::pi / 180;
    p.push_back(std::cos(angle));
    p.push_back(std::sin(angle));
}

TValueFn ValueFunction(TSignalKind kind)
{
    switch (kind) {
    case TSignalKind::Impulse: return Impulse;
    case TSignalKind::Blob: return Blob;
    case TSignalKind::Checker: return Checker;
    case TSignalKind::Square: return Square;
    case TSignalKind::Sine: return Sine;
    case TSignalKind::Chirp: return Chirp;
    case TSignalKind::Pulse: return Pulse;
    case TSignalKind::Grating:
    case TSignalKind::Noise:
    case TSignalKind::Photo: break;
    }
    return nullptr;
}

// The term's parameters' values, given or default, in the table's order.
std::vector<double> Values(const TSignalTerm& term, int size)
{
    std::vector<double> values;
    for (const TSignalParameter& p : SignalKindInfo(term.kind).parameters)
        values.push_back(ParameterValue(term, p.name, size));
    return values;
}

// Noise draws its values in order from one generator: std::mt19937_64 is
// defined to the bit by the standard, its distributions are not, so the
// mapping to [-1, 1) is ours: the top 53 bits as a fraction.
void AddNoise(const std::vector<double>& p, TSampleRow& row, double weight)
{
    std::mt19937_64 bits(static_cast<std::uint64_t>(p[0]));
    const double amp = p[1];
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
void AddGratings(const std::vector<std::vector<double>>& gratings, TSamples& samples, double weight)
{
    if (gratings.empty()) return;
    const int size = static_cast<int>(samples.front().size());
    const auto n = static_cast<std::size_t>(size);
    std::vector<double> cosX(gratings.size() * n), sinX(cosX.size()), cosY(cosX.size()), sinY(cosX.size());
    for (std::size_t g = 0; g < gratings.size(); ++g) {
        const double kx = gratings[g][0], ky = gratings[g][1], phase = gratings[g][3];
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
            const double amp = gratings[g][2], cy = cosY[g * n + y], sy = sinY[g * n + y];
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
    std::vector<std::vector<double>> gratings;
    int photos = 0;
    for (const TSignalTerm& term : recipe.terms) {
        std::vector<double> p = Values(term, size);
        if (term.kind == TSignalKind::Square) SquareTurn(p);
        if (term.kind == TSignalKind::Grating) {
            gratings.push_back(p);
            continue;
        }
        if (term.kind == TSignalKind::Noise) {
            AddNoise(p, samples[0], weight);
            continue;
        }
        if (term.kind == TSignalKind::Photo) {
            ++photos;
            continue;
        }
        const TValueFn value = ValueFunction(term.kind);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < size; ++x) samples[y][x] += weight * value(p.data(), size, x, y);
    }
    AddGratings(gratings, samples, weight);
    // The photograph read and decoded once, however many terms name it.
    if (photos > 0) AddPhoto(photographFile, samples, weight * photos);
    return samples;
}
