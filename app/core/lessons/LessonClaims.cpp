/*
 * Checks a lesson's statements about the Fourier transform against its sample pictures and
 * signals. Each claim function transforms its inputs, measures one property and returns a sentence
 * carrying the measured numbers together with a flag that is true when they are within its
 * tolerance. Most sentences are worded as if the claim held, so the flag alone tells whether it
 * did. The helpers above the claims reduce a picture or spectrum to one number, such as a peak, a
 * width or a direction. The functions keep no state between calls and can run in any order, but
 * they expect non-empty inputs, and those taking two pictures mostly expect equal sizes.
 */
#include "core/lessons/LessonClaims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/filters/FilterMask.h"
#include "core/lessons/LessonPictures.h"
#include "core/run/RunRecord.h"
#include "core/signals/SampleSpectrum.h"
#include "core/signals/Windowing.h"

namespace {

constexpr double cRounding = 1e-12;  // of the largest value: what rounding leaves

// The length of a row, which for a square spectrum is also the number of rows. It reads row 0, so
// there must be one.
int Side(const TComplex2DArray& values)
{
    return static_cast<int>(values[0].size());
}

double Modulus(const TComplex& z)
{
    return std::hypot(z.Re, z.Im);
}

// The first k > 0 along the horizontal axis where the modulus stops falling.
int FirstDip(const TComplex2DArray& spectrum)
{
    // Row 0 holds the frequencies with ky = 0, the horizontal axis.
    const TComplexArray& axis = spectrum[0];
    const int half = Side(spectrum) / 2;
    // Stopping below half keeps k + 1 inside the row. An equal neighbour also ends the fall, so a
    // flat stretch counts as a dip; without any dip the result is half.
    for (int k = 1; k < half; ++k)
        if (Modulus(axis[k]) <= Modulus(axis[k - 1]) && Modulus(axis[k]) <= Modulus(axis[k + 1])) return k;
    return half;
}

// The direction (0..90 degrees, clockwise as shown) of the spectrum's arms
// away from the middle, which a square's spectrum has every quarter turn:
// the mean of the angles, four times each, weighted by |X|^2.
double ArmDirection(const TComplex2DArray& spectrum)
{
    const int n = Side(spectrum);
    double sumCos = 0, sumSin = 0;
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
            const int kx = SignedFrequency(v, n), ky = SignedFrequency(u, n);
            const double radius = std::hypot(kx, ky);
            // Near the middle a bin's angle is too coarse to tell a direction. Beyond n / 2 only
            // the corners are left, which would favour the diagonals; the ring between holds every
            // direction alike.
            if (radius < 4 || radius >= n / 2) continue;
            const double energy = spectrum[u][v].Re * spectrum[u][v].Re + spectrum[u][v].Im * spectrum[u][v].Im;
            // Multiplying by four makes directions a quarter turn apart coincide, so that they add
            // up instead of cancelling: arms at 10° and 100° give 40° and 400°, the same angle.
            const double angle = 4 * std::atan2(ky, kx);
            sumCos += energy * std::cos(angle);
            sumSin += energy * std::sin(angle);
        }
    // Dividing by four leaves -45..45 degrees; the next line brings that into 0..90, so that -10
    // becomes 80.
    const double degrees = std::atan2(sumSin, sumCos) / 4 * 180 / std::numbers::pi;
    return std::fmod(degrees + 90, 90);
}

// The strongest frequency, `from` .. N/2, of a 1-D spectrum.
int StrongestFrequency(const TComplexArray& spectrum, int from = 1)
{
    // Starting at 1 by default leaves out the mean, which would often be the largest value. Of
    // equal values the lowest frequency wins; `from` must itself be a valid index.
    int strongest = from;
    for (int k = from; k <= static_cast<int>(spectrum.size()) / 2; ++k)
        if (Modulus(spectrum[k]) > Modulus(spectrum[strongest])) strongest = k;
    return strongest;
}

// The spectrum's largest modulus at least `apart` bins from `peak`, in dB
// below the peak's (1 .. N/2, above the mean's bins).
double LeakageDecibels(const TComplexArray& spectrum, int peak, int apart)
{
    double far = 0;
    for (int k = 2; k <= static_cast<int>(spectrum.size()) / 2; ++k)
        if (std::abs(k - peak) >= apart) far = std::max(far, Modulus(spectrum[k]));
    // Negative when the far bins are weaker than the peak: a hundredth of its modulus gives -40.
    // If the far bins are all zero the result is minus infinity.
    return 20 * std::log10(far / Modulus(spectrum[peak]));
}

