// The preset filters: their weights at chosen frequencies against the
// formulas, and the texts they are parsed from.
#include <gtest/gtest.h>

#include <cmath>

#include "core/filters/FilterPresets.h"

namespace {

// One row of the table: the two texts to parse, the signed frequency to ask about and the weight
// that must come back. The frequencies are plain numbers, not mask indices, so a row can ask about
// a negative one directly.
struct WeightCase {
    const char* filter;
    const char* edge;
    double kx, ky;
    double weight;
};

// Each row passes through the parser and then PresetWeight, so a misread number and a wrong
// formula both fail here. The points (3, 4) and (5, 1) sit at rho = 5 and rho = sqrt(26), that is
// exactly on the radius of 5 and just outside it.
TEST(FilterPresets, WeightsAtChosenFrequenciesAreTheFormulas)
{
    // The Gauss weight at rho = R is exp(-1/2) for any R, written below as 1 / sqrt(e): for
    // lowpass:2 at (2, 0) it is exp(-4 / 8).
    const double e = std::exp(1.0);
    // The two soft edges build a band differently. Gauss subtracts two lowpasses: bandpass:1:2 at
    // rho = 2 is exp(-4 / 8) - exp(-4 / 2). Butterworth multiplies a highpass at R1 by a lowpass
    // at R2: bandpass:2:4 of order 1 at rho = 2 is 1/2 times 1 / (1 + (2 / 4)^2) = 0.8, so 0.4. A
    // notch is a product over its two centres: for notch:3:0:1 at the origin both lie at distance
    // 3, which gives 1 - exp(-9 / 2) twice.
    const WeightCase cases[] = {
        // Hard: lowpass keeps rho <= R, highpass rho > R, the band R1 < rho <= R2.
        {"lowpass:5", "hard", 0, 0, 1},
        {"lowpass:5", "hard", 3, 4, 1},
        {"lowpass:5", "hard", 5, 1, 0},
        {"highpass:5", "hard", -3, 4, 0},
        {"highpass:5", "hard", 0, 0, 0},
        {"highpass:5", "hard", 5, 1, 1},
        {"bandpass:3:5", "hard", 3, 0, 0},
        {"bandpass:3:5", "hard", 0, -5, 1},
        {"bandstop:3:5", "hard", 0, -5, 0},
        {"bandstop:3:5", "hard", 3, 0, 1},
        {"lowpass:0", "hard", 0, 0, 1},
        {"highpass:0", "hard", 0, 0, 0},
        // Notch: the discs about (KX, KY) and (-KX, -KY), not about their wrapped images.
        {"notch:4:-3:1", "hard", 4, -3, 0},
        {"notch:4:-3:1", "hard", -4, 2, 0},
        {"notch:4:-3:1", "hard", 4, -1, 1},
        // Gauss: exp(-rho^2 / (2 R^2)) and what is made of it.
        {"lowpass:2", "gauss", 0, 0, 1},
        {"lowpass:2", "gauss", 2, 0, 1 / std::sqrt(e)},
        {"highpass:2", "gauss", 0, 2, 1 - 1 / std::sqrt(e)},
        {"bandpass:1:2", "gauss", 0, 0, 0},
        {"bandpass:1:2", "gauss", 2, 0, std::exp(-0.5) - std::exp(-2.0)},
        {"bandstop:1:2", "gauss", 2, 0, 1 - (std::exp(-0.5) - std::exp(-2.0))},
        {"notch:3:0:1", "gauss", 3, 0, 0},
        {"notch:3:0:1", "gauss", 0, 0, (1 - std::exp(-4.5)) * (1 - std::exp(-4.5))},
        // Butterworth of order n: 1/2 at the radius, highpass 0 at rho = 0.
        {"lowpass:4", "butterworth:2", 4, 0, 0.5},
        {"lowpass:4", "butterworth:2", 0, 0, 1},
        {"lowpass:4", "butterworth:2", 0, 8, 1 / 17.0},
        {"highpass:4", "butterworth:1", 0, 0, 0},
        {"highpass:4", "butterworth:1", 2, 0, 1 / 5.0},
        {"bandpass:2:4", "butterworth:1", 0, 2, 0.5 * 0.8},
        {"bandstop:2:4", "butterworth:1", 0, 2, 1 - 0.5 * 0.8},
        {"notch:1:1:2", "butterworth:1", 1, 1, 0},
        {"notch:1:1:2", "butterworth:1", 0, 0, 1 / 9.0},  // (R / d)^2 = 2 for both centres
    };
    for (const WeightCase& test : cases) {
        const TFilterPreset preset = ParseFilterPreset(QString::fromLatin1(test.filter), QString::fromLatin1(test.edge));
        // The expected numbers come from other expressions than the code's, so the last bits may
        // differ. The tolerance is a few rounding steps of a double near 1.
        EXPECT_NEAR(PresetWeight(preset, test.kx, test.ky), test.weight, 1e-15)
            << test.filter << " " << test.edge << " at (" << test.kx << ", " << test.ky << ")";
    }
}

// The comparison is exact because PresetMask must give the very doubles of PresetWeight, not
// merely close ones.
TEST(FilterPresets, AMaskIsTheWeightsAtFftfreqFrequenciesAndAOneDimensionalOneIsTheRowKyZero)
{
    // The centre has kx different from ky, so a mask with rows and columns swapped would fail.
    const TFilterPreset preset = ParseFilterPreset("notch:2:1:1.5", "gauss");
    // An odd and an even size, as the split between positive and negative frequencies falls
    // differently: 7 gives 0 to 3 and then -3 to -1, while 8 gives 0 to 3 and then -4 to -1.
    for (const int n : {7, 8}) {
        const TFilterMask mask = PresetMask(preset, n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // Indices below (n + 1) / 2 are their own frequency and the rest wrap to index -
                // n. For n = 8 the limit is 4, so index 4 is -4; for n = 7 it is also 4, and index
                // 4 is -3.
                const double kx = c < (n + 1) / 2 ? c : c - n, ky = r < (n + 1) / 2 ? r : r - n;
                EXPECT_EQ(mask.At(r, c), PresetWeight(preset, kx, ky)) << n << ": " << r << ", " << c;
            }
        // A height of 1 leaves row 0 alone, whose ky is 0, while kx runs over the same wrapped
        // order as in the square mask.
        const TFilterMask row = PresetMask(preset, n, 1);
        for (int c = 0; c < n; ++c) EXPECT_EQ(row.At(0, c), PresetWeight(preset, c < (n + 1) / 2 ? c : c - n, 0));
    }
}

struct RecipeCase {
    const char* filter;
    const char* edge;
    const char* message;  // a part of it
};

TEST(FilterPresets, BadTextsAreRefusedWithWhatIsWrong)
{
    // A radius of 0 is refused for the soft edges only: the weight table above takes lowpass:0
    // with a hard edge. The words inf and nan are listed because a general number parser may well
    // accept them, and a radius must be finite.
    const RecipeCase cases[] = {
        {"smooth:3", "hard", "unknown filter \"smooth:3\": lowpass:R, highpass:R"},
        {"", "hard", "unknown filter \"\""},
        {"lowpass", "hard", "lowpass takes 1 number, as lowpass:R"},
        {"bandpass:3", "hard", "bandpass takes 2 numbers, as bandpass:R1:R2"},
        {"notch:1:2", "hard", "notch takes 3 numbers, as notch:KX:KY:R"},
        {"lowpass:ten", "hard", "\"ten\" is not a number"},
        {"lowpass:inf", "hard", "\"inf\" is not a number"},
        {"lowpass:nan", "hard", "\"nan\" is not a number"},
        {"highpass:-2", "hard", "a radius cannot be negative"},
        {"notch:1:1:-1", "hard", "a radius cannot be negative"},
        {"bandpass:5:5", "hard", "R1 must be smaller than R2"},
        {"bandstop:6:2", "gauss", "R1 must be smaller than R2"},
        {"lowpass:0", "gauss", "needs radii above 0"},
        {"bandpass:0:3", "butterworth:2", "needs radii above 0"},
        {"lowpass:3", "soft", "unknown edge \"soft\": hard, gauss or butterworth:ORDER"},
        {"lowpass:3", "butterworth", "butterworth needs its order"},
        {"lowpass:3", "butterworth:0", "butterworth needs its order"},
        {"lowpass:3", "butterworth:1.5", "butterworth needs its order"},
        {"lowpass:3", "gauss:2", "unknown edge \"gauss:2\""},
    };
    for (const RecipeCase& test : cases) {
        // The exception is caught by hand because its message is checked too. An exception of
        // another type is not caught here and fails the test.
        try {
            ParseFilterPreset(QString::fromLatin1(test.filter), QString::fromLatin1(test.edge));
            ADD_FAILURE() << test.filter << " " << test.edge << " was taken";
        } catch (const EFilterTextError& error) {
            // Only a part has to be found, so the message may say more around it without breaking
            // the test.
            EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos)
                << test.filter << " " << test.edge << ": " << error.what();
        }
    }
}

