/*
 * Decides whether a run's modulus, shown linearly, spans so much that the status line suggests the
 * log scale.
 */
#include "core/display/LogScaleHint.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "core/display/DisplayMapping.h"

namespace {

// Beyond this span of the modulus, a linear grey scale shows little but the
// largest values.
constexpr double cLogScaleHintRange = 1e4;

}  // namespace

QString LogScaleHint(const TRunRecord& run, const TRunSettings& settings)
{
    if (run.dimensions == 0 || settings.kind != okModule || settings.mapping != TDisplayMapping::Linear) return {};
    // The scan compares squares, so a single square root at the end replaces one per value.
    // Starting from the largest, a result without values leaves no span and gives no hint.
    double smallestSquare = run.largestModulus * run.largestModulus;
    for (const TComplexArray& row : run.result)
        for (const TComplex& z : row) smallestSquare = std::min(smallestSquare, z.Re * z.Re + z.Im * z.Im);
    const double smallest = std::sqrt(smallestSquare);
    if (run.largestModulus - smallest <= cLogScaleHintRange) return {};
    return QCoreApplication::translate("TForm1", "The modulus spans %1 to %2: try View > Log scale")
        .arg(smallest, 0, 'g', 3)
        .arg(run.largestModulus, 0, 'g', 3);
}
