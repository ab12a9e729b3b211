// The filter mask: its layouts, its painting tools, their symmetry and their
// undo records.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "core/filters/FilterMask.h"
#include "core/filters/FilteredRun.h"
#include "core/filters/MaskTools.h"

namespace {

// A run of random bytes, n x n (or one row of n), ready to filter.
TFilterSource RandomSource(int n, int rows)
{
    std::mt19937 random(static_cast<unsigned>(n * 31 + rows));
    TRunRecord record;
    record.dimensions = rows == 1 ? 1 : 2;
    record.input.assign(static_cast<std::size_t>(rows), TByteDynArray(static_cast<std::size_t>(n)));
    for (auto& row : record.input)
        for (auto& b : row) b = static_cast<std::uint8_t>(random() % 256);
    return MakeFilterSource(record, {});
}

TEST(FilterMaskLayout, CentredBinIsWhereReorderPutsTheBin)
{
    // Each value records its own bin; Reorder moves them as the view shows them.
    for (const int n : {1, 2, 5, 6, 7}) {
        TComplex2DArray values(static_cast<std::size_t>(n), TComplexArray(static_cast<std::size_t>(n)));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) values[r][c] = MakeComplex(r, c);
        Reorder2D(values);
        TComplexArray row(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) row[c] = MakeComplex(0, c);
        Reorder1D(row);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const TBin centred = CentredBin({r, c}, n, n);
                EXPECT_EQ(values[centred.row][centred.column].Re, r) << n << ": " << r << ", " << c;
                EXPECT_EQ(values[centred.row][centred.column].Im, c) << n << ": " << r << ", " << c;
                EXPECT_EQ(CentredBin(centred, n, n), (TBin{r, c})) << "its own inverse";
            }
        for (int c = 0; c < n; ++c) EXPECT_EQ(row[CentredBin({0, c}, n, 1).column].Im, c) << n << ", 1-D: " << c;
    }
}

TEST(FilterMaskLayout, FrequenciesFollowFftfreqAndPartnersNegateThem)
{
    struct Case {
        int n;
        std::vector<int> frequencies;
    };
    for (const Case& test : {Case{1, {0}}, Case{4, {0, 1, -2, -1}}, Case{5, {0, 1, 2, -2, -1}}}) {
        for (int u = 0; u < test.n; ++u) {
            EXPECT_EQ(SignedFrequency(u, test.n), test.frequencies[u]) << test.n << ", " << u;
            const int partner = PartnerIndex(u, test.n);
            // k and its partner's frequency sum to a multiple of n.
            EXPECT_EQ((SignedFrequency(u, test.n) + SignedFrequency(partner, test.n)) % test.n, 0);
            EXPECT_EQ(PartnerIndex(partner, test.n), u);
        }
    }
}

TEST(FilterMaskLayout, APointOnTheCentredViewIsItsBinsFrequency)
{
    // Even side: the centre pixel (n/2, n/2) is frequency 0, its centre at n/2 + 0.5.
    TFrequency f = FrequencyAtCentredPoint(QPointF(4.5, 4.5), 8, 8);
    EXPECT_EQ(f.kx, 0);
    EXPECT_EQ(f.ky, 0);
    f = FrequencyAtCentredPoint(QPointF(0.25, 7.75), 8, 8);  // top-left corner pixel's left, bottom pixel
    EXPECT_EQ(f.kx, -4.25);
    EXPECT_EQ(f.ky, 3.25);
    // Odd side: the last column keeps its rows unshifted; pixel (4, 0) is bin (0, 4).
    f = FrequencyAtCentredPoint(QPointF(4.5, 0.5), 5, 5);
    EXPECT_EQ(f.kx, -1);
    EXPECT_EQ(f.ky, 0);
    // Outside: the nearest edge; not a number: the first pixel.
    f = FrequencyAtCentredPoint(QPointF(1e300, std::nan("")), 8, 8);
    EXPECT_EQ(f.kx, 3.5);
    EXPECT_EQ(f.ky, -4.5);
    // One row: every point on ky = 0.
    EXPECT_EQ(FrequencyAtCentredPoint(QPointF(3.5, 0.9), 8, 1).ky, 0);
}