TEST(FilterPresets, APresetMadeInCodeIsCheckedAsATextIs)
{
    TFilterPreset gauss;
    gauss.edge = TFilterEdge::Gauss;  // radius 0: every weight would be 0 / 0
    EXPECT_THROW(PresetMask(gauss, 8, 8), EFilterTextError);
    // The radii are the wrong way round, 4 above 2. The parser refuses such a text, and PresetMask
    // has to refuse the same numbers when no text was involved.
    TFilterPreset band;
    band.kind = TFilterKind::Bandpass;
    band.r1 = 4;
    band.r2 = 2;
    EXPECT_THROW(PresetMask(band, 8, 8), EFilterTextError);
    // The radius is good here and the order is left at its default, so the order alone is the
    // reason for the refusal.
    TFilterPreset butterworth;
    butterworth.r1 = 3;
    butterworth.edge = TFilterEdge::Butterworth;
    EXPECT_THROW(PresetMask(butterworth, 8, 8), EFilterTextError);
    butterworth.order = 1;
    // Column 3 of row 0 is kx = 3, exactly the radius, where Butterworth gives 1 / (1 + 1). That
    // is an exact double, so no tolerance is needed.
    EXPECT_EQ(PresetMask(butterworth, 8, 8).At(0, 3), 0.5);
}

