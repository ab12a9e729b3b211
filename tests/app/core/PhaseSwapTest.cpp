// The phase swap: a picture with one picture's magnitudes and another's phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/signals/PhaseSwap.h"
#include "core/signals/SignalGenerator.h"
#include "core/run/EngineNames.h"

namespace {

TSamples Generate(const char* text, int size)
{
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(QString::fromLatin1(text));
    EXPECT_TRUE(recipe.value) << text;
    return GenerateSignal(*recipe.value, size);
}

// Pearson's correlation of two pictures of one size.
double Correlation(const TSamples& a, const TSamples& b)
{
    // One pass gathers the sums; the covariance is then divided by the root of both variances. For
    // 1, 2, 3 against 2, 4, 6 that is (28 - 24) / sqrt(2 x 8) = 1. Adding a constant or scaling by
    // a positive factor leaves the result unchanged, so a stretched picture can be compared with
    // its source. A flat picture has no variance and gives 0 / 0, which fails the comparisons
    // below.
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            n += 1;
            sa += a[r][c];
            sb += b[r][c];
            saa += a[r][c] * a[r][c];
            sbb += b[r][c] * b[r][c];
            sab += a[r][c] * b[r][c];
        }
    return (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

TEST(PhaseSwap, ThePictureLooksLikeTheOneThatGaveThePhases)
{
    // Pictures of broad spectra, as photographs have, in different places.
    const TSamples square = Generate("square:side=24,angle=30,x=40,y=24", 64);
    const TSamples small = Generate("square:side=16,x=20,y=44", 64);
    const TSamples blob = Generate("blob:sigma=6,x=20,y=40", 64);
    for (const auto& [magnitudes, phases, name] :
         {std::tuple{&square, &small, "a square's magnitudes, another's phases"},
          std::tuple{&small, &square, "the other way round"},
          std::tuple{&blob, &square, "a blob's magnitudes, a square's phases"}}) {
        const TSamples swapped = PhaseSwapped(*magnitudes, *phases);
        const double withPhases = Correlation(swapped, *phases);
        const double withMagnitudes = Correlation(swapped, *magnitudes);
        // The first bound asks for a real likeness to the picture of the phases; the second rules
        // out a result that resembles both sources equally.
        EXPECT_GT(withPhases, 0.5) << name;
        EXPECT_GT(withPhases, withMagnitudes + 0.3) << name;
        for (const TSampleRow& row : swapped)
            for (double grey : row) {
                // The result must hold whole grey levels. ASSERT stops at the first bad value
                // instead of reporting up to 64 x 64 of them.
                ASSERT_GE(grey, 0) << name;
                ASSERT_LE(grey, 255) << name;
                ASSERT_EQ(grey, std::round(grey)) << name;
            }
    }
}

// Itself, stretched to span the grey levels.
TEST(PhaseSwap, APictureWithItsOwnPhaseIsItselfStretched)
{
    const TSamples blob = Generate("blob:sigma=5,x=10,y=20", 32);
    const TSamples same = PhaseSwapped(blob, blob);
    // Correlation ignores the stretch, but rounding to whole levels keeps it from being exactly 1.
    EXPECT_GT(Correlation(same, blob), 0.999);
    // The two start at the opposite ends of the range, so the first pixels already pull them to
    // real values.
    double lowest = 255, highest = 0;
    for (const TSampleRow& row : same)
        for (const double grey : row) lowest = std::min(lowest, grey), highest = std::max(highest, grey);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 255);
}

// What is left of a picture where every value is the average of its 3 x 3 neighbours'.
TSamples Edges(const TSamples& picture)
{
    // The row count serves for the columns as well, so the picture must be square.
    const auto n = static_cast<int>(picture.size());
    TSamples edges = picture;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double sum = 0;
            // Neighbours wrap round the borders, as the transform treats a picture as periodic;
            // adding n keeps the index from going negative, so with n = 64 row -1 becomes 63. The
            // sums read the untouched picture, not the edges already written. An even area gives
            // 0.
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) sum += picture[(r + dr + n) % n][(c + dc + n) % n];
            edges[r][c] = picture[r][c] - sum / 9;
        }
    return edges;
}

// A flat spectrum (a single dot's) with a picture's phases: the picture's
// edges, drawn as outlines, and within the grey levels however faint.
TEST(PhaseSwap, EqualMagnitudesWithAPicturesPhasesDrawItsEdges)
{
    const TSamples square = Generate("square:side=24,angle=30,x=40,y=24", 64);
    TSamples dot(64, TSampleRow(64, 0.0));
    // A dot at the origin adds no phase, so every coefficient of its transform is 255.
    dot[0][0] = 255;
    const TSamples outline = PhaseSwapped(dot, square);
    const TSamples elsewhere = Generate("square:side=16,x=20,y=44", 64);
    EXPECT_GT(Correlation(Edges(outline), Edges(square)), 0.35);
    // Edges of a square lying elsewhere serve as the control: outlines as such must not be enough
    // to score.
    EXPECT_GT(Correlation(Edges(outline), Edges(square)), Correlation(Edges(outline), Edges(elsewhere)) + 0.3);
    double lowest = 255, highest = 0;
    for (const TSampleRow& row : outline)
        for (const double grey : row) lowest = std::min(lowest, grey), highest = std::max(highest, grey);
    EXPECT_EQ(highest - lowest, 255) << "stretched, not a flat grey";
}

TEST(PhaseSwap, PicturesOfOtherSizesAreRefused)
{
    const TSamples small = Generate("checker:cell=4", 16);
    const TSamples large = Generate("checker:cell=4", 32);
    EXPECT_THROW(PhaseSwapped(small, large), Exception);
    // These two match each other in size and are refused all the same.
    EXPECT_THROW(PhaseSwapped(Generate("sine:f=3", 16), Generate("sine:f=3", 16)), Exception);
}

}  // namespace