TEST(FilterMaskLayout, CentredValuesGoBackToTheMaskAndOnlyWeightsFromZeroToOneAreTaken)
{
    TFilterMask mask(5, 5);
    for (std::size_t i = 0; i < mask.Values().size(); ++i) mask.Values()[i] = static_cast<double>(i) / 24;
    EXPECT_EQ(TFilterMask::FromCentred(5, 5, mask.CentredValues()), mask);
    EXPECT_NE(mask.CentredValues(), mask.Values());
    std::vector<double> bad(25, 1.0);
    bad[7] = 1.5;
    EXPECT_THROW(TFilterMask::FromCentred(5, 5, bad), std::invalid_argument);
    bad[7] = std::nan("");
    EXPECT_THROW(TFilterMask::FromCentred(5, 5, bad), std::invalid_argument);
    EXPECT_THROW(TFilterMask::FromCentred(5, 5, std::vector<double>(24, 1.0)), std::invalid_argument);
}

TEST(FilterMaskLayout, MakingSymmetricAveragesEachWeightWithItsPartners)
{
    TFilterMask mask(4, 4);
    mask.At(1, 1) = 0;  // partner (3, 3)
    mask.At(2, 0) = 0;  // the Nyquist row's own partner: stays
    EXPECT_FALSE(mask.IsConjugateSymmetric());
    mask.MakeConjugateSymmetric();
    EXPECT_TRUE(mask.IsConjugateSymmetric());
    EXPECT_EQ(mask.At(1, 1), 0.5);
    EXPECT_EQ(mask.At(3, 3), 0.5);
    EXPECT_EQ(mask.At(2, 0), 0);
}

// Every tool, from a mask of ones: what it does to a mask of side n.
struct ToolCase {
    const char* name;
    std::function<TMaskChange(TFilterMask&)> paint;
};

std::vector<ToolCase> Tools(int n)
{
    const double edge = -(n / 2);  // the lowest frequency
    const double top = (n - 1) / 2;
    return {
        {"hard dab", [](TFilterMask& m) { return PaintDab(m, {3.2, -5.7}, {4, 0, TPaint::Remove}); }},
        {"soft dab", [](TFilterMask& m) { return PaintDab(m, {-7, 2}, {6, 0.7, TPaint::Remove}); }},
        {"stroke", [](TFilterMask& m) { return PaintStroke(m, {-9, -3}, {8.5, 6}, {2.5, 0.5, TPaint::Remove}); }},
        {"spot pair at a corner", [=](TFilterMask& m) { return PaintSpotPair(m, {edge, edge}, 1.5); }},
        {"spot pair at an edge", [=](TFilterMask& m) { return PaintSpotPair(m, {top, 0.4}, 2); }},
        {"spot pair on the Nyquist row", [=](TFilterMask& m) { return PaintSpotPair(m, {5, edge}, 1); }},
        {"ring", [](TFilterMask& m) { return PaintRing(m, {3, 7.5}, TPaint::Remove); }},
        {"high-pass ring", [](TFilterMask& m) { return PaintRing(m, {0, 4}, TPaint::Remove); }},
        {"wedge", [](TFilterMask& m) { return PaintWedge(m, {33, 10, 0.5, 3}, TPaint::Remove); }},
        {"line", [](TFilterMask& m) { return PaintWedge(m, {90, 0, 1, 0}, TPaint::Remove); }},
        {"rectangle", [=](TFilterMask& m) { return PaintRectangle(m, {edge, 2}, {-3.5, top}, TPaint::Remove); }},
        {"inverted dab",
         [](TFilterMask& m) {
             const TMaskChange dab = PaintDab(m, {6, 6}, {5, 0.3, TPaint::Remove});
             return MergedChanges(dab, InvertMask(m));
         }},
        {"restored in a ring",
         [](TFilterMask& m) {
             const TMaskChange ring = PaintRing(m, {0, 1e9}, TPaint::Remove);
             return MergedChanges(ring, PaintDab(m, {2, -9}, {3, 0.5, TPaint::Restore}));
         }},
    };
}

