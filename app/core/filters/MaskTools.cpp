/*
 * Edits mask weights by painting shapes, each given as a function from a frequency to its
 * coverage. A shape tool checks its arguments, then has Paint visit either the bins near the shape
 * or the whole mask, record the weights that differ, and write them. Whole-mask edits go through
 * ReplaceMask, which records differences from another mask instead. The recorded changes can be
 * undone, redone and merged, and merging relies on their indices ascending. Storage handed to
 * RecycleChange waits in a thread-local variable for the next painted change.
 */
#include "core/filters/MaskTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

// The callers check before they write any weight, so a refused call leaves the mask as it was.
void Require(bool condition, const char* what)
{
    if (!condition) throw std::invalid_argument(what);
}

bool IsFinite(TFrequency f)
{
    return std::isfinite(f.kx) && std::isfinite(f.ky);
}

// Coverage 0 gives back a weight in 0..1 unchanged, so bins outside the shape are not recorded.
// With weight 0.3 and coverage 0.6, Remove keeps min(0.3, 0.4) = 0.3 and Restore gives 0.6.
double Painted(double weight, double coverage, TPaint paint)
{
    return paint == TPaint::Remove ? std::min(weight, 1.0 - coverage) : std::max(weight, coverage);
}

// A box of frequencies, before clipping to the mask's.
struct TBox {
    // Signed frequencies, fractions allowed, both ends inclusive.
    double x0, x1, y0, y1;
};

// The indices of the box's bins and of their partners, ascending, each
// once; none when the box misses the mask.
std::vector<std::uint32_t> BinsOf(const TFilterMask& mask, const TBox& box)
{
    std::vector<std::uint32_t> bins;
    // Lists the whole frequencies in the range as array indices. For n = 8, -1.5 to 1.2 holds -1,
    // 0 and 1, stored at 7, 0 and 1. Clipping happens in doubles, so that a far-off end never
    // reaches the cast to int.
    const auto axis = [](double from, double to, int n, std::vector<int>& indices) {
        // Signed frequencies run from -(n div 2) to (n - 1) div 2.
        const double low = std::max(std::ceil(from), static_cast<double>(-(n / 2)));
        const double high = std::min(std::floor(to), static_cast<double>((n - 1) / 2));
        // Negated so that a NaN end counts as an empty range too.
        if (!(low <= high)) return;
        for (int k = static_cast<int>(low); k <= static_cast<int>(high); ++k) indices.push_back(k < 0 ? k + n : k);
    };
    std::vector<int> columns, rows;
    axis(box.x0, box.x1, mask.Width(), columns);
    axis(box.y0, box.y1, mask.Height(), rows);
    bins.reserve(2 * rows.size() * columns.size());
    for (const int r : rows)
        for (const int c : columns) {
            const std::size_t index = mask.Index(r, c);
            bins.push_back(static_cast<std::uint32_t>(index));
            bins.push_back(static_cast<std::uint32_t>(mask.PartnerOf(index)));
        }
    // Partners arrive out of order. Sorting gives the ascending order a change promises, and puts
    // duplicates side by side for unique.
    std::sort(bins.begin(), bins.end());
    // A bin that is its own partner, or a box holding both members of a pair, lists bins twice;
    // left in, they would be recorded twice.
    bins.erase(std::unique(bins.begin(), bins.end()), bins.end());
    return bins;
}

// The storage RecycleChange gave back, if any.
thread_local TMaskChange tRecycled;

// An empty change for the mask, in recycled storage when there is some.
TMaskChange EmptyChange(const TFilterMask& mask)
{
    // Taking the storage leaves the thread's slot empty, so two changes never share it. The clears
    // below drop the old contents but keep the capacity.
    TMaskChange change = std::exchange(tRecycled, {});
    change.width = mask.Width();
    change.height = mask.Height();
    change.indices.clear();
    change.before.clear();
    change.after.clear();
    return change;
}

