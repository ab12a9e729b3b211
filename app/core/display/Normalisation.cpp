/*
 * Turns a choice of normalisation into a factor per bin and into the wording that goes with it. A
 * TNormaliser works out its scale once, at construction, along with the self-mirrored bins the
 * amplitude reading needs; At then only looks them up. CosineReading builds one of its own to
 * predict what a cosine's bin reads. Results transformed back keep the factor 1 and get no suffix.
 */
#include "core/display/Normalisation.h"

#include <cmath>

std::optional<TNormalisation> NormalisationNamed(const QString& name)
{
    for (const TNormalisationName& entry : cNormalisationNames)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.normalisation;
    return std::nullopt;
}

QString NormalisationName(TNormalisation normalisation)
{
    for (const TNormalisationName& entry : cNormalisationNames)
        if (entry.normalisation == normalisation) return QLatin1String(entry.name);
    return {};
}

TNormaliser::TNormaliser(TNormalisation normalisation, int dimensions, int n, bool reordered, bool inverse)
{
    // Returning here keeps the defaults, factor 1 and no amplitude reading; n < 1 covers an empty
    // record and keeps the divisions below from dividing by zero.
    if (inverse || dimensions < 1 || n < 1 || normalisation == TNormalisation::None) return;
    const double perAxis = normalisation == TNormalisation::Unitary ? 1 / std::sqrt(static_cast<double>(n)) : 1.0 / n;
    FScale = dimensions == 2 ? perAxis * perAxis : perAxis;
    if (normalisation != TNormalisation::Amplitude) return;
    // A cosine of amplitude A is two bins of A N^d / 2: each read as A. A
    // bin that is its own mirror holds the whole cosine.
    FAmplitude = true;
    FScale *= 2;
    const int rows = dimensions == 2 ? n : 1;
    for (const int u : {0, rows / 2})
        for (const int v : {0, n / 2}) {
            // An odd side has no bin at N/2: for n = 5, v is 2 and 2 * 2 != 5, so it is skipped.
            if ((u != 0 && 2 * u != rows) || (v != 0 && 2 * v != n)) continue;
            const TBin bin = reordered ? CentredBin({u, v}, n, rows) : TBin{u, v};
            bool known = false;
            // With a single row, rows / 2 is 0 again and the same bins come up twice; each is
            // stored once.
            for (int i = 0; i < FSelfMirroredCount; ++i) known = known || FSelfMirrored[i] == bin;
            if (!known) FSelfMirrored[FSelfMirroredCount++] = bin;
        }
}

TNormaliser::TNormaliser(const TRunRecord& record)
    : TNormaliser(record.normalisation, record.dimensions,
                  record.result.empty() ? 0 : static_cast<int>(record.result[0].size()), record.reordered,
                  record.inverse)
{
}

double TNormaliser::At(int row, int column) const
{
    // Half the scale undoes the doubling, since these bins hold A N^d rather than half of it.
    if (FAmplitude)
        for (int i = 0; i < FSelfMirroredCount; ++i)
            if (FSelfMirrored[i].row == row && FSelfMirrored[i].column == column) return FScale / 2;
    return FScale;
}

QString NormalisationSuffix(TNormalisation normalisation, int dimensions, bool inverse)
{
    if (inverse || dimensions < 1) return {};
    const bool plane = dimensions == 2;
    switch (normalisation) {
    case TNormalisation::PerN: return plane ? QStringLiteral(" / N²") : QStringLiteral(" / N");
    case TNormalisation::Unitary: return plane ? QStringLiteral(" / N") : QStringLiteral(" / √N");
    case TNormalisation::Amplitude: return QStringLiteral(" (amplitude)");
    default: return {};
    }
}

QString NormalisedModulusName(TNormalisation normalisation, int dimensions, bool inverse)
{
    if (!inverse && dimensions >= 1 && normalisation == TNormalisation::Amplitude) return QStringLiteral("amplitude");
    return QStringLiteral("modulus") + NormalisationSuffix(normalisation, dimensions, inverse);
}

double CosineReading(double amplitude, TNormalisation normalisation, int dimensions, int n, double kx, double ky)
{
    const int column = IndexOfFrequency(static_cast<int>(std::lround(kx)), n);
    const int row = dimensions == 2 ? IndexOfFrequency(static_cast<int>(std::lround(ky)), n) : 0;
    const bool selfMirrored = (column == 0 || 2 * column == n) && (row == 0 || 2 * row == n);
    const double size = dimensions == 2 ? static_cast<double>(n) * n : n;
    // For amplitude 3 at kx = 2 on 8 samples this is 3 * 8 * 0.5 = 12; the amplitude factor 2 / 8
    // brings it back to 3.
    const double unscaled = amplitude * size * (selfMirrored ? 1 : 0.5);
    // Row and column are indices of the layout that is not re-centred, hence reordered is false.
    return unscaled * TNormaliser(normalisation, dimensions, n, false, false).At(row, column);
}