double Largest(const TSamples& samples)
{
    // Starts below every finite value, so that samples that are all negative still give their own
    // maximum. No row may be empty, since its maximum is dereferenced.
    double largest = -HUGE_VAL;
    for (const TSampleRow& row : samples) largest = std::max(largest, *std::max_element(row.begin(), row.end()));
    return largest;
}

// The RMS width of the values' squares along the rows, about their mean position.
double Width(const std::vector<std::pair<double, double>>& placeAndWeight)
{
    double sum = 0, first = 0, second = 0;
    for (const auto& [place, weight] : placeAndWeight) {
        sum += weight;
        first += place * weight;
        second += place * place * weight;
    }
    // The variance is the mean square less the squared mean: places 0 and 2 of equal weight give a
    // mean of 1 and a width of sqrt(2 - 1) = 1. Weights that add up to zero give NaN.
    const double mean = first / sum;
    return std::sqrt(second / sum - mean * mean);
}

// Every row adds to the same columns, so this is the horizontal width only. Squared values are the
// weights, to match the squared moduli in SpectrumWidth; a non-zero background would widen the
// result.
double PictureWidth(const TSamples& picture)
{
    std::vector<std::pair<double, double>> weights;
    for (const TSampleRow& row : picture)
        for (std::size_t x = 0; x < row.size(); ++x) weights.emplace_back(static_cast<double>(x), row[x] * row[x]);
    return Width(weights);
}

// Places are signed frequencies, because the energy around 0 lies at both ends of a row: taken by
// index, a narrow spectrum would seem as wide as the whole row.
double SpectrumWidth(const TComplex2DArray& spectrum)
{
    const int n = Side(spectrum);
    std::vector<std::pair<double, double>> weights;
    for (const TComplexArray& row : spectrum)
        for (int v = 0; v < n; ++v)
            weights.emplace_back(SignedFrequency(v, n), row[v].Re * row[v].Re + row[v].Im * row[v].Im);
    return Width(weights);
}

// Pearson's coefficient, -1..1, from running sums in one pass. Brightness offsets and positive
// contrast factors drop out. `b` needs at least the rows and columns of `a`; a constant picture
// gives 0 / 0, and a comparison with that NaN is false.
double Correlation(const TSamples& a, const TSamples& b)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, count = 0;
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            sa += a[r][c];
            sb += b[r][c];
            saa += a[r][c] * a[r][c];
            sbb += b[r][c] * b[r][c];
            sab += a[r][c] * b[r][c];
            ++count;
        }
    const double covariance = sab - sa * sb / count;
    return covariance / std::sqrt((saa - sa * sa / count) * (sbb - sb * sb / count));
}

}  // namespace

// Tests the shift theorem, which holds exactly only for a cyclic shift, where what leaves one side
// enters at the other. The pictures must be square, as both directions divide by the same n.
TLessonClaim ShiftClaim(const TSamples& first, const TSamples& moved, int dx, int dy)
{
    const TComplex2DArray a = SpectrumOf(first), b = SpectrumOf(moved);
    const int n = Side(a);
    const double largest = LargestModulus(a);
    double modulusChange = 0, turnError = 0;
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v) {
            // The moduli are compared on their own, then the complex values after turning, so a
            // wrong phase shows in turnError even where the modulus agrees. With n = 256, dx = 64
            // and dy = 0, v = 5 gives 320 % 256 = 64, a turn of -π/2.
            modulusChange = std::max(modulusChange, std::abs(Modulus(a[u][v]) - Modulus(b[u][v])));
            // Whole turns left out, so that the angle is exact.
            const double angle = -2 * std::numbers::pi * ((v * dx + u * dy) % n) / n;
            const TComplex turned{a[u][v].Re * std::cos(angle) - a[u][v].Im * std::sin(angle),
                                  a[u][v].Re * std::sin(angle) + a[u][v].Im * std::cos(angle)};
            turnError = std::max(turnError, Modulus({b[u][v].Re - turned.Re, b[u][v].Im - turned.Im}));
        }
    // The turned values get a looser limit than the moduli, since the sine, cosine and product add
    // rounding of their own.
    return {
        QStringLiteral("The modulus changed by at most %1 of its largest value: only by rounding. Each value turned "
                       "by −2π (%2 kx + %3 ky) / %4, to within %5 of the largest value.")
            .arg(Rounded(modulusChange / largest))
            .arg(dx)
            .arg(dy)
            .arg(n)
            .arg(Rounded(turnError / largest)),
        modulusChange <= cRounding * largest && turnError <= 1e-9 * largest};
}

