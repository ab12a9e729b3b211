// Filter mode on disk: masks loaded and saved, the filter's data exported;
// and the readout over the filtered views.
#include <QDir>
#include <QFileInfo>

#include "core/filters/FilterFiles.h"
#include "core/filters/FilteredRun.h"
#include "core/filters/MaskData.h"
#include "core/filters/MaskPicture.h"
#include "core/run/DemoCore.h"
#include "core/run/DemoErrors.h"
#include "filter/FilterMode.h"
#include "filter/LiveFilter.h"
#include "prompts/Prompts.h"

// Moves masks between disk and FMask, writes the filter's data out, and words the readout for a
// pixel of the filtered or difference view. A loaded mask must fit the present mask's width and
// height, and enters through PushMaskEdit and MaskChanged like other edits. SaveFilteredData
// writes the values already held in FFilteredValues, while WriteData runs the filter stages again
// from the live filter's source, the mask and the subtracted values.
void TFilterMode::LoadMaskClick()
{
    const QString fileName = FPrompts->AskMaskToOpen();
    if (!fileName.isEmpty()) LoadMask(fileName);
}

void TFilterMode::LoadMask(const QString& fileName)
{
    RequireMask();
    // Read in full before anything changes: a refused file leaves the mask as it was.
    const TFilterMask loaded = LoadMaskFile(fileName, FMask.Width(), FMask.Height());
    PushMaskEdit(tr("Load mask"), ReplaceMask(FMask, loaded));
    MaskChanged();
    emit statusMessage(tr("Mask loaded from %1").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

void TFilterMode::SaveMask(const QString& chosen)
{
    // A mask is a 16-bit grey PNG, whatever filter the dialog offered.
    QString fileName = chosen;
    // The suffix is what follows the last dot: "mask" and "mask." both become "mask.png",
    // "mask.PNG" stays as it is, and "mask.v2" is refused rather than renamed.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        fileName += fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("png") : QStringLiteral(".png");
    else if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        throw EFileError(tr("A mask is saved as a 16-bit grey PNG: give \"%1\" the suffix .png")
                             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
    SaveMaskPicture(FMask, fileName);
    emit statusMessage(tr("Mask saved to %1").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

// No source counts as no signal, so callers may ask before one is set.
bool TFilterMode::FiltersSignal() const
{
    return FLive->Source() && FLive->Source()->dimensions == 1;
}

void TFilterMode::SaveFilteredData(const QString& fileName)
{
    // FFilteredValues stays null for pictures, because the live filter delivers values for a 1-D
    // source only.
    if (!InFilterMode() || !FiltersSignal() || !FFilteredValues)
        throw EFileError(tr("There is no filtered signal to save yet"));
    SaveFilteredSignal(fileName, *FFilteredValues, FCore.LastRun());
    const QString shown = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    emit statusMessage(tr("Filtered data saved to %1").arg(shown));
}

QStringList TFilterMode::WriteData(TSavedFiles& files) const
{
    // An empty list tells the caller that nothing was written.
    if (!InFilterMode() || FMask.IsEmpty() || !FLive->Source()) return {};
    TFilterResult result;
    // Works into a result of its own: the live filter's worker may be writing to the one it keeps.
    RunFilterStages(*FLive->Source(), FMask, result, {}, ValuesOf(FLive->Subtracted()));
    WriteFilterData(result, FMask, files);
    return FilterDataNames();
}

QString TFilterMode::Readout(QPoint pixel) const
{
    const TLeftView view = ShownLeftView();
    // The input view also lands on FDifference here, but the next line turns it away before a
    // pixel is read.
    const QImage& shown = view == TLeftView::Filtered ? FFiltered : FDifference;
    if (view == TLeftView::Input || !shown.valid(pixel) || !FLive->Source()) return {};
    if (FiltersSignal()) {
        // A plot: its column is the sample.
        const TFilterSource& source = *FLive->Source();
        const auto n = static_cast<std::size_t>(pixel.x());
        // The pixel is valid, so x is not negative and the cast is exact; both lengths are checked
        // because the source and the values are held separately.
        if (n >= static_cast<std::size_t>(source.Width()) || !FFilteredValues || n >= FFilteredValues->size()) return {};
        const double input = source.SignalValue(n);
        const double kept = (*FFilteredValues)[n];
        if (view == TLeftView::Filtered)
            return tr("Filtered sample %1: %2 (input %3)").arg(n).arg(kept, 0, 'g', 6).arg(input, 0, 'g', 6);
        return tr("Difference sample %1: removed %2 (input %3, filtered %4)")
            .arg(n)
            .arg(input - kept, 0, 'g', 6)
            .arg(input, 0, 'g', 6)
            .arg(kept, 0, 'g', 6);
    }
    const int input = FLive->Source()->input[pixel.y()][pixel.x()];
    const int value = shown.pixelIndex(pixel);
    if (view == TLeftView::Filtered)
        return tr("Filtered row %1, column %2: %3 (input %4)").arg(pixel.y()).arg(pixel.x()).arg(value).arg(input);
    // The removed amount comes from the two pictures, not from the halved grey on show: input 200
    // and filtered 150 read as removed 50, drawn at 128 + 25 = 153.
    const int kept = FFiltered.valid(pixel) ? FFiltered.pixelIndex(pixel) : input;
    return tr("Difference row %1, column %2: removed %3 (input %4, filtered %5; shown as 128 + removed / 2)")
        .arg(pixel.y())
        .arg(pixel.x())
        .arg(input - kept)
        .arg(input)
        .arg(kept);
}