// The filtered picture comes from the real transforms, on the half spectrum;
// it must be what the whole spectrum times the mask gives, which is real
// because every tool keeps the mask symmetric.
TEST(FilterMaskTools, EveryToolKeepsTheMaskSymmetricAndTheFilteredPictureReal)
{
    for (const int n : {31, 32}) {
        const TFilterSource source = RandomSource(n, n);
        TComplex2DArray spectrum(static_cast<std::size_t>(n), TComplexArray(static_cast<std::size_t>(n)));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) spectrum[r][c] = {static_cast<double>(source.input[r][c]), 0.0};
        FFT2D(cForward, n, spectrum);
        for (const ToolCase& tool : Tools(n)) {
            TFilterMask mask(n, n);
            const TMaskChange change = tool.paint(mask);
            EXPECT_FALSE(change.IsEmpty()) << n << ", " << tool.name;
            EXPECT_TRUE(mask.IsConjugateSymmetric()) << n << ", " << tool.name;
            TFilterResult result;
            ASSERT_TRUE(RunFilterStages(source, mask, result));
            TComplex2DArray whole = spectrum;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) whole[r][c] = ComplexScale(whole[r][c], mask.Row(r)[c]);
            FFT2D(cInverse, n, whole);
            double largest = 0, imaginary = 0, difference = 0;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const TComplex z = whole[r][c];
                    largest = std::max(largest, std::abs(z.Re));
                    imaginary = std::max(imaginary, std::abs(z.Im));
                    difference = std::max(difference, std::abs(z.Re - result.values[static_cast<std::size_t>(r) * n + c]));
                }
            EXPECT_LT(imaginary, 1e-9 * largest) << n << ", " << tool.name;
            EXPECT_LT(difference, 1e-9 * largest) << n << ", " << tool.name;
        }
    }
}

TEST(FilterMaskTools, ADabRemovesWithinItsRadiusAndRestoresWhatItCovers)
{
    TFilterMask mask(16, 16);
    PaintDab(mask, {3, 2}, {2, 0, TPaint::Remove});
    const auto at = [&](int kx, int ky) { return mask.At((ky + 16) % 16, (kx + 16) % 16); };
    EXPECT_EQ(at(3, 2), 0);
    EXPECT_EQ(at(5, 2), 0);   // on the radius
    EXPECT_EQ(at(-3, -2), 0); // the partner
    EXPECT_EQ(at(5, 3), 1);   // sqrt(5) > 2
    EXPECT_EQ(at(0, 0), 1);
    // A soft brush: solid to radius * (1 - softness), then falling.
    PaintDab(mask, {-5, 5}, {4, 0.5, TPaint::Remove});
    EXPECT_EQ(at(-5, 5), 0);
    EXPECT_EQ(at(-3, 5), 0);
    EXPECT_DOUBLE_EQ(at(-2, 5), 1 - BrushCoverage({4, 0.5}, 3));
    EXPECT_GT(at(-2, 5), 0);
    EXPECT_LT(at(-2, 5), 1);
    EXPECT_EQ(at(-1, 5), 1);
    // Painting again does not deepen it; restoring gives back what it covers.
    const TFilterMask once = mask;
    EXPECT_TRUE(PaintDab(mask, {-5, 5}, {4, 0.5, TPaint::Remove}).IsEmpty());
    EXPECT_EQ(mask, once);
    PaintDab(mask, {3, 2}, {2, 0, TPaint::Restore});
    EXPECT_EQ(at(3, 2), 1);
    EXPECT_EQ(at(-3, -2), 1);
}

TEST(FilterMaskTools, ShapesCoverExactlyTheirFrequencies)
{
    const int n = 20;
    struct Case {
        const char* name;
        std::function<void(TFilterMask&)> paint;
        std::function<bool(double kx, double ky)> covered;
    };
    const Case cases[] = {
        {"ring", [](TFilterMask& m) { PaintRing(m, {3, 5}, TPaint::Remove); },
         [](double x, double y) { return std::hypot(x, y) >= 3 && std::hypot(x, y) <= 5; }},
        {"horizontal line", [](TFilterMask& m) { PaintWedge(m, {0, 0, 0.5, 2}, TPaint::Remove); },
         [](double x, double y) { return y == 0 && std::abs(x) >= 2; }},
        {"diagonal wedge", [](TFilterMask& m) { PaintWedge(m, {45, 5, 0, 0}, TPaint::Remove); },
         [](double x, double y) {
             const double angle = std::atan2(y, x) * 180 / std::numbers::pi;
             const double off = std::abs(std::remainder(angle - 45, 180));
             return (x == 0 && y == 0) || off <= 5 + 1e-9;
         }},
        {"rectangle", [](TFilterMask& m) { PaintRectangle(m, {4, -1}, {2, 1.5}, TPaint::Remove); },
         [](double x, double y) {
             return (x >= 2 && x <= 4 && y >= -1 && y <= 1) || (x >= -4 && x <= -2 && y >= -1 && y <= 1);
         }},
    };
    for (const Case& test : cases) {
        TFilterMask mask(n, n);
        test.paint(mask);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // A bin is covered with its partner: on an even side's Nyquist
                // row, the partner of (-n/2, ky) is (-n/2, -ky).
                const TFrequency k = mask.FrequencyOf(r, c);
                const TFrequency p = mask.FrequencyOf(PartnerIndex(r, n), PartnerIndex(c, n));
                EXPECT_EQ(mask.At(r, c), test.covered(k.kx, k.ky) || test.covered(p.kx, p.ky) ? 0 : 1)
                    << test.name << " at kx " << k.kx << ", ky " << k.ky;
            }
    }
}