// The dips are whole bins compared exactly, so the larger square's dip must fall on a bin: in a
// picture 256 wide, squares of 32 and 64 have their first zeros at 8 and 4. If neither spectrum
// dips, both give n / 2 and the claim fails.
TLessonClaim ScalingClaim(const TSamples& first, const TSamples& twiceAsLarge)
{
    const int small = FirstDip(SpectrumOf(first)), large = FirstDip(SpectrumOf(twiceAsLarge));
    return {
        QStringLiteral("Along the horizontal axis the first dark gap lies %1 cycles from the middle for the smaller "
                       "square and %2 for the square twice its size: half as far.")
            .arg(small)
            .arg(large),
        small == 2 * large};
}

TLessonClaim RotationClaim(const TSamples& first, const TSamples& turned, double degrees)
{
    const double before = ArmDirection(SpectrumOf(first)), after = ArmDirection(SpectrumOf(turned));
    // Directions repeat every 90 degrees, so the difference is wrapped: from 80 to 10 is 10 - 80 +
    // 90 = 20. A full quarter turn would read as 0, so `degrees` has to lie well between 0 and 90.
    const double turn = std::fmod(after - before + 90, 90);
    return {QStringLiteral("The spectrum's arms (a quarter turn apart) point at %1° before "
                           "and at %2° after: they turned by %3°, as the square did.")
                .arg(before, 0, 'f', 1)
                .arg(after, 0, 'f', 1)
                .arg(turn, 0, 'f', 1),
            std::abs(turn - degrees) <= 2};
}

// Reaches the 2-D spectrum in two other ways, as an outer product of two 1-D spectra and as row
// transforms followed by column transforms, and compares both with SpectrumOf.
TLessonClaim SeparabilityClaim(const TSamples& product, int kx, int ky)
{
    const int n = static_cast<int>(product.size());
    const TComplex2DArray spectrum = SpectrumOf(product);
    const double largest = LargestModulus(spectrum);
    // Each factor's 1-D spectrum; the product picture is their product over 255.
    const TComplexArray across = SpectrumOf({StripesProduct(n, kx, 0)[0]})[0];
    // The vertical factor is copied from a column into a single row, so that SpectrumOf treats it
    // as a 1-D signal just like the horizontal one.
    TSampleRow downRow(n);
    const TSamples down = StripesProduct(n, 0, ky);
    for (int y = 0; y < n; ++y) downRow[y] = down[y][0];
    const TComplexArray downSpectrum = SpectrumOf({downRow})[0];
    TComplex2DArray outer(n, TComplexArray(n));
    // Row u takes the vertical factor's frequency and column v the horizontal one's. The product
    // of two factors of up to 255 was scaled by 1/255 in the picture, and the transform is linear,
    // so the same division applies here.
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v)
            outer[u][v] = {(across[v].Re * downSpectrum[u].Re - across[v].Im * downSpectrum[u].Im) / 255,
                           (across[v].Re * downSpectrum[u].Im + across[v].Im * downSpectrum[u].Re) / 255};
    // The 1-D transform of every row, then of every column.
    TComplex2DArray steps(n, TComplexArray(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) steps[y][x] = {product[y][x], 0};
    for (TComplexArray& row : steps) FFT1D(cForward, n, row);
    for (int x = 0; x < n; ++x) {
        // The values are stored by rows, so each column is copied out, transformed in place and
        // written back. It must follow the row pass's results, not the original samples.
        TComplexArray column(n);
        for (int y = 0; y < n; ++y) column[y] = steps[y][x];
        FFT1D(cForward, n, column);
        for (int y = 0; y < n; ++y) steps[y][x] = column[y];
    }
    const double productError = LargestDifference(spectrum, outer) / largest;
    const double stepsError = LargestDifference(spectrum, steps) / largest;
    return {
        QStringLiteral("The spectrum is the stripes' 1-D spectra multiplied, to within %1 of its largest value; and "
                       "the 2-D transform is the 1-D transform of every row, then of every column, to within %2.")
            .arg(Rounded(productError))
            .arg(Rounded(stepsError)),
        productError <= cRounding && stepsError <= cRounding};
}

