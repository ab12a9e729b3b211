#include "core/filters/NoiseFinder.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "core/filters/MaskTools.h"
#include "core/run/EngineNames.h"

namespace {

using TCplx = std::complex<double>;
constexpr double cTwoPi = 2 * std::numbers::pi;

int Wrapped(int index, int n)
{
    const int r = index % n;
    return r < 0 ? r + n : r;
}

double Median(std::vector<double>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The log power (dB) of a real signal's spectrum, reached by signed
// frequencies: the half spectrum holds columns 0 .. W/2, the others are
// their conjugate partners'.
class TLogPower {
public:
    TLogPower(const TComplexArray& half, int width, int height)
        : FWidth(width), FHeight(height), FHalf(width / 2 + 1), FDb(half.size())
    {
        for (std::size_t i = 0; i < half.size(); ++i)
            FDb[i] = 10 * std::log10(half[i].Re * half[i].Re + half[i].Im * half[i].Im + 1e-30);
    }
    double At(int kx, int ky) const
    {
        const int u = Wrapped(kx, FWidth);
        const int v = Wrapped(ky, FHeight);
        if (u < FHalf) return FDb[static_cast<std::size_t>(v) * FHalf + u];
        return FDb[static_cast<std::size_t>((FHeight - v) % FHeight) * FHalf + (FWidth - u)];
    }

private:
    int FWidth, FHeight, FHalf;
    std::vector<double> FDb;
};

// A 1-D signal has one row: its neighbours, rings and rays lie along x.
struct TGeometry {
    int width, height;
    bool OneD() const { return height == 1; }
};

bool IsLocalMaximum(const TLogPower& power, const TGeometry& g, int kx, int ky)
{
    const double here = power.At(kx, ky);
    const int reachY = g.OneD() ? 0 : 2;
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if ((dx || dy) && power.At(kx + dx, ky + dy) > here) return false;
    return true;
}

// The larger of the rings' and the ray's medians (see the header).
double Background(const TLogPower& power, const TGeometry& g, int kx, int ky)
{
    std::vector<double> ring;
    if (g.OneD()) {
        for (int d = 3; d <= 8; ++d) ring.insert(ring.end(), {power.At(kx - d, 0), power.At(kx + d, 0)});
    } else {
        for (int d = 3; d <= 4; ++d)
            for (int t = -d; t < d; ++t)
                ring.insert(ring.end(), {power.At(kx + t, ky - d), power.At(kx + d, ky + t), power.At(kx - t, ky + d),
                                         power.At(kx - d, ky - t)});
    }
    const double rho = std::hypot(kx, ky);
    std::vector<double> ray;
    for (const int t : {-6, -5, -4, -3, 3, 4, 5, 6}) {
        const double scale = 1 + t / rho;
        ray.push_back(power.At(static_cast<int>(std::lround(kx * scale)), static_cast<int>(std::lround(ky * scale))));
    }
    return std::max(Median(ring), Median(ray));
}

struct TCandidate {
    int kx, ky;
    double excessDb;
};

// The peaks of the spectrum (see the header), strongest first.
std::vector<TCandidate> Peaks(const TLogPower& power, const TGeometry& g)
{
    const double centre = NoiseCentreRadius(g.width, g.height);
    std::vector<TCandidate> maxima;
    const int half = g.width / 2;
    for (int v = 0; v < g.height; ++v) {
        const int ky = SignedFrequency(v, g.height);
        for (int kx = 0; kx <= half; ++kx) {
            // One member of each pair: kx > 0, or kx = 0 and ky > 0 (and
            // on an even side's Nyquist column, ky >= 0).
            if ((kx == 0 && ky <= 0) || (kx * 2 == g.width && ky < 0)) continue;
            if (std::hypot(kx, ky) < centre || !IsLocalMaximum(power, g, kx, ky)) continue;
            maxima.push_back({kx, ky, power.At(kx, ky) - Background(power, g, kx, ky)});
        }
    }
    if (maxima.empty()) return {};
    std::vector<double> excesses;
    for (const TCandidate& c : maxima) excesses.push_back(c.excessDb);
    const double median = Median(excesses);
    for (double& e : excesses) e = std::abs(e - median);
    const double spread = 1.4826 * Median(excesses);
    // A small spectrum has few maxima and a loose spread: a peak this far
    // above its background is one whatever the spread says.
    const double threshold = std::clamp(median + cNoiseMadFactor * spread, cNoiseMinExcessDb, cNoiseSureExcessDb);
    std::vector<TCandidate> peaks;
    std::copy_if(maxima.begin(), maxima.end(), std::back_inserter(peaks),
                 [threshold](const TCandidate& c) { return c.excessDb >= threshold; });
    std::sort(peaks.begin(), peaks.end(), [](const TCandidate& a, const TCandidate& b) { return a.excessDb > b.excessDb; });
    return peaks;
}

// sum over j < n of e^(2 pi i f j / n).
TCplx GeometricSum(double f, int n)
{
    const TCplx step = std::polar(1.0, cTwoPi * f / n);
    if (std::abs(1.0 - step) < 1e-9) return static_cast<double>(n);
    return (1.0 - std::polar(1.0, cTwoPi * f)) / (1.0 - step);
}

std::vector<TCplx> Twiddles(double f, int n, double sign)
{
    std::vector<TCplx> t(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) t[static_cast<std::size_t>(j)] = std::polar(1.0, sign * cTwoPi * f * j / n);
    return t;
}

// The residual's spectrum at fy along y, for every column: sum over rows of
// d(x, y) e^(-2 pi i fy y / H); and the same along x for every row.
std::vector<TCplx> ColumnSums(const std::vector<double>& d, const TGeometry& g, double fy)
{
    const auto ty = Twiddles(fy, g.height, -1);
    std::vector<TCplx> sums(static_cast<std::size_t>(g.width));
    for (int y = 0; y < g.height; ++y) {
        const double* row = d.data() + static_cast<std::size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) sums[static_cast<std::size_t>(x)] += row[x] * ty[static_cast<std::size_t>(y)];
    }
    return sums;
}

std::vector<TCplx> RowSums(const std::vector<double>& d, const TGeometry& g, double fx)
{
    const auto tx = Twiddles(fx, g.width, -1);
    std::vector<TCplx> sums(static_cast<std::size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
        const double* row = d.data() + static_cast<std::size_t>(y) * g.width;
        TCplx sum = 0;
        for (int x = 0; x < g.width; ++x) sum += row[x] * tx[static_cast<std::size_t>(x)];
        sums[static_cast<std::size_t>(y)] = sum;
    }
    return sums;
}

TCplx Transform1D(const std::vector<TCplx>& sums, double f)
{
    const int n = static_cast<int>(sums.size());
    TCplx sum = 0;
    for (int j = 0; j < n; ++j) sum += sums[static_cast<std::size_t>(j)] * std::polar(1.0, -cTwoPi * f * j / n);
    return sum;
}

// The frequency within `reach` of `from` where `fit` is largest: a
// golden-section search, the main lobe being unimodal there.
template <class Fit>
double Sharpened(const Fit& fit, double from, double reach)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = from - reach, b = from + reach;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = fit(c), fd = fit(d);
    while (b - a > 1e-7) {
        if (fc > fd) {
            b = d, d = c, fd = fc;
            c = b - ratio * (b - a);
            fc = fit(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + ratio * (b - a);
            fd = fit(d);
        }
    }
    return (a + b) / 2;
}

struct TSinusoid {
    double fx = 0, fy = 0;
    double a = 0, b = 0;  // a cos(theta) + b sin(theta)
};

// d += sign x the sinusoid, theta = 2 pi (fx x / W + fy y / H).
void AddSinusoid(std::vector<double>& d, const TGeometry& g, const TSinusoid& s, double sign)
{
    const auto ex = Twiddles(s.fx, g.width, 1);
    const auto ey = Twiddles(s.fy, g.height, 1);
    const TCplx weight(sign * s.a, -sign * s.b);  // Re(weight e^(i theta)) = a cos + b sin
    for (int y = 0; y < g.height; ++y) {
        const TCplx wy = weight * ey[static_cast<std::size_t>(y)];
        double* row = d.data() + static_cast<std::size_t>(y) * g.width;
        for (int x = 0; x < g.width; ++x) row[x] += (wy * ex[static_cast<std::size_t>(x)]).real();
    }
}

// The least-squares fit of a cos(theta) + b sin(theta) to the residual,
// from its transform at the frequency (sum d e^(-i theta)) and
// sum e^(2 i theta) over the `count` points: the normal equations in closed
// form, so that the conjugate frequency's share is taken into account.
struct TFit {
    double a = 0, b = 0;
    double explained = 0;  // the residual's energy the sinusoid takes
};
TFit LeastSquares(TCplx transform, TCplx twice, double count)
{
    const double cc = (count + twice.real()) / 2, ss = (count - twice.real()) / 2, cs = twice.imag() / 2;
    const double rc = transform.real(), rs = -transform.imag();
    const double det = cc * ss - cs * cs;
    if (std::abs(det) < 1e-12 * count * count) return {};
    TFit fit;
    fit.a = (rc * ss - rs * cs) / det;
    fit.b = (rs * cc - rc * cs) / det;
    fit.explained = fit.a * rc + fit.b * rs;
    return fit;
}

// The sinusoid that best fits d near (fx, fy): its frequency sharpened
// along x and y in turn to take the most of the residual's energy, then
// amplitude and phase by least squares.
TSinusoid Fitted(const std::vector<double>& d, const TGeometry& g, double fx, double fy, double reach)
{
    const double count = static_cast<double>(g.width) * g.height;
    for (int sweep = 0; sweep < 2; ++sweep) {
        const std::vector<TCplx> columns = ColumnSums(d, g, fy);
        const TCplx twiceY = GeometricSum(2 * fy, g.height);
        fx = Sharpened(
            [&](double f) {
                return LeastSquares(Transform1D(columns, f), GeometricSum(2 * f, g.width) * twiceY, count).explained;
            },
            fx, reach);
        if (!g.OneD()) {
            const std::vector<TCplx> rows = RowSums(d, g, fx);
            const TCplx twiceX = GeometricSum(2 * fx, g.width);
            fy = Sharpened(
                [&](double f) {
                    return LeastSquares(Transform1D(rows, f), twiceX * GeometricSum(2 * f, g.height), count).explained;
                },
                fy, reach);
        }
        reach = std::min(reach, 0.25);
    }
    const TCplx transform = Transform1D(RowSums(d, g, fx), g.OneD() ? 0 : fy);
    const TFit fit = LeastSquares(transform, GeometricSum(2 * fx, g.width) * GeometricSum(2 * fy, g.height), count);
    return {fx, fy, fit.a, fit.b};
}

double Energy(const std::vector<double>& d)
{
    double sum = 0;
    for (const double v : d) sum += v * v;
    return sum;
}

// The spectrum peaks are looked for in: of the signal tapered by a Hann
// window along each axis, so that a peak between bins leaks no further than
// two bins (its side lobes fall as the cube of the distance) and the
// picture's borders make no cross.
TComplexArray TaperedSpectrum(const std::vector<double>& d, const TGeometry& g)
{
    const auto hann = [](int n) {
        std::vector<double> w(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) w[static_cast<std::size_t>(j)] = std::pow(std::sin(std::numbers::pi * (j + 0.5) / n), 2);
        return w;
    };
    const auto wx = hann(g.width);
    const auto wy = g.OneD() ? std::vector<double>{1.0} : hann(g.height);
    std::vector<double> tapered(d.size());
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * g.width + x;
            tapered[i] = d[i] * wx[static_cast<std::size_t>(x)] * wy[static_cast<std::size_t>(y)];
        }
    TComplexArray half(static_cast<std::size_t>(g.height) * (g.width / 2 + 1));
    const auto plan = CachedFFTPlan(static_cast<std::int32_t>(g.width));
    if (g.OneD())
        plan->RealForward(tapered.data(), half.data());
    else
        plan->RealForward2D(tapered.data(), half.data());
    return half;
}

