// The filtered run's stages: the display in the input's scale, the
// difference, stale runs and sizes.
#include <cstring>
#include <gtest/gtest.h>

#include <limits>

#include "core/filters/FilterPresets.h"
#include "core/filters/FilteredRun.h"
#include "core/display/GreyPalette.h"
#include "core/filters/MaskTools.h"
#include "core/run/EngineNames.h"

namespace {

// Only the fields these tests need are filled in. The input cannot be left out: MakeFilterSource
// refuses a record without one.
TRunRecord Record(const TByte2DArray& bytes, int dimensions)
{
    TRunRecord record;
    record.dimensions = dimensions;
    record.input = bytes;
    return record;
}

// A picture with a different step along each axis, wrapping at 256: row 2, column 3 holds 74 + 33
// = 107, and row 6, column 4 holds 266 - 256 = 10. Swapped rows and columns therefore do not go
// unnoticed.
TByte2DArray Ramp(int n)
{
    TByte2DArray bytes(static_cast<std::size_t>(n), TByteDynArray(static_cast<std::size_t>(n)));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) bytes[r][c] = static_cast<std::uint8_t>((r * 37 + c * 11) % 256);
    return bytes;
}

// Reads the stored palette index, not the colour. It works for images of one byte per pixel only;
// x is the column and y the row, the other way round from input[r][c].
std::uint8_t Byte(const QImage& image, int x, int y)
{
    return image.constScanLine(y)[x];
}

TEST(FilteredRun, AMaskOfOnesGivesTheInputBackAndNothingRemoved)
{
    // An odd and an even size, as their spectra are laid out differently.
    for (const int n : {9, 16}) {
        const TByte2DArray input = Ramp(n);
        const TFilterSource source = MakeFilterSource(Record(input, 2), {});
        TFilterResult result;
        ASSERT_TRUE(RunFilterStages(source, TFilterMask(n, n), result));
        ASSERT_EQ(result.filtered.size(), QSize(n, n));
        ASSERT_EQ(result.difference.size(), QSize(n, n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                EXPECT_EQ(Byte(result.filtered, c, r), input[r][c]) << n << ": " << r << ", " << c;
                // Nothing was removed, so the difference is 0 and is shown as the middle grey, 128
                // + 0 / 2.
                EXPECT_EQ(Byte(result.difference, c, r), 128) << n << ": " << r << ", " << c;
            }
    }
}

TEST(FilteredRun, AMaskOfZerosRemovesEverythingAndTheDifferenceIsHalfTheInputAboveMidGrey)
{
    const TByte2DArray input = Ramp(12);
    const TFilterSource source = MakeFilterSource(Record(input, 2), {});
    TFilterResult result;
    RunFilterStages(source, TFilterMask(12, 12, 0.0), result);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) {
            EXPECT_EQ(Byte(result.filtered, c, r), 0);
            // Halves are rounded up here: an input of 37 gives 146.5 and so 147. An input of 255
            // gives 255.5, which is clamped to 255.
            EXPECT_EQ(Byte(result.difference, c, r), FilteredByte(128 + input[r][c] / 2.0));
        }
}

// The row at a time gives FilteredByte's and DifferenceByte's bytes for
// every value: halves, the values just below them, both zeros, out of range,
// infinities and NaN, at every place in a row of a length that is no
// multiple of the vectors'.
TEST(FilteredRun, ARowGivesTheBytesOfEachValue)
{
    // The value 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it gives
    // exactly 1, so rounding by floor(x + 0.5) would differ there from true rounding.
    std::vector<double> values = {0.5, 0.49999999999999994, 1.5, 1.4999999999999998, 254.5, 254.49999999999997, 255,
                                  255.5, 256, -0.0, 0.0, -0.5, -1e300, 1e300, 127.5, 128.5, 2.5, 3.5,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 100.25, -200, 511, -256.5, 383.5};
    // A fixed seed makes each run test the same values. The unsigned product wraps at 2^32 by
    // design.
    std::uint32_t seed = 7;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give a fraction from 0 up to but not including 1, so the values run
        // from -300 to below 500 and fall on both sides of the byte range.
        values.push_back((seed >> 8) / double(1u << 24) * 800 - 300);
        // Adds the exact half next to the value just pushed, for example 12.5 after 12.3, because
        // halves are where two ways of rounding part.
        values.push_back(std::floor(values.back()) + 0.5);
    }
    // Dropping up to three values from the front moves each remaining one to another place in a
    // vector, and changes how many are left over at the end of the row.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        const std::vector<double> row(values.begin() + static_cast<std::ptrdiff_t>(shift), values.end());
        std::vector<std::uint8_t> input(row.size()), filtered(row.size()), removed(row.size());
        for (std::size_t c = 0; c < input.size(); ++c) input[c] = static_cast<std::uint8_t>(c * 37 % 256);
        FilteredRowBytes(row.data(), input.data(), filtered.data(), removed.data(), row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            ASSERT_EQ(filtered[c], FilteredByte(row[c])) << row[c];
            ASSERT_EQ(removed[c], DifferenceByte(input[c], row[c])) << row[c] << " from " << int(input[c]);
        }
    }
}