TEST(FilterMaskTools, ChangesUndoRedoAndMergeBinByBin)
{
    const int n = 64;
    TFilterMask mask(n, n);
    const TFilterMask start = mask;
    std::vector<TMaskChange> changes;
    std::vector<TFilterMask> states{start};
    for (const ToolCase& tool : Tools(n)) {
        changes.push_back(tool.paint(mask));
        states.push_back(mask);
    }
    for (std::size_t i = changes.size(); i-- > 0;) {
        UndoChange(mask, changes[i]);
        EXPECT_TRUE(mask == states[i]) << "undo " << i;
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        RedoChange(mask, changes[i]);
        EXPECT_TRUE(mask == states[i + 1]) << "redo " << i;
    }
    // A stroke's dabs as one change; undone, the mask is as before the stroke.
    TFilterMask stroke(n, n);
    TMaskChange merged;
    for (int step = 0; step < 10; ++step)
        merged = MergedChanges(merged, PaintDab(stroke, {step * 1.5 - 7, 4}, {3, 0.4, TPaint::Remove}));
    const TFilterMask painted = stroke;
    UndoChange(stroke, merged);
    EXPECT_EQ(stroke, TFilterMask(n, n));
    RedoChange(stroke, merged);
    EXPECT_EQ(stroke, painted);
    // A dab and its undo merged: nothing left to keep.
    TFilterMask again(n, n);
    const TMaskChange removed = PaintDab(again, {10, 5}, {3, 0, TPaint::Remove});
    EXPECT_TRUE(MergedChanges(removed, PaintDab(again, {10, 5}, {3, 0, TPaint::Restore})).IsEmpty());
    // A dab keeps only the bins it changed: two discs, not the mask.
    EXPECT_EQ(removed.indices.size(), 2u * 29u);  // 29 bins lie within 3 of a bin
    EXPECT_THROW(UndoChange(mask, TMaskChange{3, 3, {}, {}, {}}), std::invalid_argument);
}

TEST(FilterMaskTools, RefusesShapesThatAreNotShapes)
{
    TFilterMask mask(8, 8);
    EXPECT_THROW(PaintDab(mask, {0, 0}, {-1, 0, TPaint::Remove}), std::invalid_argument);
    EXPECT_THROW(PaintDab(mask, {0, 0}, {1, 1.5, TPaint::Remove}), std::invalid_argument);
    EXPECT_THROW(PaintDab(mask, {std::nan(""), 0}, {1, 0, TPaint::Remove}), std::invalid_argument);
    EXPECT_THROW(PaintRing(mask, {5, 3}, TPaint::Remove), std::invalid_argument);
    EXPECT_THROW(PaintWedge(mask, {0, -1, 0, 0}, TPaint::Remove), std::invalid_argument);
    EXPECT_THROW(ReplaceMask(mask, TFilterMask(4, 4)), std::invalid_argument);
    EXPECT_EQ(mask, TFilterMask(8, 8));
    // Far outside the spectrum: nothing to paint, and nothing goes wrong.
    EXPECT_TRUE(PaintDab(mask, {1e12, -1e12}, {3, 0, TPaint::Remove}).IsEmpty());
}

TEST(FilterMaskTools, AOneDimensionalMaskIsPaintedOnItsRow)
{
    TFilterMask mask(16, 1);
    PaintSpotPair(mask, {5, 0}, 1);
    for (int c = 0; c < 16; ++c) {
        const int k = SignedFrequency(c, 16);
        EXPECT_EQ(mask.At(0, c), std::abs(std::abs(k) - 5) <= 1 ? 0 : 1) << k;
    }
    EXPECT_TRUE(mask.IsConjugateSymmetric());
}

}  // namespace