// Whether a peak is (either member of) a pair already fitted, or lies in
// its leakage along the axes through it.
bool NearFitted(const TCandidate& c, const std::vector<TSinusoid>& fitted, const TGeometry& g)
{
    for (const TSinusoid& s : fitted)
        for (const double sign : {1.0, -1.0}) {
            const double dx = std::remainder(c.kx - sign * s.fx, g.width);
            const double dy = g.OneD() ? 0 : std::remainder(c.ky - sign * s.fy, g.height);
            if (std::hypot(dx, dy) <= 2.5) return true;
        }
    return false;
}

// Whether a weaker peak of the same round may be a stronger one's leakage
// (on its row or column): it waits for the next round, which looks at the
// spectrum with the stronger one removed.
bool InShadow(const TCandidate& c, const std::vector<TCandidate>& stronger)
{
    return std::any_of(stronger.begin(), stronger.end(), [&c](const TCandidate& s) {
        return std::abs(c.kx - s.kx) <= 1 || std::abs(c.ky - s.ky) <= 1 || std::abs(c.kx + s.kx) <= 1 ||
               std::abs(c.ky + s.ky) <= 1;
    });
}

double NotchRadius(const TLogPower& power, const TGeometry& g, const TCandidate& c, double background)
{
    for (int r = 1; r <= 8; ++r) {
        double sum = 0;
        int count = 0;
        for (int dy = g.OneD() ? 0 : -r; dy <= (g.OneD() ? 0 : r); ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == r) sum += power.At(c.kx + dx, c.ky + dy), ++count;
        if (sum / count < background + 6) return r;
    }
    return 8;
}

