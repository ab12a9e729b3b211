// TForm1's filter mode on disk: masks loaded and saved, the filtered
// picture saved; and the readout over the filtered views.
#include <QDir>
#include <QFileInfo>

#include "LiveFilter.h"
#include "UnitMain_KEP.h"
#include "core/run/DemoErrors.h"
#include "core/filters/FilteredRun.h"
#include "core/filters/MaskPicture.h"

// Moves masks and filtered pictures between the window and the disk, and words the readout for a
// pixel of the left view. A loaded mask goes through PushMaskEdit and MaskChanged like a painted
// one, so it can be undone. Loading needs a mask to exist already, since its width and height are
// passed to the reader.
void TForm1::LoadMaskClick(QObject*)
{
    const QString fileName = AskMaskToOpen();
    if (fileName.isEmpty()) return;
    // Read in full before anything changes: a refused picture leaves the mask as it was.
    const TFilterMask loaded = LoadMaskPicture(fileName, FMask.Width(), FMask.Height());
    PushMaskEdit(QStringLiteral("Load mask"), ReplaceMask(FMask, loaded));
    MaskChanged();
    FStatusText = QStringLiteral("Mask loaded from %1").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
    FShown.statusText = FStatusText;
}

void TForm1::SaveMaskClick(QObject*)
{
    const TSaveChoice choice = AskFileToSave(QStringLiteral("Save mask"), SuggestedFileName(QStringLiteral("mask")));
    if (choice.fileName.isEmpty()) return;
    // A mask is a 16-bit grey PNG, whatever filter the dialog offered.
    QString fileName = choice.fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    // Both "mask" and "mask." become "mask.png"; "mask.PNG" is accepted as it is, and "mask.jpg"
    // is refused.
    if (suffix.isEmpty())
        fileName += fileName.endsWith(QLatin1Char('.')) ? QStringLiteral("png") : QStringLiteral(".png");
    else if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        throw EFileError(QStringLiteral("A mask is saved as a 16-bit grey PNG: give \"%1\" the suffix .png")
                             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
    SaveMaskPicture(FMask, fileName);
    FStatusText = QStringLiteral("Mask saved to %1").arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
    FShown.statusText = FStatusText;
}

void TForm1::SaveFilteredClick(QObject*)
{
    SaveImage(FFiltered, QStringLiteral("Save filtered picture"), QStringLiteral("Filtered picture"),
              QStringLiteral("filtered"));
}

QString TForm1::FilteredReadout(QPoint pixel) const
{
    const TLeftView view = ShownLeftView();
    const QImage& shown = view == TLeftView::Filtered ? FFiltered : FDifference;
    // Empty when the input is shown, the pixel lies outside the image, or no source is set yet.
    if (view == TLeftView::Input || !shown.valid(pixel) || !FLive->Source()) return {};
    // The input is indexed by row first, then column.
    const int input = FLive->Source()->input[pixel.y()][pixel.x()];
    const int value = shown.pixelIndex(pixel);
    if (view == TLeftView::Filtered)
        return QStringLiteral("Filtered row %1, column %2: %3 (input %4)").arg(pixel.y()).arg(pixel.x()).arg(value).arg(input);
    const int kept = FFiltered.valid(pixel) ? FFiltered.pixelIndex(pixel) : input;
    // Removed is input minus filtered: 200 and 150 give 50, shown as 153. Where brightness was
    // added it is negative: 100 and 140 give -40, shown as 108.
    return QStringLiteral("Difference row %1, column %2: removed %3 (input %4, filtered %5; shown as 128 + removed / 2)")
        .arg(pixel.y())
        .arg(pixel.x())
        .arg(input - kept)
        .arg(input)
        .arg(kept);
}
