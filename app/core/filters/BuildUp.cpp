/*
 * Ranks the bins of a spectrum by modulus, with a bin and its mirror as one unit, and answers from
 * that ranking which bins to keep for a given K and how large the error then is. The constructor
 * does all the sorting and summing; MaskOf and Psnr only read what it left, so Psnr is a lookup
 * for any K. BuildUpCsv asks Psnr for each of BuildUpSteps' counts.
 */
#include "core/filters/BuildUp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

TBuildUp::TBuildUp(const TFilterSource& source) : FWidth(source.Width()), FHeight(source.Height())
{
    if (source.spectrum.empty()) throw std::logic_error("a build-up needs the source's spectrum");
    FPeak = source.range ? source.range->max - source.range->min : 255;
    const int half = source.HalfWidth();
    for (int r = 0; r < FHeight; ++r)
        for (int c = 0; c < half; ++c) {
            // Columns 0 and W/2 hold both members of a pair: each pair once.
            const int partnerRow = PartnerIndex(r, FHeight);
            const int partnerColumn = PartnerIndex(c, FWidth);
            const bool inHalf = partnerColumn < half;
            // A partner outside the half is never visited, so its unit is kept whatever its row.
            if (inHalf && partnerRow < r) continue;
            const TComplex& z = source.spectrum[static_cast<std::size_t>(r) * half + c];
            const double power = z.Re * z.Re + z.Im * z.Im;
            const bool ownMirror = partnerRow == r && partnerColumn == c;
            FOrder.push_back({r, c, partnerRow, partnerColumn, ownMirror ? power : 2 * power});
        }
    // Largest modulus first, ties by place: the order is the same wherever it runs.
    std::stable_sort(FOrder.begin(), FOrder.end(), [](const TUnit& a, const TUnit& b) {
        // Halving a pair's energy gives back one bin's |X|^2: a pair of 6 + 6 ranks below a lone
        // bin of 10.
        const double ma = a.partnerRow == a.row && a.partnerColumn == a.column ? a.energy : a.energy / 2;
        const double mb = b.partnerRow == b.row && b.partnerColumn == b.column ? b.energy : b.energy / 2;
        return ma > mb;
    });
    FDropped.assign(FOrder.size() + 1, 0.0);
    // Summed from the smallest unit up: energies 9, 4, 1 give 14, 5, 1, 0. The last entry is
    // exactly 0, which Psnr reports as infinity.
    for (std::size_t k = FOrder.size(); k-- > 0;) FDropped[k] = FDropped[k + 1] + FOrder[k].energy;
}

TFilterMask TBuildUp::MaskOf(int k) const
{
    TFilterMask mask(FWidth, FHeight, 0.0);
    for (int i = 0; i < std::clamp(k, 0, Count()); ++i) {
        mask.At(FOrder[i].row, FOrder[i].column) = 1;
        mask.At(FOrder[i].partnerRow, FOrder[i].partnerColumn) = 1;
    }
    return mask;
}

double TBuildUp::Psnr(int k) const
{
    const double n = static_cast<double>(FWidth) * FHeight;
    const double mse = FDropped[static_cast<std::size_t>(std::clamp(k, 0, Count()))] / (n * n);
    if (mse <= 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(FPeak * FPeak / mse);
}

std::vector<int> BuildUpSteps(int count)
{
    std::vector<int> steps;
    // The products are long long because 5 * 10^9 does not fit an int. A count of 30 gives 1, 2,
    // 5, 10, 20, 30.
    for (long long decade = 1; decade < count; decade *= 10)
        for (const int f : {1, 2, 5})
            if (decade * f < count) steps.push_back(static_cast<int>(decade * f));
    steps.push_back(count);
    return steps;
}

QByteArray BuildUpCsv(const TBuildUp& buildUp)
{
    QByteArray csv = "k,psnr_db\n";
    for (const int k : BuildUpSteps(buildUp.Count())) {
        const double psnr = buildUp.Psnr(k);
        csv += QByteArray::number(k) + ',' + (std::isinf(psnr) ? QByteArray("inf") : QByteArray::number(psnr, 'g', 12)) + '\n';
    }
    return csv;
}