// Paints the bins with the coverage of each and of its partner, whichever is
// larger; `bins` null: every bin.
template <class Coverage>
TMaskChange Paint(TFilterMask& mask, const std::vector<std::uint32_t>* bins, Coverage coverage, TPaint paint)
{
    TMaskChange change = EmptyChange(mask);
    // Room for every bin it may change, reserved, not touched: growing by
    // copies costs more than the painting when a shape covers millions.
    const std::size_t most = bins != nullptr ? bins->size() : mask.Values().size();
    change.indices.reserve(most);
    change.before.reserve(most);
    change.after.reserve(most);
    std::vector<double>& weights = mask.Values();
    const auto paintBin = [&](std::size_t index, TFrequency k, TFrequency partner) {
        const double before = weights[index];
        // The larger coverage of the two keeps a pair's weights alike: for a disc of radius 1 at
        // (5, 2), the bin at (-5, -2) has coverage 0 itself but gets its partner's 1.
        const double after = Painted(before, std::max(coverage(k), coverage(partner)), paint);
        if (after == before) return;
        // Both branches below visit the bins in rising order, which is what makes the indices
        // ascending.
        change.indices.push_back(static_cast<std::uint32_t>(index));
        change.before.push_back(before);
        change.after.push_back(after);
    };
    const auto width = static_cast<std::size_t>(mask.Width());
    if (bins != nullptr) {
        const auto frequency = [&](std::size_t index) {
            return mask.FrequencyOf(static_cast<int>(index / width), static_cast<int>(index % width));
        };
        for (const std::uint32_t index : *bins) paintBin(index, frequency(index), frequency(mask.PartnerOf(index)));
    } else {
        // Every bin, row by row: the frequencies of the columns and of their
        // partners once, not a division per bin (a ring covers millions).
        std::vector<double> kx(width), partnerKx(width);
        for (std::size_t c = 0; c < width; ++c) {
            kx[c] = mask.FrequencyOf(0, static_cast<int>(c)).kx;
            // Partners of row 0 lie in row 0, so the partner's index is itself a column: of 8
            // columns, 3 pairs with 5, whose frequency is -3.
            partnerKx[c] = mask.FrequencyOf(0, static_cast<int>(mask.PartnerOf(c))).kx;
        }
        for (int r = 0; r < mask.Height(); ++r) {
            const std::size_t first = static_cast<std::size_t>(r) * width;
            const double ky = mask.FrequencyOf(r, 0).ky;
            // Likewise the partner of a row's first bin lies in column 0, and dividing by the
            // width gives its row.
            const double partnerKy = mask.FrequencyOf(static_cast<int>(mask.PartnerOf(first) / width), 0).ky;
            for (std::size_t c = 0; c < width; ++c) paintBin(first + c, {kx[c], ky}, {partnerKx[c], partnerKy});
        }
    }
    // Written after all are measured: a bin's partner reads the weights before.
    for (std::size_t i = 0; i < change.indices.size(); ++i) weights[change.indices[i]] = change.after[i];
    return change;
}

// Over the box's bins, or every bin when the box covers most of them.
template <class Coverage>
TMaskChange PaintBox(TFilterMask& mask, const TBox& box, Coverage coverage, TPaint paint)
{
    // The box must enclose all that the shape covers; then both routes give the same change and
    // only the cost differs. An interval holds at most its length + 1 whole frequencies, hence the
    // + 1. The switch comes at a quarter of the mask, since partners can double the bins to visit.
    const double area = (box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1);
    if (area * 4 >= static_cast<double>(mask.Values().size())) return Paint(mask, nullptr, coverage, paint);
    const std::vector<std::uint32_t> bins = BinsOf(mask, box);
    return Paint(mask, &bins, coverage, paint);
}

double DistanceToSegment(TFrequency p, TFrequency a, TFrequency b)
{
    const double dx = b.kx - a.kx, dy = b.ky - a.ky;
    const double length2 = dx * dx + dy * dy;
    double t = 0;
    // The nearest point is held to the segment's ends: from (0, 0) to (4, 0), the point (6, 3)
    // gives t = 1.5, cut to 1, and a distance of hypot(2, 3), about 3.6. A segment of length 0
    // keeps t = 0, which avoids 0 / 0 and measures from its one point.
    if (length2 > 0) t = std::clamp(((p.kx - a.kx) * dx + (p.ky - a.ky) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.kx - (a.kx + t * dx), p.ky - (a.ky + t * dy));
}

void Apply(TFilterMask& mask, const TMaskChange& change, const std::vector<double>& weights)
{
    Require(mask.Width() == change.width && mask.Height() == change.height, "the change is for a mask of another size");
    // Weights are assigned, not added, so edits made since to the same bins are overwritten:
    // changes have to be undone in the reverse of the order they were made.
    for (std::size_t i = 0; i < change.indices.size(); ++i) mask.Values()[change.indices[i]] = weights[i];
}

}  // namespace

