#include "core/filters/NoiseFinder.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

#include "core/filters/MaskTools.h"
#include "core/run/EngineNames.h"

namespace {

using TCplx = std::complex<double>;
constexpr double cTwoPi = 2 * std::numbers::pi;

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
            FDb[i] = static_cast<float>(10 * std::log10(half[i].Re * half[i].Re + half[i].Im * half[i].Im + 1e-30));
    }
    double At(int kx, int ky) const
    {
        const int u = IndexOfFrequency(kx, FWidth);
        const int v = IndexOfFrequency(ky, FHeight);
        if (u < FHalf) return FDb[static_cast<std::size_t>(v) * FHalf + u];
        return FDb[static_cast<std::size_t>((FHeight - v) % FHeight) * FHalf + (FWidth - u)];
    }

private:
    int FWidth, FHeight, FHalf;
    std::vector<float> FDb;  // a hundredth of a dB is plenty: half the memory of doubles
};

// A 1-D signal has one row: its neighbours, rings and rays lie along x.
// The Hann taper along each axis, w(j) = sin^2(pi (j + 1/2) / n), weighs
// the spectrum peaks are looked for in; the fits weigh every point alike
// (a taper lets the picture's own content pull them more than the
// borders' jump does).
struct TGeometry {
    int width, height;
    std::vector<double> wx, wy;  // the taper (1-D: wy is {1})

    TGeometry(int w, int h) : width(w), height(h), wx(Hann(w)), wy(h == 1 ? std::vector<double>{1.0} : Hann(h)) {}
    bool OneD() const { return height == 1; }

    static std::vector<double> Hann(int n)
    {
        std::vector<double> w(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) w[static_cast<std::size_t>(j)] = std::pow(std::sin(std::numbers::pi * (j + 0.5) / n), 2);
        return w;
    }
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
    const double centre = NoiseCentreRadius(g.width, g.height);
    std::vector<double> ray;
    for (const int t : {-6, -5, -4, -3, 3, 4, 5, 6}) {
        // Not into the centre, which is the picture's own and far higher.
        if (rho + t < centre) continue;
        const double scale = 1 + t / rho;
        ray.push_back(power.At(static_cast<int>(std::lround(kx * scale)), static_cast<int>(std::lround(ky * scale))));
    }
    return ray.empty() ? Median(ring) : std::max(Median(ring), Median(ray));
}