TEST(FilterPresets, GoodTextsGiveTheirNumbers)
{
    const TFilterPreset notch = ParseFilterPreset("notch:-12.5:3:2", "butterworth:4");
    EXPECT_EQ(notch.kind, TFilterKind::Notch);
    EXPECT_EQ(notch.kx, -12.5);
    EXPECT_EQ(notch.ky, 3);
    EXPECT_EQ(notch.r1, 2);
    EXPECT_EQ(notch.edge, TFilterEdge::Butterworth);
    EXPECT_EQ(notch.order, 4);
    // Without a second argument the edge is hard. An exponent is a valid number: 1e1 is read as
    // 10.
    const TFilterPreset band = ParseFilterPreset("bandstop:1e1:20");
    EXPECT_EQ(band.kind, TFilterKind::Bandstop);
    EXPECT_EQ(band.r1, 10);
    EXPECT_EQ(band.r2, 20);
    EXPECT_EQ(band.edge, TFilterEdge::Hard);
}

}  // namespace

// The texts a preset is written as (the undo step's label, the dialog's
// result) read back as the same preset, for every kind of the table.
TEST(FilterPresets, APresetsTextsReadBackAsThePreset)
{
    // The texts are compared letter for letter, so each has to be in the form FilterText and
    // EdgeText write. Fractions, negative centres and a six-digit number are among them, to catch
    // digits lost on the way.
    const std::pair<const char*, const char*> texts[] = {
        {"lowpass:20", "hard"},           {"highpass:0.5", "gauss"},        {"bandpass:3:12.25", "butterworth:4"},
        {"bandstop:0.001:7", "hard"},     {"notch:-16:10:2", "gauss"},      {"notch:0.333333:-2.5:1", "butterworth:1"},
    };
    for (const auto& [filter, edge] : texts) {
        const TFilterPreset preset = ParseFilterPreset(QString::fromLatin1(filter), QString::fromLatin1(edge));
        EXPECT_EQ(FilterText(preset).toStdString(), filter);
        EXPECT_EQ(EdgeText(preset).toStdString(), edge);
    }
    // This loop follows the table itself, so a kind added to FilterKinds is tested without a new
    // text above.
    for (const TFilterKindInfo& kind : FilterKinds()) {
        TFilterPreset preset;
        preset.kind = kind.kind;
        // One set of numbers has to suit every kind: r1 stays below r2 for the bands, and kx moves
        // a notch off the origin.
        preset.r1 = 4;
        preset.r2 = 9;
        preset.kx = 3;
        const TFilterPreset again = ParseFilterPreset(FilterText(preset), EdgeText(preset));
        EXPECT_EQ(again.kind, preset.kind) << kind.keyword;
        // The masks are compared, not the fields, because a text carries only the numbers its kind
        // takes. A lowpass text has one radius, so r2 and kx do not come back, but they must not
        // change the weights either.
        EXPECT_EQ(PresetMask(again, 32, 32), PresetMask(preset, 32, 32)) << kind.keyword;
    }
}