void UndoChange(TFilterMask& mask, const TMaskChange& change)
{
    Apply(mask, change, change.before);
}

void RedoChange(TFilterMask& mask, const TMaskChange& change)
{
    Apply(mask, change, change.after);
}

void RecycleChange(TMaskChange&& change)
{
    // Keeps whichever storage is larger; a smaller change is not moved from and stays with the
    // caller. The old contents remain until EmptyChange clears them.
    if (change.indices.capacity() > tRecycled.indices.capacity()) tRecycled = std::move(change);
}

TMaskChange MergedChanges(const TMaskChange& earlier, const TMaskChange& later)
{
    // Returned before the sizes are compared, so a default, 0 x 0 change can start off a run of
    // merges.
    if (earlier.IsEmpty()) return later;
    if (later.IsEmpty()) return earlier;
    Require(earlier.width == later.width && earlier.height == later.height, "the changes are of masks of other sizes");
    TMaskChange merged{earlier.width, earlier.height, {}, {}, {}};
    std::size_t i = 0, j = 0;
    const auto add = [&](std::uint32_t index, double before, double after) {
        if (before == after) return;  // a bin the later change put back
        merged.indices.push_back(index);
        merged.before.push_back(before);
        merged.after.push_back(after);
    };
    // One pass over two ascending lists, taking the smaller index each time, so the result ascends
    // as well.
    while (i < earlier.indices.size() || j < later.indices.size()) {
        if (j == later.indices.size() || (i < earlier.indices.size() && earlier.indices[i] < later.indices[j])) {
            add(earlier.indices[i], earlier.before[i], earlier.after[i]);
            ++i;
        } else if (i == earlier.indices.size() || later.indices[j] < earlier.indices[i]) {
            add(later.indices[j], later.before[j], later.after[j]);
            ++j;
        } else {
            // In both: 1 to 0.4 followed by 0.4 to 0 becomes 1 to 0, while 1 to 0 followed by 0 to
            // 1 is dropped by add.
            add(earlier.indices[i], earlier.before[i], later.after[j]);
            ++i;
            ++j;
        }
    }
    return merged;
}

double BrushCoverage(const TBrush& brush, double distance)
{
    if (distance > brush.radius) return 0;
    const double solid = brush.radius * (1 - brush.softness);
    // With softness 0 the solid part reaches the radius, so this returns before the division below
    // could be by 0.
    if (distance <= solid) return 1;
    const double t = (brush.radius - distance) / (brush.radius - solid);
    // Radius 4 and softness 0.5 are solid up to 2; at distance 3, t = 0.5 and the coverage is 0.25
    // x 2 = 0.5.
    return t * t * (3 - 2 * t);
}

TMaskChange PaintStroke(TFilterMask& mask, TFrequency from, TFrequency to, const TBrush& brush)
{
    Require(std::isfinite(brush.radius) && brush.radius >= 0, "a brush's radius is 0 or more");
    Require(brush.softness >= 0 && brush.softness <= 1, "a brush's softness lies in 0..1");
    Require(IsFinite(from) && IsFinite(to), "a stroke's ends are frequencies");
    // Widened by the radius on every side, so that the round ends of the stroke fit in the box.
    const TBox box{std::min(from.kx, to.kx) - brush.radius, std::max(from.kx, to.kx) + brush.radius,
                   std::min(from.ky, to.ky) - brush.radius, std::max(from.ky, to.ky) + brush.radius};
    return PaintBox(
        mask, box, [&](TFrequency k) { return BrushCoverage(brush, DistanceToSegment(k, from, to)); }, brush.paint);
}

TMaskChange PaintDab(TFilterMask& mask, TFrequency at, const TBrush& brush)
{
    return PaintStroke(mask, at, at, brush);
}

