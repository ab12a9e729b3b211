// The phase swap: a picture with one picture's magnitudes and another's phases.
#include <gtest/gtest.h>

#include <cmath>

#include "core/PhaseSwap.h"
#include "core/SignalGenerator.h"
#include "engine/MathErrors.h"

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
        EXPECT_GT(withPhases, 0.5) << name;
        EXPECT_GT(withPhases, withMagnitudes + 0.3) << name;
        for (const TSampleRow& row : swapped)
            for (double grey : row) {
                ASSERT_GE(grey, 0) << name;
                ASSERT_LE(grey, 255) << name;
                ASSERT_EQ(grey, std::round(grey)) << name;
            }
    }
}

TEST(PhaseSwap, APictureWithItsOwnPhaseIsItself)
{
    const TSamples blob = Generate("blob:sigma=5,x=10,y=20", 32);
    const TSamples same = PhaseSwapped(blob, blob);
    for (std::size_t r = 0; r < blob.size(); ++r)
        for (std::size_t c = 0; c < blob.size(); ++c) EXPECT_EQ(same[r][c], std::round(blob[r][c])) << r << ", " << c;
}

TEST(PhaseSwap, PicturesOfOtherSizesAreRefused)
{
    const TSamples small = Generate("checker:cell=4", 16);
    const TSamples large = Generate("checker:cell=4", 32);
    EXPECT_THROW(PhaseSwapped(small, large), Exception);
    EXPECT_THROW(PhaseSwapped(Generate("sine:f=3", 16), Generate("sine:f=3", 16)), Exception);
}

}  // namespace
