/*
 * Collects the values a view shows along a row, a column or a segment of a run's data. Each
 * profile begins with Started, which sets the scale even when no samples follow, then gathers its
 * bins through Sample and gets an axis and a title. A QPoint holds (column, row) throughout, while
 * the record is read row first, so ValueAtBin swaps the two.
 */
#include "core/display/Profile.h"

#include <algorithm>
#include <cmath>

namespace {

int Columns(const TRunRecord& record)
{
    return record.result.empty() ? 0 : static_cast<int>(record.result[0].size());
}

int Rows(const TRunRecord& record)
{
    return static_cast<int>(record.result.size());
}

bool HasData(const TRunRecord& record)
{
    return record.dimensions != 0 && Rows(record) > 0 && Columns(record) > 0;
}

TProfile Started(const TRunRecord& record, TProfileImage image)
{
    TProfile profile;
    // Taken from the whole record rather than from the sampled values, so profiles of the same
    // image share one range and can be compared.
    profile.scale = image == TProfileImage::Input ? InputScale(record) : OutputScale(record);
    return profile;
}

void Sample(const TRunRecord& record, TProfileImage image, TProfile& profile, QPoint bin)
{
    // Both vectors grow together: values[i] always belongs to bins[i].
    profile.bins.push_back(bin);
    profile.values.push_back(ValueAtBin(record, image, bin));
}

const char* ImageName(TProfileImage image)
{
    return image == TProfileImage::Input ? "Input" : "Output";
}

// "row 12 (ky -116)": the data's row and what the axis calls it.
QString Named(const char* what, int index, const TBinAxis& axis)
{
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(index);
    // The axis title up to its first comma serves as the short name of the frequency.
    if (axis.frequency) text += QStringLiteral(" (%1 %2)").arg(axis.title.section(QLatin1Char(','), 0, 0)).arg(axis.ValueAt(index));
    return text;
}

}  // namespace

double ValueAtBin(const TRunRecord& record, TProfileImage image, QPoint bin)
{
    if (image == TProfileImage::Input) return InputValue(record, bin.y(), bin.x());
    return ShownQuantity(record, bin.y(), bin.x());
}

TProfile RowProfile(const TRunRecord& record, TProfileImage image, int row)
{
    TProfile profile = Started(record, image);
    // Set before the range check, so any row asked of a signal gives the signal.
    if (record.dimensions == 1) row = 0;
    if (!HasData(record) || row < 0 || row >= Rows(record)) return profile;
    const bool last = row == Rows(record) - 1;
    profile.along = image == TProfileImage::Input ? InputAxisX(record)
                    : last                        ? OutputAxisAlongLast(record, true)
                                                  : OutputAxisX(record);
    for (int column = 0; column < Columns(record); ++column) Sample(record, image, profile, QPoint(column, row));
    // The axis across the profile, not along it, gives the row its frequency in the title.
    const TBinAxis side = image == TProfileImage::Input ? InputAxisY(record) : OutputAxisY(record);
    profile.title = record.dimensions == 1 ? QStringLiteral("%1 signal").arg(QLatin1String(ImageName(image)))
                                           : QStringLiteral("%1 %2").arg(QLatin1String(ImageName(image)),
                                                                         Named("row", row, side));
    return profile;
}

TProfile ColumnProfile(const TRunRecord& record, TProfileImage image, int column)
{
    // A column of a signal would be a single value, so the whole signal is returned and the column
    // number is ignored.
    if (record.dimensions == 1) return RowProfile(record, image, 0);
    TProfile profile = Started(record, image);
    if (!HasData(record) || column < 0 || column >= Columns(record)) return profile;
    const bool last = column == Columns(record) - 1;
    profile.along = image == TProfileImage::Input ? InputAxisY(record)
                    : last                        ? OutputAxisAlongLast(record, false)
                                                  : OutputAxisY(record);
    for (int row = 0; row < Rows(record); ++row) Sample(record, image, profile, QPoint(column, row));
    const TBinAxis side = image == TProfileImage::Input ? InputAxisX(record) : OutputAxisX(record);
    profile.title = QStringLiteral("%1 %2").arg(QLatin1String(ImageName(image)), Named("column", column, side));
    return profile;
}

TProfile SegmentProfile(const TRunRecord& record, TProfileImage image, QPoint from, QPoint to)
{
    TProfile profile = Started(record, image);
    if (!HasData(record)) return profile;
    // Clamping needs an upper bound of at least 0, which the HasData check above guarantees.
    const auto inside = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, Columns(record) - 1), std::clamp(p.y(), 0, Rows(record) - 1));
    };
    from = inside(from);
    to = inside(to);
    // Steps follow the longer side, so neighbouring samples are at most one bin apart on either
    // axis. From (0, 0) to (4, 2) there are 4 steps and the bins (0, 0), (1, 1), (2, 1), (3, 2),
    // (4, 2).
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    for (int i = 0; i <= steps; ++i) {
        // Equal ends give no steps but still one sample, and t must not become 0 / 0.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const QPoint bin(static_cast<int>(std::lround(from.x() + t * (to.x() - from.x()))),
                         static_cast<int>(std::lround(from.y() + t * (to.y() - from.y()))));
        Sample(record, image, profile, bin);
    }
    // The axis counts samples, not distance: a diagonal step counts as one, like a straight one.
    profile.along = {QStringLiteral("step along the line, bins"), steps + 1};
    // The ends named are the clamped ones, which may differ from those passed in.
    profile.title = QStringLiteral("%1 line from column %2, row %3 to column %4, row %5")
                        .arg(QLatin1String(ImageName(image)))
                        .arg(from.x())
                        .arg(from.y())
                        .arg(to.x())
                        .arg(to.y());
    return profile;
}