TEST(FilteredRun, ValuesAreRoundedAndClampedNotStretched)
{
    struct Case {
        double value;
        int byte;
    };
    // Values below 0 and above 255 stop at the ends, and a half goes up: 254.5 becomes 255, while
    // 127.49 stays 127.
    for (const Case test : {Case{-40, 0}, Case{-0.4, 0}, Case{0.5, 1}, Case{127.49, 127}, Case{254.5, 255},
                            Case{300, 255}}) {
        EXPECT_EQ(FilteredByte(test.value), test.byte) << test.value;
    }
    EXPECT_EQ(DifferenceByte(200, 100), 178);  // 128 + 100 / 2
    EXPECT_EQ(DifferenceByte(0, 255), 1);      // 128 - 127.5, half away from zero
    // The difference here is 555, so 128 + 277.5 lies far above the range and is clamped.
    EXPECT_EQ(DifferenceByte(255, -300), 255);
    // Not stretched: a low-pass keeps the mean, as the weight at frequency 0 is 1.
    const TByte2DArray input = Ramp(32);
    TFilterResult result;
    RunFilterStages(MakeFilterSource(Record(input, 2), {}),
                    PresetMask(ParseFilterPreset("lowpass:4", "gauss"), 32, 32), result);
    double mean = 0, filteredMean = 0;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
            mean += input[r][c];
            // The unrounded values are summed, row after row, because the rounded bytes would blur
            // the comparison. Both totals are left undivided, which is why the tolerance is scaled
            // by the input's.
            filteredMean += result.values[static_cast<std::size_t>(r) * 32 + c];
        }
    EXPECT_NEAR(filteredMean, mean, 1e-8 * mean);
}

TEST(FilteredRun, TheFilteredPictureIsShownInTheInputsPaletteAndTheDifferenceInGrey)
{
    // Red rises while green falls, so this palette cannot be mistaken for the grey one the
    // difference must have.
    TColorTable palette;
    for (int i = 0; i < cPaletteSize; ++i) palette.push_back(qRgb(i, 255 - i, 0));
    TFilterResult result;
    RunFilterStages(MakeFilterSource(Record(Ramp(8), 2), palette), TFilterMask(8, 8), result);
    EXPECT_EQ(result.filtered.colorTable(), palette);
    TColorTable grey;
    FillGrayPalette(grey);
    EXPECT_EQ(result.difference.colorTable(), grey);
}

TEST(FilteredRun, AOneDimensionalRunIsPlottedAsTheInputIs)
{
    // One row of 64 samples with a pulse of nine, from 28 to 36. Sample 30 lies inside it and
    // sample 10 outside, which is what the checks below rely on.
    TByte2DArray pulse(1, TByteDynArray(64, 0));
    for (int i = 28; i <= 36; ++i) pulse[0][i] = 255;
    TFilterResult result;
    RunFilterStages(MakeFilterSource(Record(pulse, 1), {}), TFilterMask(64, 1), result);
    // The plot is one column per sample and 256 rows, one for each byte value.
    ASSERT_EQ(result.filtered.size(), QSize(64, 256));
    // Sample i at column i, row 255 - value: white there, black below.
    EXPECT_EQ(Byte(result.filtered, 30, 0), 255);
    EXPECT_EQ(Byte(result.filtered, 10, 255), 255);
    EXPECT_EQ(Byte(result.filtered, 10, 100), 0);
    EXPECT_EQ(result.difference.size(), QSize(64, 256));
    // No difference is the byte 128, so its point lies at row 255 - 128 = 127.
    EXPECT_EQ(Byte(result.difference, 10, 255 - 128), 255);
}

