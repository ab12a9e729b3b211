// Padding: the lengths padded to, which sample fills each new place, and
// the padding's text.
#include <gtest/gtest.h>

#include "core/signals/EngineLengths.h"
#include "core/run/EngineNames.h"
#include "core/signals/Padding.h"

namespace {

TEST(Padding, LengthsAreTheNextAcceptedOrTheNextPowerOfTwo)
{
    // The lengths sit where the two targets part: 257 is accepted as it stands but its next power
    // of two is 512, and 4099 moves only to 4100 = 4 x 25 x 41 against 8192.
    const struct {
        int length, accepted, power;
    } cases[] = {
        {1, 1, 1},
        {3, 3, 4},
        {256, 256, 256},
        {257, 257, 512},
        {1021, 1021, 1024},
        {1031, 1032, 2048},  // 1031 is a prime above 1021
        {2062, 2064, 4096},  // 2 x 1031, then the prime 2063
        {4095, 4095, 4096},
        {4099, 4100, 8192},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextAcceptedLength(c.length), c.accepted) << c.length;
        EXPECT_EQ(NextPowerOfTwo(c.length), c.power) << c.length;
        // The length must follow the target alone, so the two targets are paired with different
        // fill modes.
        EXPECT_EQ(PaddedLength({TPadMode::Zeros, TPadTarget::NextAccepted}, c.length), c.accepted) << c.length;
        EXPECT_EQ(PaddedLength({TPadMode::Mirror, TPadTarget::PowerOfTwo}, c.length), c.power) << c.length;
        // A default choice pads nothing: 1031 stays 1031 although it is not an accepted length.
        EXPECT_EQ(PaddedLength({}, c.length), c.length) << c.length;
    }
    // Nothing between a length and the next accepted one is accepted.
    for (int n = 1; n <= 4200; ++n) {
        // Two conditions pin the answer down: next is accepted, and the lengths from n up to next
        // - 1 are not. When n is accepted itself, next equals n and the inner loop is empty.
        const int next = NextAcceptedLength(n);
        EXPECT_TRUE(FFTLengthAccepted(next)) << n;
        for (int m = n; m < next; ++m) EXPECT_FALSE(FFTLengthAccepted(m)) << m;
    }
}

TEST(Padding, NewPlacesAreFilledAsNumpyPadFillsThem)
{
    // numpy.pad(arange(3), (0, 10), mode) for 'constant', 'symmetric', 'edge'.
    const struct {
        TPadMode mode;
        // The index is the new place and the value is the old sample that fills it, with -1 for a
        // zero. Mirror repeats with period 2 x 3 = 6, so place 8 reads as place 2, and place 9 as
        // place 3, which reflects to sample 2.
        std::vector<int> sources;
    } cases[] = {
        {TPadMode::Zeros, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {TPadMode::Mirror, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0}},
        {TPadMode::Edge, {0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < static_cast<int>(c.sources.size()); ++i)
            EXPECT_EQ(PaddedSource(c.mode, i, 3), c.sources[i]) << int(c.mode) << " at " << i;
    EXPECT_EQ(PaddedSource(TPadMode::Mirror, 5, 1), 0);
}

TEST(Padding, A2DSignalBecomesASquareWithTheSignalAtTheTopLeft)
{
    // 2 rows of 3: a b c / d e f, padded to 4 x 4.
    const auto pad = [](TPadMode mode) {
        TComplex2DArray values{{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {5, 0}, {6, 10}}};
        // With 2, rows and columns both grow to 4; with 1, further down, the single row stays
        // single and only its columns grow.
        PadToSize(values, 2, 4, mode);
        std::vector<std::vector<double>> re;
        for (const TComplexArray& row : values) {
            re.emplace_back();
            for (const TComplex& z : row) re.back().push_back(z.Re);
        }
        // Sample f alone has an imaginary part, which shows that padding keeps the old samples
        // whole and in place.
        EXPECT_EQ(values[1][2].Im, 10);
        return re;
    };
    using TRows = std::vector<std::vector<double>>;
    EXPECT_EQ(pad(TPadMode::Zeros), (TRows{{1, 2, 3, 0}, {4, 5, 6, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
    // Both axes reflect: the last corner takes row 0 and column 2 of the signal, which is 3.
    EXPECT_EQ(pad(TPadMode::Mirror), (TRows{{1, 2, 3, 3}, {4, 5, 6, 6}, {4, 5, 6, 6}, {1, 2, 3, 3}}));
    EXPECT_EQ(pad(TPadMode::Edge), (TRows{{1, 2, 3, 3}, {4, 5, 6, 6}, {4, 5, 6, 6}, {4, 5, 6, 6}}));

    TComplex2DArray row{{{1, 0}, {2, 0}}};
    PadToSize(row, 1, 5, TPadMode::Mirror);
    ASSERT_EQ(row.size(), 1u);
    ASSERT_EQ(row[0].size(), 5u);
    // Two samples mirror with period 4, so place 4 reads sample 0 again.
    EXPECT_EQ(row[0][4].Re, 1);
}

TEST(Padding, TextsParseReadBackAndRefuseTheRest)
{
    // A mode without a suffix means the next accepted length.
    const std::pair<QString, TPadChoice> good[] = {
        {"none", {}},
        {"zeros", {TPadMode::Zeros, TPadTarget::NextAccepted}},
        {"mirror", {TPadMode::Mirror, TPadTarget::NextAccepted}},
        {"edge:pow2", {TPadMode::Edge, TPadTarget::PowerOfTwo}},
        {" zeros:pow2", {TPadMode::Zeros, TPadTarget::PowerOfTwo}},
    };
    for (const auto& [text, padding] : good) {
        const TParsed<TPadChoice> parsed = ParsePadChoice(text);
        ASSERT_TRUE(parsed.value) << text.toStdString() << ": " << parsed.error.toStdString();
        EXPECT_EQ(*parsed.value, padding) << text.toStdString();
        // Choices are compared, not texts, because " zeros:pow2" is accepted with a leading space
        // that need not be written back.
        EXPECT_EQ(ParsePadChoice(PadChoiceText(padding)).value, padding) << text.toStdString();
    }
    for (const QString text : {"", "zero", "mirror:pow3", "none:pow2", "pow2", "edge:"}) {
        const TParsed<TPadChoice> parsed = ParsePadChoice(text);
        EXPECT_FALSE(parsed.value) << text.toStdString();
        EXPECT_EQ(parsed.error, QStringLiteral("unknown padding \"%1\": none, or zeros, mirror or edge, each with an "
                                               "optional :pow2")
                                    .arg(text));
    }
}

}  // namespace