TNoisePair PairOf(const TSinusoid& s, const TCandidate& peak)
{
    TNoisePair pair;
    pair.kx = s.fx;
    pair.ky = s.fy;
    pair.amplitude = std::hypot(s.a, s.b);
    pair.phase = std::atan2(-s.b, s.a);
    pair.excessDb = peak.excessDb;
    // The member with kx > 0, or kx = 0 and ky > 0: the other's phase is -phi.
    if (pair.kx < 0 || (pair.kx == 0 && pair.ky < 0)) {
        pair.kx = -pair.kx;
        pair.ky = pair.ky == 0 ? 0.0 : -pair.ky;
        pair.phase = -pair.phase;
    }
    return pair;
}

}  // namespace

double NoiseCentreRadius(int width, int height)
{
    return std::max(3.0, std::max(width, height) / 64.0);
}

double PeriodPixels(const TNoisePair& pair, int width, int height)
{
    return 1 / std::hypot(pair.kx / width, pair.ky / height);
}

double AngleDegrees(const TNoisePair& pair, int width, int height)
{
    return std::atan2(pair.ky / height, pair.kx / width) * 180 / std::numbers::pi;
}

std::vector<TNoisePair> FindPeriodicNoise(const TFilterSource& source)
{
    const TGeometry g{source.Width(), source.Height()};
    if (g.width < 8) return {};
    std::vector<double> residual;
    residual.reserve(static_cast<std::size_t>(g.width) * g.height);
    for (const TByteDynArray& row : source.input) residual.insert(residual.end(), row.begin(), row.end());
    double mean = 0;
    for (const double v : residual) mean += v;
    mean /= static_cast<double>(residual.size());
    for (double& v : residual) v -= mean;

    const TLogPower original(TaperedSpectrum(residual, g), g.width, g.height);
    std::vector<TSinusoid> fitted;
    std::vector<TCandidate> found;
    // The Hann taper sums to half the side along each axis.
    const double taperSum = g.width / 2.0 * (g.OneD() ? 1.0 : g.height / 2.0);
    // Rounds: the strongest peaks first; a peak that may be their leakage
    // is looked at again once they are subtracted.
    for (int round = 0; round < cNoiseMaxPairs && static_cast<int>(fitted.size()) < cNoiseMaxPairs; ++round) {
        const TLogPower power = round == 0 ? original : TLogPower(TaperedSpectrum(residual, g), g.width, g.height);
        std::vector<TCandidate> taken;
        for (const TCandidate& c : Peaks(power, g)) {
            if (NearFitted(c, fitted, g) || InShadow(c, taken)) continue;
            // A sinusoid of amplitude A peaks at A / 2 times the taper's sum,
            // less at most 1.42 dB between bins: one surely below the
            // smallest amplitude is not worth fitting.
            const double peakModulus = std::pow(10, power.At(c.kx, c.ky) / 20);
            if (2 * peakModulus / taperSum < 0.8 * cNoiseMinAmplitude) continue;
            if (static_cast<int>(fitted.size()) >= cNoiseMaxPairs) break;
            const TSinusoid s = Fitted(residual, g, c.kx, c.ky, 0.6);
            // What the 8-bit steps leave of a strong pattern is below them.
            if (std::hypot(s.a, s.b) < cNoiseMinAmplitude) continue;
            taken.push_back(c);
            AddSinusoid(residual, g, s, -1);
            fitted.push_back(s);
            found.push_back(c);
        }
        if (taken.empty()) break;
    }

    // Each pair refitted against what the others leave, until the residual
    // stops falling.
    double energy = Energy(residual);
    for (int round = 0; round < 10 && !fitted.empty(); ++round) {
        for (TSinusoid& s : fitted) {
            AddSinusoid(residual, g, s, 1);
            s = Fitted(residual, g, s.fx, s.fy, 0.25);
            AddSinusoid(residual, g, s, -1);
        }
        double shift = 0;
        for (const double v : residual) shift += v;
        shift /= static_cast<double>(residual.size());
        for (double& v : residual) v -= shift;
        const double now = Energy(residual);
        const bool settled = now > energy * (1 - 1e-6);
        energy = now;
        if (settled) break;
    }

    std::vector<TNoisePair> pairs;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        TNoisePair pair = PairOf(fitted[i], found[i]);
        pair.notchRadius =
            NotchRadius(original, g, found[i], original.At(found[i].kx, found[i].ky) - found[i].excessDb);
        pairs.push_back(pair);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TNoisePair& a, const TNoisePair& b) { return a.excessDb > b.excessDb; });
    return pairs;
}