TEST(FilteredRun, AStaleRunStopsBetweenStagesAndAMaskOfAnotherSizeIsRefused)
{
    const TFilterSource source = MakeFilterSource(Record(Ramp(16), 2), {});
    TFilterResult result;
    int asked = 0;
    // The callback answers yes twice and no the third time. The count of exactly 3 shows that the
    // run does not ask again after a no.
    EXPECT_FALSE(RunFilterStages(source, TFilterMask(16, 16), result, [&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(result.filtered.isNull()) << "stopped before the display";
    EXPECT_THROW(RunFilterStages(source, TFilterMask(15, 15), result), std::invalid_argument);
    // An empty record has no input to filter, so it is refused before any stage can run.
    EXPECT_THROW(MakeFilterSource(TRunRecord{}, {}), std::logic_error);
}

TEST(FilteredRun, AResultsStorageIsReusedForTheNextEdit)
{
    const TFilterSource source = MakeFilterSource(Record(Ramp(16), 2), {});
    TFilterMask mask(16, 16);
    TFilterResult result;
    RunFilterStages(source, mask, result);
    // The addresses are kept only to compare them after the next run. The pixels are read through
    // constBits because bits() could detach the image and change the address by itself.
    const double* values = result.values.data();
    const uchar* bytes = result.filtered.constBits();
    // A real edit, so the second run has new results to write into the old storage.
    PaintDab(mask, {2, 3}, {2, 0, TPaint::Remove});
    RunFilterStages(source, mask, result);
    EXPECT_EQ(result.values.data(), values);
    EXPECT_EQ(result.filtered.constBits(), bytes);
    // A copy that is shown elsewhere is not written over.
    const QImage shown = result.filtered;
    // The variable shown shares its pixels with result.filtered, as Qt images do until one is
    // written to. The deep copy records what they were, so the next run is caught if it writes
    // into the shared ones.
    const QImage before = shown.copy();
    ClearMask(mask);
    RunFilterStages(source, mask, result);
    EXPECT_EQ(shown, before);
}

// Large pictures' rows are split between the engine's threads.
TEST(FilteredRun, RowsSplitBetweenThreadsGiveTheSameResult)
{
    // The thread count belongs to the whole process, so it is remembered here and put back on each
    // way out.
    const int before = FFTThreadCount();
    SetFFTThreadCount(2);
    // The count is read back because the engine may grant fewer threads than asked. It is restored
    // before the skip, which leaves the test at once.
    if (FFTThreadCount() < 2) {
        SetFFTThreadCount(before);
        GTEST_SKIP() << "one hardware thread: nothing to split";
    }
    const TFilterSource source = MakeFilterSource(Record(Ramp(768), 2), {});
    const TFilterMask mask = PresetMask(ParseFilterPreset("bandstop:20:90", "gauss"), 768, 768);
    TFilterResult split;
    RunFilterStages(source, mask, split);
    // The second run uses the same source and mask, so the number of threads is all that differs
    // between the two.
    SetFFTThreadCount(1);
    TFilterResult single;
    RunFilterStages(source, mask, single);
    // Restored before the checks, as a failed ASSERT returns at once and would leave the tests
    // after it on one thread.
    SetFFTThreadCount(before);
    EXPECT_EQ(split.filtered, single.filtered);
    EXPECT_EQ(split.difference, single.difference);
    ASSERT_EQ(split.values.size(), single.values.size());
    // Compared bit by bit: splitting the rows may not change even the last digit or the sign of a
    // zero.
    EXPECT_EQ(std::memcmp(split.values.data(), single.values.data(), single.values.size() * sizeof(double)), 0);
    // Not the trivial picture: the filter changed it.
    EXPECT_NE(single.filtered.pixelIndex(100, 200), source.input[200][100]);
}

// The command line's one-off filter, which multiplies in place and lets the
// mask go early, gives the window's bytes, in 2-D and 1-D, odd and even.
TEST(FilteredRun, FilteringOnceGivesTheSameResultAsTheStages)
{
    struct Case {
        TByte2DArray bytes;
        int dimensions;
    };
    // The 1-D cases each take a single row out of a ramp, which gives lengths of 60 and 63.
    // Together with 48 and 45, each kind is tried with an even and an odd size.
    const Case cases[] = {{Ramp(48), 2}, {Ramp(45), 2}, {{Ramp(60)[7]}, 1}, {{Ramp(63)[2]}, 1}};
    for (const Case& c : cases) {
        const TFilterSource source = MakeFilterSource(Record(c.bytes, c.dimensions), {});
        const int width = source.Width(), height = source.Height();
        const TFilterMask mask = PresetMask(ParseFilterPreset("bandstop:3:9", "gauss"), width, height);
        TFilterResult staged;
        RunFilterStages(source, mask, staged);
        // FilterOnce uses up the source it is given, so it gets a copy. The mask is copied in the
        // call as well, because it is still needed for the check below.
        TFilterSource consumed = source;
        TFilterResult once;
        std::vector<double> maskSeen;
        FilterOnce(std::move(consumed), TFilterMask(mask), once, [&](const TFilterMask& used) {
            // The values are copied inside the callback, since the mask may be gone by the time
            // FilterOnce returns.
            for (int r = 0; r < used.Height(); ++r) maskSeen.insert(maskSeen.end(), used.Row(r).begin(), used.Row(r).end());
        });
        const std::string what = std::to_string(width) + " x " + std::to_string(height);
        EXPECT_EQ(once.filtered, staged.filtered) << what;
        EXPECT_EQ(once.difference, staged.difference) << what;
        ASSERT_EQ(once.values.size(), staged.values.size()) << what;
        EXPECT_EQ(std::memcmp(once.values.data(), staged.values.data(), staged.values.size() * sizeof(double)), 0)
            << what;
        ASSERT_EQ(maskSeen.size(), static_cast<std::size_t>(width) * height) << what;
        // The second weight is a telling one: at frequency 1 this filter gives 1 - (exp(-1 / 162)
        // - exp(-1 / 18)), about 0.952, so a mask of plain ones would fail.
        EXPECT_EQ(maskSeen[1], mask.Row(0)[1]) << what;
        // What it took is gone: nothing of the product is kept.
        EXPECT_TRUE(once.product.empty()) << what;
    }
}

}  // namespace