// Tests the convolution theorem for a cyclic blur of a square picture. Complex values are
// compared, so a kernel whose centre is displaced would fail through its phase even with the right
// moduli.
TLessonClaim ConvolutionClaim(const TSamples& picture, const TSamples& blurred, double sigma, int radius)
{
    const TComplex2DArray p = SpectrumOf(picture), b = SpectrumOf(blurred);
    const TComplex2DArray k = SpectrumOf(BlurKernel(static_cast<int>(picture.size()), sigma, radius));
    TComplex2DArray product = p;
    for (std::size_t u = 0; u < p.size(); ++u)
        for (std::size_t v = 0; v < p.size(); ++v)
            product[u][v] = {p[u][v].Re * k[u][v].Re - p[u][v].Im * k[u][v].Im,
                             p[u][v].Re * k[u][v].Im + p[u][v].Im * k[u][v].Re};
    // Divided by the unblurred picture's largest modulus, so that frequencies the blur nearly
    // removes do not inflate the error.
    const double error = LargestDifference(b, product) / LargestModulus(p);
    // Halfway to the highest frequency on the horizontal axis, a sample of how far the blur has
    // fallen there: 64 cycles for a picture 256 wide.
    const int quarter = static_cast<int>(p.size()) / 4;
    return {QStringLiteral("The blurred picture's spectrum is the photograph's times the blur's own spectrum (1 in the "
                           "middle, %1 at %2 cycles), to within %3 of the largest value.")
                .arg(Rounded(Modulus(k[0][quarter])))
                .arg(quarter)
                .arg(Rounded(error)),
            error <= 1e-10};
}

// Only moduli are compared, because an aliased sine may come back with its phase reversed: over 64
// samples, 60 cycles give the same samples as -4 cycles, so both peaks are found at 4. Only the
// first rows are used, and they must be equally long.
TLessonClaim AliasingClaim(const TSamples& slow, const TSamples& fast)
{
    const TComplexArray a = SpectrumOf(slow)[0], b = SpectrumOf(fast)[0];
    double change = 0;
    for (std::size_t k = 0; k < a.size(); ++k) change = std::max(change, std::abs(Modulus(a[k]) - Modulus(b[k])));
    const double largest = LargestModulus({a});
    const int slowPeak = StrongestFrequency(a), fastPeak = StrongestFrequency(b);
    return {QStringLiteral("The strongest frequency besides the mean: %1 cycles for the slow sine and %2 for the fast "
                           "one; their spectra's moduli differ by at most %3 of the largest value.")
                .arg(slowPeak)
                .arg(fastPeak)
                .arg(Rounded(change / largest)),
            slowPeak == fastPeak && change <= 1e-9 * largest};
}

TLessonClaim LeakageClaim(const TSamples& sine)
{
    constexpr int cApart = 10;
    const TComplexArray plain = SpectrumOf(sine)[0];
    const std::vector<double> weights = WindowWeights({TWindowKind::Hann, 0}, static_cast<int>(sine[0].size()));
    TSamples windowed = sine;
    // Weights a copy, so that the plain and windowed spectra come from the same samples. Only row
    // 0 is a signal here.
    for (std::size_t i = 0; i < weights.size(); ++i) windowed[0][i] *= weights[i];
    const TComplexArray hann = SpectrumOf(windowed)[0];
    // Above the mean's bins: the window spreads the mean over frequencies -1 .. 1.
    const double plainLeak = LeakageDecibels(plain, StrongestFrequency(plain, 2), cApart);
    const double hannLeak = LeakageDecibels(hann, StrongestFrequency(hann, 2), cApart);
    // The leaks are negative decibels, negated for the sentence. The test wants the window to gain
    // at least 30 dB: -25 without it needs -55 or lower with it.
    return {QStringLiteral("%1 bins or more from the peak, the spectrum reaches %2 dB below the peak without a window "
                           "and %3 dB below it with the Hann window.")
                .arg(cApart)
                .arg(-plainLeak, 0, 'f', 0)
                .arg(-hannLeak, 0, 'f', 0),
            hannLeak <= plainLeak - 30};
}

// Measures overshoot as the filtered maximum less the original one. Both runs use the same filter
// text and differ only in the edge, so the edge accounts for the difference. The square's top must
// be above 0, as it divides the percentage.
TLessonClaim RingingClaim(const TSamples& square, const QString& filter)
{
    const double top = Largest(square);
    const double hard = Largest(Filtered(square, filter, QStringLiteral("hard"))) - top;
    const double smooth = Largest(Filtered(square, filter, QStringLiteral("gauss"))) - top;
    // The limits scale with the top: for 200 the hard edge must overshoot by more than 10 and the
    // Gaussian by less than 2. A Gaussian result that stays below the top gives a negative value
    // and passes too.
    return {
        QStringLiteral("Cut off hard, the filtered square rises %1 grey levels (%2 %) above its %3 beside the edges; "
                       "cut off with a Gaussian edge of the same radius, %4.")
            .arg(hard, 0, 'f', 1)
            .arg(100 * hard / top, 0, 'f', 1)
            .arg(top)
            .arg(smooth < 0.01 ? QStringLiteral("less than 0.01 grey levels")
                               : QStringLiteral("%1 grey levels").arg(smooth, 0, 'f', 2)),
        hard > 0.05 * top && smooth < 0.01 * top};
}