std::vector<double> NoiseSinusoids(std::span<const TNoisePair> pairs, int width, int height)
{
    const TGeometry g{width, height};
    std::vector<double> sum(static_cast<std::size_t>(width) * height, 0.0);
    for (const TNoisePair& pair : pairs) {
        // A cos(theta + phi) = a cos(theta) + b sin(theta).
        const TSinusoid s{pair.kx, pair.ky, pair.amplitude * std::cos(pair.phase), -pair.amplitude * std::sin(pair.phase)};
        AddSinusoid(sum, g, s, 1);
    }
    return sum;
}

void SubtractNoise(const TFilterSource& source, std::span<const TNoisePair> pairs, TFilterResult& result)
{
    const std::vector<double> noise = NoiseSinusoids(pairs, source.Width(), source.Height());
    result.values.clear();
    for (const TByteDynArray& row : source.input) result.values.insert(result.values.end(), row.begin(), row.end());
    const TFilterMask none;
    TFilterData data{source, none, result, noise};
    ShowFiltered(data);
}

TFilterMask NoiseNotchMask(const TFilterSource& source, std::span<const TNoisePair> pairs)
{
    TFilterMask mask(source.Width(), source.Height());
    for (const TNoisePair& pair : pairs) PaintSpotPair(mask, {pair.kx, pair.ky}, pair.notchRadius);
    return mask;
}
