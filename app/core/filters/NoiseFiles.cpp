#include "core/filters/NoiseFiles.h"

#include "core/display/Calibration.h"
#include "core/filters/FilterFiles.h"

namespace {

const QString cPeaksCsv = QStringLiteral("peaks.csv");

// Enough digits to cite: a frequency's fraction of a bin, an amplitude to
// a part in a million.
QByteArray Number(double value)
{
    return QByteArray::number(value, 'g', 9);
}

}  // namespace

QByteArray PeaksCsv(std::span<const TNoisePair> pairs, int width, int height, const TCalibration& calibration)
{
    const bool oneD = height == 1;
    // A 1-D signal with a sample rate gives its frequencies in hertz.
    const double perCycle = oneD && IsTimeCalibration(calibration) ? CyclesPerUnitOfOne(calibration, width) : 1;
    QByteArray csv = oneD ? "f,period_samples,amplitude,excess_db\n" : "kx,ky,period_px,angle_deg,amplitude,excess_db\n";
    for (const TNoisePair& pair : pairs) {
        QByteArrayList fields{Number(pair.kx * perCycle)};
        if (!oneD) fields << Number(pair.ky);
        fields << Number(PeriodPixels(pair, width, height));
        if (!oneD) fields << Number(AngleDegrees(pair, width, height));
        fields << Number(pair.amplitude) << Number(pair.excessDb);
        csv += fields.join(',') + '\n';
    }
    return csv;
}

std::vector<TNoisePair> WriteNoiseResults(const TDemoCore& demo, TNoiseRemoval how, bool withData,
                                          TSavedFiles& files)
{
    // The search needs the picture alone; notches then filter its spectrum,
    // made once the search's own memory is given back.
    TFilterSource source = MakeFilterSource(demo.LastRun(), demo.Image1Bitmap().Palette(), false);
    const std::vector<TNoisePair> pairs = FindPeriodicNoise(source);
    if (how == TNoiseRemoval::Notch) source = MakeFilterSource(demo.LastRun(), demo.Image1Bitmap().Palette());
    const int width = source.Width(), height = source.Height();
    files.Open(cPeaksCsv).write(PeaksCsv(pairs, width, height, demo.LastRun().calibration));
    TFilterResult result;
    if (how == TNoiseRemoval::Subtract) {
        SubtractNoise(source, pairs, result);
    } else {
        TFilterMask mask = NoiseNotchMask(source, pairs);
        FilterOnce(std::move(source), std::move(mask), result, [&](const TFilterMask& used) {
            if (withData) WriteMaskData(used, files);
        });
    }
    WriteFilteredPictures(result, files);
    if (withData) WriteFilteredData(result, width, height, files);
    return pairs;
}

std::optional<TNoiseRemoval> NoiseRemovalNamed(const QString& name)
{
    if (name == QLatin1String("subtract")) return TNoiseRemoval::Subtract;
    if (name == QLatin1String("notch")) return TNoiseRemoval::Notch;
    return std::nullopt;
}

QString NoiseRemovalName(TNoiseRemoval how)
{
    return how == TNoiseRemoval::Notch ? QStringLiteral("notch") : QStringLiteral("subtract");
}

QStringList NoiseFileNames(TNoiseRemoval how, bool withData)
{
    QStringList names{cPeaksCsv};
    names << FilteredPictureNames();
    // filtered.npy, and mask.npy only where a mask did the work.
    if (withData) names << (how == TNoiseRemoval::Notch ? FilterDataNames() : FilterDataNames().mid(0, 1));
    return names;
}