TLessonClaim SymmetryClaim(const TSamples& signal)
{
    const TComplex2DArray x = SpectrumOf(signal);
    const std::size_t rows = x.size(), columns = x[0].size();
    double error = 0;
    for (std::size_t u = 0; u < rows; ++u)
        for (std::size_t v = 0; v < columns; ++v) {
            // The modulo sends index 0 to itself: among 8 columns 3 pairs with 5 and 0 with 0. It
            // also makes a single row work, where u stays 0.
            const TComplex& mirror = x[(rows - u) % rows][(columns - v) % columns];
            // The conjugate flips the sign of the imaginary part, hence the plus. Where a bin is
            // its own mirror this measures twice its imaginary part, which must vanish for a real
            // signal.
            error = std::max(error, Modulus({mirror.Re - x[u][v].Re, mirror.Im + x[u][v].Im}));
        }
    const double largest = LargestModulus(x);
    return {
        QStringLiteral("X(−k) and the conjugate of X(k) differ by at most %1 of the largest value: only by rounding.")
            .arg(Rounded(error / largest)),
        error <= cRounding * largest};
}

TLessonClaim ParsevalClaim(const TSamples& picture)
{
    const TComplex2DArray x = SpectrumOf(picture);
    // Summed in long double, because rounding over all the squares could otherwise come near the
    // tolerance of 1e-12.
    long double signal = 0, spectrum = 0;
    for (const TSampleRow& row : picture)
        for (double value : row) signal += static_cast<long double>(value) * value;
    for (const TComplexArray& row : x)
        for (const TComplex& z : row)
            spectrum += static_cast<long double>(z.Re) * z.Re + static_cast<long double>(z.Im) * z.Im;
    long double count = 1;
    // The forward transform is not normalised, so the spectrum's sum is too large by the number of
    // samples: N for a single row, N x N for a picture, which must be square.
    for (std::size_t d = 0; d < (picture.size() == 1 ? 1u : 2u); ++d) count *= static_cast<long double>(x[0].size());
    spectrum /= count;
    // Relative to the signal's own sum; an all-zero picture gives NaN, and the claim fails.
    const double difference = static_cast<double>(std::abs(signal - spectrum) / signal);
    return {
        QStringLiteral("Sum of the grey levels' squares: %1. Sum of the spectrum's squared moduli over %2: %3. They "
                       "differ by %4 of either.")
            .arg(static_cast<double>(signal), 0, 'g', 10)
            .arg(static_cast<double>(count), 0, 'g', 10)
            .arg(static_cast<double>(spectrum), 0, 'g', 10)
            .arg(Rounded(difference)),
        difference <= cRounding};
}

TLessonClaim UncertaintyClaim(const TSamples& narrow, const TSamples& wide)
{
    const double narrowProduct = PictureWidth(narrow) * SpectrumWidth(SpectrumOf(narrow));
    const double wideProduct = PictureWidth(wide) * SpectrumWidth(SpectrumOf(wide));
    // Only a Gaussian reaches this lower bound. For N = 256 it is 20.37, so products from about
    // 20.17 to 20.58 pass. Both pictures must have the same size, since the bound comes from the
    // narrow one.
    const double bound = static_cast<double>(narrow.size()) / (4 * std::numbers::pi);
    const auto near = [bound](double product) { return std::abs(product / bound - 1) <= 0.01; };
    return {
        QStringLiteral("Width across in the picture times width across in the spectrum (RMS widths of the squares, in "
                       "pixels and cycles): %1 for the narrow blob, %2 for the wide one; %3 / (4π) = %4.")
            .arg(narrowProduct, 0, 'f', 2)
            .arg(wideProduct, 0, 'f', 2)
            .arg(narrow.size())
            .arg(bound, 0, 'f', 2),
        near(narrowProduct) && near(wideProduct)};
}

// The phases must win by a clear margin, not merely be ahead: 0.6 against 0.3 passes, 0.5 against
// 0.4 does not. All three pictures need the same size.
TLessonClaim PhaseClaim(const TSamples& swapped, const TSamples& magnitudesOf, const TSamples& phasesOf)
{
    const double withPhases = Correlation(swapped, phasesOf), withMagnitudes = Correlation(swapped, magnitudesOf);
    return {QStringLiteral("The picture made correlates %1 with the picture whose phases it has and %2 with the one "
                           "whose magnitudes it has.")
                .arg(withPhases, 0, 'f', 2)
                .arg(withMagnitudes, 0, 'f', 2),
            withPhases > withMagnitudes + 0.2};
}