struct TCandidate {
    int kx, ky;
    double excessDb;
    double notchRadius = 0;  // set once taken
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
            // One member of each pair: kx > 0, or kx = 0 and ky > 0.
            // On the columns that are their own partners' (0, and an even
            // side's Nyquist column), one of ky and -ky; the Nyquist row is
            // its own partner there too.
            const bool ownPartnerColumn = kx == 0 || kx * 2 == g.width;
            if (ownPartnerColumn && ky < 0 && ky * 2 != -g.height) continue;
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
// sum e^(2 i theta) over the `total` points: the normal equations in closed
// form, so that the conjugate frequency's share is taken into account.
struct TFit {
    double a = 0, b = 0;
    double explained = 0;  // the residual's energy the sinusoid takes
};
TFit LeastSquares(TCplx transform, TCplx twice, double total)
{
    const double cc = (total + twice.real()) / 2, ss = (total - twice.real()) / 2, cs = twice.imag() / 2;
    const double rc = transform.real(), rs = -transform.imag();
    TFit fit;
    // At a frequency that is its own partner's (0 or Nyquist on both axes)
    // the sine vanishes: the cosine alone.
    if (ss < 1e-9 * total) {
        if (cc <= 0) return {};
        fit.a = rc / cc;
        fit.explained = fit.a * rc;
        return fit;
    }
    const double det = cc * ss - cs * cs;
    if (std::abs(det) < 1e-12 * total * total) return {};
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
    const double total = static_cast<double>(g.width) * g.height;
    for (int sweep = 0; sweep < 2; ++sweep) {
        const std::vector<TCplx> columns = ColumnSums(d, g, fy);
        const TCplx twiceY = GeometricSum(2 * fy, g.height);
        fx = Sharpened(
            [&](double f) { return LeastSquares(Transform1D(columns, f), GeometricSum(2 * f, g.width) * twiceY, total).explained; },
            fx, reach);
        if (!g.OneD()) {
            const std::vector<TCplx> rows = RowSums(d, g, fx);
            const TCplx twiceX = GeometricSum(2 * fx, g.width);
            fy = Sharpened(
                [&](double f) { return LeastSquares(Transform1D(rows, f), twiceX * GeometricSum(2 * f, g.height), total).explained; },
                fy, reach);
        }
        reach = std::min(reach, 0.25);
    }
    const auto fitAt = [&](double x, double y) {
        const TCplx transform = Transform1D(RowSums(d, g, x), g.OneD() ? 0 : y);
        const TFit fit = LeastSquares(transform, GeometricSum(2 * x, g.width) * GeometricSum(2 * y, g.height), total);
        return std::pair{TSinusoid{x, y, fit.a, fit.b}, fit.explained};
    };
    auto [best, explained] = fitAt(fx, fy);
    // Near 0 or the highest frequency of an axis (frequencies that are their
    // own partners'), where the two members' lobes merge and the search has
    // no grip: there exactly, unless that takes clearly less (interlaced
    // rows, a checkerboard, stripes along an axis).
    const auto ownPartner = [](double f, int n) {
        const double k = std::remainder(f, n);
        if (std::abs(k) < 0.5) return std::optional<double>(0.0);
        if (n % 2 == 0 && std::abs(std::abs(k) - n / 2.0) < 0.5) return std::optional<double>(n / 2.0);
        return std::optional<double>();
    };
    for (const bool alongX : {true, false}) {
        if (!alongX && g.OneD()) break;
        const std::optional<double> snapped = ownPartner(alongX ? best.fx : best.fy, alongX ? g.width : g.height);
        if (!snapped) continue;
        const auto [there, takes] = alongX ? fitAt(*snapped, best.fy) : fitAt(best.fx, *snapped);
        if (takes >= (1 - 1e-3) * explained) best = there, explained = takes;
    }
    return best;
}

// The source's values less their mean, row by row.
std::vector<double> LessTheMean(const TFilterSource& source)
{
    std::vector<double> values = SourceValues(source);
    double mean = 0;
    for (const double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    for (double& v : values) v -= mean;
    return values;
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
// Tapered in place and given back: a second picture of values beside the
// residual would be the finder's largest part. Dividing by the taper (never
// 0: sin^2 at half-sample points) gives the residual back to rounding.
TComplexArray TaperedSpectrum(std::vector<double>& d, const TGeometry& g)
{
    const auto taper = [&](bool on) {
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const double w = g.wx[static_cast<std::size_t>(x)] * g.wy[static_cast<std::size_t>(y)];
                double& v = d[static_cast<std::size_t>(y) * g.width + x];
                v = on ? v * w : v / w;
            }
    };
    taper(true);
    TComplexArray half(static_cast<std::size_t>(g.height) * (g.width / 2 + 1));
    const auto plan = CachedFFTPlan(static_cast<std::int32_t>(g.width));
    if (g.OneD())
        plan->RealForward(d.data(), half.data());
    else
        plan->RealForward2D(d.data(), half.data());
    taper(false);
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
bool InShadow(const TCandidate& c, const std::vector<TCandidate>& stronger, const TGeometry& g)
{
    if (g.OneD())
        return std::any_of(stronger.begin(), stronger.end(),
                           [&c](const TCandidate& s) { return std::abs(c.kx - s.kx) <= 2; });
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

TNoisePair PairOf(const TSinusoid& s, const TCandidate& peak, const TGeometry& g)
{
    TNoisePair pair;
    // Within half the side of 0, and exactly 0 on an axis, where the search
    // may end a hair either side.
    const auto folded = [](double f, int n) {
        const double k = std::remainder(f, n);
        return std::abs(k) < 1e-4 ? 0.0 : k;
    };
    pair.kx = folded(s.fx, g.width);
    pair.ky = g.OneD() ? 0.0 : folded(s.fy, g.height);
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
    std::vector<double> residual = LessTheMean(source);
    // Half a grey level, or as much of data's own span as that is of 255.
    const double minAmplitude =
        source.range ? cNoiseMinAmplitude * (source.range->max - source.range->min) / 255 : cNoiseMinAmplitude;

    std::vector<TSinusoid> fitted;
    std::vector<TCandidate> found;
    // The Hann taper sums to half the side along each axis.
    const double taperSum = g.width / 2.0 * (g.OneD() ? 1.0 : g.height / 2.0);
    // Rounds: the strongest peaks first; a peak that may be their leakage
    // is looked at again once they are subtracted.
    for (int round = 0; round < cNoiseMaxPairs && static_cast<int>(fitted.size()) < cNoiseMaxPairs; ++round) {
        const TLogPower power(TaperedSpectrum(residual, g), g.width, g.height);
        std::vector<TCandidate> taken;
        for (const TCandidate& c : Peaks(power, g)) {
            if (NearFitted(c, fitted, g) || InShadow(c, taken, g)) continue;
            // A sinusoid of amplitude A peaks at A / 2 times the taper's sum,
            // less at most 1.42 dB between bins: one surely below the
            // smallest amplitude is not worth fitting.
            const double peakModulus = std::pow(10, power.At(c.kx, c.ky) / 20);
            if (2 * peakModulus / taperSum < 0.8 * minAmplitude) continue;
            if (static_cast<int>(fitted.size()) >= cNoiseMaxPairs) break;
            const TSinusoid s = Fitted(residual, g, c.kx, c.ky, 0.6);
            // What the 8-bit steps leave of a strong pattern is below them.
            if (std::hypot(s.a, s.b) < minAmplitude) continue;
            taken.push_back(c);
            AddSinusoid(residual, g, s, -1);
            fitted.push_back(s);
            found.push_back(c);
            found.back().notchRadius = NotchRadius(power, g, c, power.At(c.kx, c.ky) - c.excessDb);
        }
        if (taken.empty()) break;
    }

    // Each pair refitted against what the others leave, until the residual
    // stops falling.
    double energy = Energy(residual);
    for (int round = 0; round < 10 && !fitted.empty(); ++round) {
        const std::vector<TSinusoid> before = fitted;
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
        if (now > energy) {
            // The fits leave more than before: the last round's stay.
            for (std::size_t i = 0; i < fitted.size(); ++i) {
                AddSinusoid(residual, g, fitted[i], 1);
                AddSinusoid(residual, g, before[i], -1);
            }
            fitted = before;
            break;
        }
        const bool settled = now > energy * (1 - 1e-6);
        energy = now;
        if (settled) break;
    }

    std::vector<TNoisePair> pairs;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        TNoisePair pair = PairOf(fitted[i], found[i], g);
        // Refitted, a pair may end below what is worth removing.
        if (pair.amplitude < minAmplitude) continue;
        pair.notchRadius = found[i].notchRadius;
        pairs.push_back(pair);
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TNoisePair& a, const TNoisePair& b) { return a.excessDb > b.excessDb; });
    return pairs;
}

namespace {

// values += sign x the pairs' sinusoids.
void AddPairs(std::vector<double>& values, std::span<const TNoisePair> pairs, int width, int height, double sign)
{
    const TGeometry g{width, height};
    for (const TNoisePair& pair : pairs) {
        // A cos(theta + phi) = a cos(theta) + b sin(theta).
        const TSinusoid s{pair.kx, pair.ky, pair.amplitude * std::cos(pair.phase), -pair.amplitude * std::sin(pair.phase)};
        AddSinusoid(values, g, s, sign);
    }
}

}  // namespace

std::vector<double> NoiseSinusoids(std::span<const TNoisePair> pairs, int width, int height)
{
    std::vector<double> sum(static_cast<std::size_t>(width) * height, 0.0);
    AddPairs(sum, pairs, width, height, 1);
    return sum;
}

std::vector<TNoisePair> RefitNoise(const TFilterSource& source, std::span<const TNoisePair> pairs)
{
    const TGeometry g{source.Width(), source.Height()};
    std::vector<double> residual = LessTheMean(source);
    const double total = static_cast<double>(g.width) * g.height;
    std::vector<TSinusoid> fitted;
    for (const TNoisePair& pair : pairs) fitted.push_back({pair.kx, pair.ky, 0, 0});
    // Each at its frequency against what the others leave, until the fits settle.
    for (int round = 0; round < 10 && !fitted.empty(); ++round) {
        double change = 0;
        for (TSinusoid& s : fitted) {
            AddSinusoid(residual, g, s, 1);
            const TCplx transform = Transform1D(RowSums(residual, g, s.fx), g.OneD() ? 0 : s.fy);
            const TFit fit = LeastSquares(transform, GeometricSum(2 * s.fx, g.width) * GeometricSum(2 * s.fy, g.height), total);
            change = std::max(change, std::hypot(fit.a - s.a, fit.b - s.b));
            s.a = fit.a;
            s.b = fit.b;
            AddSinusoid(residual, g, s, -1);
        }
        if (change < 1e-9) break;
    }
    std::vector<TNoisePair> refitted(pairs.begin(), pairs.end());
    for (std::size_t i = 0; i < refitted.size(); ++i) {
        refitted[i].amplitude = std::hypot(fitted[i].a, fitted[i].b);
        refitted[i].phase = std::atan2(-fitted[i].b, fitted[i].a);
    }
    return refitted;
}

void SubtractNoise(const TFilterSource& source, std::span<const TNoisePair> pairs, TFilterResult& result)
{
    // Taken off the values where they are: no second picture of values beside them.
    result.values = SourceValues(source);
    AddPairs(result.values, pairs, source.Width(), source.Height(), -1);
    const TFilterMask none;
    TFilterData data{source, none, result};
    ShowFiltered(data);
}

TFilterMask NoiseNotchMask(const TFilterSource& source, std::span<const TNoisePair> pairs)
{
    TFilterMask mask(source.Width(), source.Height());
    for (const TNoisePair& pair : pairs) PaintSpotPair(mask, {pair.kx, pair.ky}, pair.notchRadius);
    return mask;
}

std::vector<double> NotchedAway(const TFilterSource& source, std::span<const TNoisePair> pairs)
{
    // 1 - the notch mask: the notches' discs kept, all else removed.
    TFilterMask taken(source.Width(), source.Height(), 0.0);
    for (const TNoisePair& pair : pairs) PaintSpotPair(taken, {pair.kx, pair.ky}, pair.notchRadius, TPaint::Restore);
    TFilterResult result;
    RunFilterStages(source, taken, result);
    return std::move(result.values);
}
