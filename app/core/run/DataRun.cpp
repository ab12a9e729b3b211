/*
 * Runs the user's 1-D data from file to finished summary. The samples are read, fitted to a length
 * the engine takes, and handed to RunMadeSignal as a one-row signal; the count read is then
 * compared with the length transformed to word the note and the summary.
 */
#include "core/run/DataRun.h"

#include <QFileInfo>

#include "core/display/Calibration.h"
#include "core/files/DataFile.h"
#include "core/run/RunStages.h"
#include "core/signals/EngineLengths.h"
#include "core/signals/WindowAndPad.h"

// Steps down until NextAcceptedLength gives a length back unchanged. For example 1031 is a prime
// above 1021, so it is refused, and 1030 = 2 x 5 x 103 is returned.
int LongestAcceptedLength(int n)
{
    // Lengths the engine takes are dense (every length whose prime factors
    // are at most 1021): a few steps down at most.
    int m = n;
    while (m > 1 && NextAcceptedLength(m) != m) --m;
    return m;
}

TPictureRun RunData(const TRunSettings& settings)
{
    TDataFile file = ReadDataFile(settings.file, settings.data);
    // Taken before the cut below: a run.side under it means samples were dropped, one over it
    // means padding was added.
    const int read = static_cast<int>(file.samples.size());
    TRunSettings runSettings = settings;
    // Set on the copy only, so the caller's settings keep an unset calibration.
    if (file.rate > 0 && !runSettings.calibration.IsSet()) runSettings.calibration = CalibrationFromRate(file.rate);
    // Padded by the stages when asked; else the longest length the engine takes, from the start.
    if (runSettings.padding.mode == TPadMode::None)
        file.samples.resize(static_cast<std::size_t>(LongestAcceptedLength(read)));
    TRunData data(runSettings, 1);
    data.samples = {std::move(file.samples)};
    TPictureRun run = RunMadeSignal(std::move(data));
    // Filled in after the run, because RunMadeSignal returns a record made from the data moved
    // into it.
    run.record.sampleRate = file.rate;
    run.record.soundFormat = file.soundFormat;
    if (run.side < read)
        run.note = QStringLiteral("the engine takes no length of %1 samples: the first %2 were transformed (--pad or "
                                  "Transform > Padding keeps them all)")
                       .arg(read)
                       .arg(run.side);
    run.summary = QStringLiteral("%1: %2 samples (%3)").arg(QFileInfo(settings.file).fileName()).arg(read).arg(file.description);
    if (run.side > read) run.summary += QStringLiteral(", %1 to %2 samples").arg(PadDescription(run.padding)).arg(run.side);
    if (run.window.kind != TWindowKind::None) run.summary += QStringLiteral(", weighted by ") + WindowDescription(run.window);
    run.summary += QStringLiteral(", transformed");
    for (const QString& note : {run.note, FlatOutputNote(run)})
        if (!note.isEmpty()) run.summary += QStringLiteral("; ") + note;
    return run;
}
