/*
 * Makes a signal as real samples, hands it to RunMadeSignal for the stages and the images, and
 * words the finished run. The summary must get the settings the run was made with: it takes the
 * signal and its unpadded size from them, but the window, the padding and the transformed side
 * from the run.
 */
#include "core/run/SignalRun.h"

#include "core/run/RunStages.h"
#include "core/signals/SignalGenerator.h"

TPictureRun RunSignal(const TRunSettings& settings)
{
    TRunData data(settings, settings.signal.Dimensions() == 1 ? 1 : 2);
    // The photo kind reads the test photograph the run names.
    data.samples = GenerateSignal(settings.signal, settings.signalSize,
                                  settings.file.isEmpty() ? cTestPhotographFile : settings.file);
    return RunMadeSignal(std::move(data));
}

QString SignalRunSummary(const TRunSettings& settings, const TPictureRun& run)
{
    const int n = settings.signalSize;
    const bool oneD = settings.signal.Dimensions() == 1;
    const QString size = oneD ? QStringLiteral("%1 samples").arg(n) : QStringLiteral("%1 x %1").arg(n);
    const QString padded = oneD ? QStringLiteral("%1 samples").arg(run.side) : QStringLiteral("%1 x %1").arg(run.side);
    QString text = QStringLiteral("%1: %2").arg(SignalRecipeText(settings.signal), size);
    if (run.window.kind != TWindowKind::None) text += QStringLiteral(", weighted by ") + WindowDescription(run.window);
    // Padding that added nothing goes unmentioned: 256 padded to a power of two stays 256, while a
    // 2-D signal of 100 reads "padded with zeros to 128 x 128".
    if (run.side != n) text += QStringLiteral(", %1 to %2").arg(PadDescription(run.padding), padded);
    text += QStringLiteral(", transformed");
    const QString note = FlatOutputNote(run);
    return note.isEmpty() ? text : text + QStringLiteral("; ") + note;
}

QString SignalCaption(const TSignalRecipe& signal)
{
    return signal.Dimensions() == 1 ? QStringLiteral("1D FFT Demo Signal") : QStringLiteral("2D FFT Demo Signal");
}