TMaskChange PaintSpotPair(TFilterMask& mask, TFrequency at, double radius, TPaint paint)
{
    return PaintDab(mask, at, TBrush{radius, 0, paint});
}

TMaskChange PaintRing(TFilterMask& mask, const TRing& ring, TPaint paint)
{
    // A NaN radius fails these comparisons; an infinite outer one passes, which is why the ring is
    // painted over every bin and not a box.
    Require(ring.inner >= 0 && ring.outer >= ring.inner, "a ring's radii are 0 <= inner <= outer");
    return Paint(
        mask, nullptr,
        [&](TFrequency k) {
            const double rho = std::sqrt(k.kx * k.kx + k.ky * k.ky);
            return rho >= ring.inner && rho <= ring.outer ? 1.0 : 0.0;
        },
        paint);
}

TMaskChange PaintWedge(TFilterMask& mask, const TWedge& wedge, TPaint paint)
{
    Require(std::isfinite(wedge.angleDegrees), "a wedge's angle is a number");
    Require(wedge.halfAngleDegrees >= 0 && wedge.halfWidth >= 0 && wedge.innerRadius >= 0,
            "a wedge's opening, width and inner radius are 0 or more");
    const double angle = wedge.angleDegrees * std::numbers::pi / 180;
    const double ux = std::cos(angle), uy = std::sin(angle);
    // Held to 90 degrees because the sine falls again beyond it: 120 would otherwise act like 60.
    const double sinHalfAngle = std::sin(std::min(wedge.halfAngleDegrees, 90.0) * std::numbers::pi / 180);
    return Paint(
        mask, nullptr,
        [&](TFrequency k) {
            const double rho = std::sqrt(k.kx * k.kx + k.ky * k.ky);
            if (rho < wedge.innerRadius) return 0.0;
            // Distance from the line; over rho, the sine of the angle to it.
            const double off = std::abs(k.kx * uy - k.ky * ux);
            // At angle 0 with half width 0.5 and half angle 10 degrees (sine 0.174), the bin (10,
            // 1) is 1 off the line and covered, as 1 <= 1.75; (2, 1) is not, as 0.174 x 2.24 is
            // only 0.39.
            return off <= wedge.halfWidth || off <= sinHalfAngle * rho ? 1.0 : 0.0;
        },
        paint);
}

TMaskChange PaintRectangle(TFilterMask& mask, TFrequency corner, TFrequency opposite, TPaint paint)
{
    Require(IsFinite(corner) && IsFinite(opposite), "a rectangle's corners are frequencies");
    const TBox box{std::min(corner.kx, opposite.kx), std::max(corner.kx, opposite.kx),
                   std::min(corner.ky, opposite.ky), std::max(corner.ky, opposite.ky)};
    return PaintBox(
        mask, box,
        [&](TFrequency k) {
            // Tested again per bin, because Paint also asks about partners outside the box, and
            // about the whole mask when the box is large.
            return k.kx >= box.x0 && k.kx <= box.x1 && k.ky >= box.y0 && k.ky <= box.y1 ? 1.0 : 0.0;
        },
        paint);
}

TMaskChange InvertMask(TFilterMask& mask)
{
    // Inverted in a copy, so that ReplaceMask can still compare with the old weights; a weight of
    // exactly 0.5 stays out of the change.
    TFilterMask inverted = mask;
    for (double& w : inverted.Values()) w = 1 - w;
    return ReplaceMask(mask, inverted);
}

TMaskChange ClearMask(TFilterMask& mask)
{
    return ReplaceMask(mask, TFilterMask(mask.Width(), mask.Height()));
}

TMaskChange ReplaceMask(TFilterMask& mask, const TFilterMask& with)
{
    Require(mask.Width() == with.Width() && mask.Height() == with.Height(), "the masks differ in size");
    TMaskChange change{mask.Width(), mask.Height(), {}, {}, {}};
    for (std::size_t i = 0; i < with.Values().size(); ++i) {
        if (mask.Values()[i] == with.Values()[i]) continue;
        change.indices.push_back(static_cast<std::uint32_t>(i));
        change.before.push_back(mask.Values()[i]);
        change.after.push_back(with.Values()[i]);
    }
    // The mask is written from the record itself, so a later redo repeats exactly this step.
    RedoChange(mask, change);
    return change;
}
