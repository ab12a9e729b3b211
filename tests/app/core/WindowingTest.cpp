// The windows' weights against their formulas, their text, and how a 2-D
// signal is weighted.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/signals/Windowing.h"

namespace {

// The sixth-of-a-circle steps and tapers below need pi in double precision, since the results are
// compared to within 1e-15.
constexpr double cPi = std::numbers::pi;

TEST(Windowing, WeightsAreThePeriodicFormulas)
{
    // The number of weights in a case also sets the window length N that is asked for, so a case
    // is added by writing out its weights. In the second Gaussian case sigma N/2 is 2 * 4 / 2 = 4,
    // which makes n = 0 give exp(-(2/4)^2 / 2) = exp(-1/8).
    const struct {
        TWindowChoice window;
        std::vector<double> weights;
    } cases[] = {
        {{TWindowKind::None, 0}, {1, 1, 1}},
        // 0.5 - 0.5 cos(2 pi n / N): zero at n = 0, one at N/2, never a second zero.
        {{TWindowKind::Hann, 0}, {0, 0.5, 1, 0.5}},
        {{TWindowKind::Hann, 0}, {0, 0.5 - 0.5 * std::cos(2 * cPi / 5), 0.5 - 0.5 * std::cos(4 * cPi / 5),
                                  0.5 - 0.5 * std::cos(6 * cPi / 5), 0.5 - 0.5 * std::cos(8 * cPi / 5)}},
        // alpha 0.5 on 8: the tapers cover x < 0.25 and x > 0.75.
        {{TWindowKind::Tukey, 0.5}, {0, 0.5, 1, 1, 1, 1, 1, 0.5}},
        {{TWindowKind::Tukey, 0}, {1, 1, 1, 1}},
        // exp(-((n - N/2) / (sigma N / 2))^2 / 2) with sigma N/2 = 1.
        {{TWindowKind::Gauss, 0.5}, {std::exp(-2.0), std::exp(-0.5), 1, std::exp(-0.5)}},
        {{TWindowKind::Gauss, 2}, {std::exp(-1.0 / 8), std::exp(-1.0 / 32), 1, std::exp(-1.0 / 32)}},
    };
    for (const auto& c : cases) {
        const std::vector<double> weights = WindowWeights(c.window, static_cast<int>(c.weights.size()));
        // Stops the test on a wrong length, because the loop below indexes both vectors with the
        // same n.
        ASSERT_EQ(weights.size(), c.weights.size());
        for (std::size_t n = 0; n < weights.size(); ++n)
            EXPECT_NEAR(weights[n], c.weights[n], 1e-15) << WindowChoiceText(c.window).toStdString() << " n " << n;
    }
}

TEST(Windowing, EveryWindowIsSymmetricAboutTheMiddleAndTukeyOneIsHann)
{
    const TWindowChoice windows[] = {{TWindowKind::Hann, 0}, {TWindowKind::Tukey, 0.3}, {TWindowKind::Gauss, 0.4}};
    for (const int length : {1, 2, 7, 64, 255}) {
        for (const TWindowChoice& window : windows) {
            const std::vector<double> w = WindowWeights(window, length);
            // A periodic window has its partner of n at N - n: for length 7, index 1 pairs with 6
            // and 3 with 4. Index 0 would pair with w[7], past the end, so the loop starts at 1
            // and checks nothing for length 1.
            for (int n = 1; n < length; ++n) EXPECT_NEAR(w[n], w[length - n], 1e-15) << length << " " << n;
            for (const double v : w) EXPECT_TRUE(v >= 0 && v <= 1);
        }
        const std::vector<double> hann = WindowWeights({TWindowKind::Hann, 0}, length);
        // With alpha 1 the two tapers meet in the middle and leave no flat part, which is the Hann
        // window.
        const std::vector<double> tukey = WindowWeights({TWindowKind::Tukey, 1}, length);
        for (int n = 0; n < length; ++n) EXPECT_NEAR(tukey[n], hann[n], 1e-15) << length << " " << n;
    }
}

TEST(Windowing, A2DSignalIsWeightedByTheProductOfItsRowsAndColumnsWindows)
{
    const TWindowChoice hann{TWindowKind::Hann, 0};
    // Real and imaginary parts differ, 2 and 1, so a window applied to one part alone or with the
    // parts swapped would show.
    TComplex2DArray values(4, TComplexArray(8, MakeComplex(2, 1)));
    ApplyWindow(hann, values, 2);
    const std::vector<double> across = WindowWeights(hann, 8), down = WindowWeights(hann, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            // For r = 1, c = 2 both weights are 0.5, so 2 + 1i becomes 0.5 + 0.25i.
            EXPECT_DOUBLE_EQ(values[r][c].Re, 2 * down[r] * across[c]);
            EXPECT_DOUBLE_EQ(values[r][c].Im, down[r] * across[c]);
        }
    // 1-D: the one row only, across.
    TComplex2DArray row(1, TComplexArray(4, MakeComplex(1, 0)));
    // A Hann window of length 1 is the single weight 0. Weighting down the one row as well would
    // wipe the signal out, and the 1 expected at column 2 would fail.
    ApplyWindow(hann, row, 1);
    EXPECT_EQ(row[0][2].Re, 1);
    EXPECT_DOUBLE_EQ(row[0][1].Re, 0.5);
}

TEST(Windowing, TextsParseAndReadBack)
{
    const std::pair<QString, TWindowChoice> cases[] = {
        {"none", {}},
        {"hann", {TWindowKind::Hann, 0}},
        {" tukey:0.25 ", {TWindowKind::Tukey, 0.25}},
        {"tukey:0", {TWindowKind::Tukey, 0}},
        {"tukey:1", {TWindowKind::Tukey, 1}},
        {"gauss:0.4", {TWindowKind::Gauss, 0.4}},
        {"gauss:1e-3", {TWindowKind::Gauss, 0.001}},
    };
    for (const auto& [text, window] : cases) {
        const TParsed<TWindowChoice> parsed = ParseWindowChoice(text);
        ASSERT_TRUE(parsed.value) << text.toStdString() << ": " << parsed.error.toStdString();
        EXPECT_EQ(*parsed.value, window) << text.toStdString();
        // Writing the choice as text and parsing it again must give an equal choice, whatever
        // spelling the case began with, such as 1e-3.
        EXPECT_EQ(ParseWindowChoice(WindowChoiceText(window)).value, window) << text.toStdString();
    }
}

TEST(Windowing, BadTextsSayWhatIsExpected)
{
    // Each message is looked for as a part of the error, so most cases quote just the piece that
    // matters. Infinity is above 0 and still refused, and NaN must be refused though it compares
    // false with any bound.
    const std::pair<QString, QString> cases[] = {
        {"", "unknown window \"\": none, hann, tukey:ALPHA or gauss:SIGMA"},
        {"hamming", "unknown window \"hamming\""},
        {"hann:2", "unknown window \"hann:2\""},
        {"tukey", "the Tukey window needs ALPHA from 0 to 1, as tukey:0.5, not \"tukey\""},
        {"tukey:1.5", "ALPHA from 0 to 1"},
        {"tukey:-0.1", "ALPHA from 0 to 1"},
        {"tukey:x", "ALPHA from 0 to 1"},
        {"gauss:0", "the Gaussian window needs SIGMA above 0"},
        {"gauss:-1", "SIGMA above 0"},
        {"gauss:inf", "SIGMA above 0"},
        {"gauss:nan", "SIGMA above 0"},
    };
    for (const auto& [text, message] : cases) {
        const TParsed<TWindowChoice> parsed = ParseWindowChoice(text);
        EXPECT_FALSE(parsed.value) << text.toStdString();
        EXPECT_TRUE(parsed.error.contains(message)) << text.toStdString() << ": " << parsed.error.toStdString();
    }
}

}  // namespace
