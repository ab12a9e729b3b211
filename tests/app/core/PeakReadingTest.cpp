// The readout near a spectrum's peak (the frequency between bins and the
// amplitude of the sinusoid behind it) and Parseval's identity, on runs of
// generated signals, the demos and windowed signals.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoUnderTest.h"
#include "core/display/PeakReading.h"
#include "core/display/Readout.h"
#include "core/filters/FilterMask.h"
#include "SignalRuns.h"

namespace {

TRunRecord SignalRecord(const QString& recipe, int size, bool reorder, bool inverse = false, TWindowChoice window = {})
{
    TRunSettings settings;
    settings.reorder = reorder;
    settings.invFFT = inverse;
    settings.window = window;
    return SignalRunRecord(recipe, size, settings);
}

// Where a frequency is shown: (row, column) of the record's result.
TBin ShownBin(const TRunRecord& record, int kx, int ky)
{
    const int width = static_cast<int>(record.result[0].size()), height = static_cast<int>(record.result.size());
    TBin bin{((ky % height) + height) % height, ((kx % width) + width) % width};
    return record.reordered ? CentredBin(bin, width, height) : bin;
}

TEST(PeakReading, NearAPeakTheReadoutGivesItsFrequencyBetweenBinsAndItsAmplitude)
{
    const struct {
        const char* recipe;
        int size;
        double kx, ky, amplitude;
    } cases[] = {
        {"grating:kx=10.3,ky=-7.6,amp=0.4", 64, 10.3, -7.6, 51},
        {"grating:kx=-20.45,ky=13.2,amp=0.2", 63, 20.45, -13.2, 25.5},  // read at its kx > 0 member
        {"grating:kx=5,ky=9,amp=0.5", 50, 5, 9, 63.75},                  // on a bin
        {"sine:f=17.71,amp=0.6", 200, 17.71, 0, 76.5},
        {"sine:f=33.25,amp=0.3", 127, 33.25, 0, 38.25},
    };
    for (const auto& c : cases)
        for (const bool reorder : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.recipe << " " << c.size << (reorder ? " reordered" : ""));
            const TRunRecord record = SignalRecord(QString::fromLatin1(c.recipe), c.size, reorder);
            // Over the peak's bin and its neighbours.
            for (const int dx : {-1, 0, 1}) {
                const TBin bin = ShownBin(record, static_cast<int>(std::lround(c.kx)) + dx, static_cast<int>(std::lround(c.ky)));
                const std::optional<TPeakReading> peak = PeakNear(record, bin.row, bin.column);
                ASSERT_TRUE(peak) << "dx " << dx;
                EXPECT_NEAR(peak->kx, c.kx, 0.02);
                EXPECT_NEAR(peak->ky, c.ky, 0.02);
                EXPECT_NEAR(peak->amplitude, c.amplitude, 0.03 * c.amplitude);
            }
            const TBin peakBin = ShownBin(record, static_cast<int>(std::lround(c.kx)), static_cast<int>(std::lround(c.ky)));
            // The readout over the peak, on a shown image a pixel per value.
            QImage shown(static_cast<int>(record.result[0].size()), static_cast<int>(record.result.size()),
                         QImage::Format_Grayscale8);
            EXPECT_TRUE(OutputReadout(record, shown, peakBin.column, peakBin.row).contains("; peak near: "));
            // Far from it, at the mean, nothing.
            const TBin far = ShownBin(record, static_cast<int>(std::lround(c.kx)) + 6, static_cast<int>(std::lround(c.ky)) + (record.dimensions == 2 ? 5 : 0));
            EXPECT_FALSE(PeakNear(record, far.row, far.column));
            const TBin mean = ShownBin(record, 0, 0);
            EXPECT_FALSE(PeakNear(record, mean.row, mean.column));
        }
    // After the transform back the values are no spectrum.
    const TRunRecord back = SignalRecord(QStringLiteral("grating:kx=10.3,ky=-7.6"), 64, false, true);
    EXPECT_FALSE(PeakNear(back, 0, 10));
}

TEST(PeakReading, ParsevalsSumsAgreeForEveryKindOfRun)
{
    std::vector<std::pair<const char*, TRunRecord>> runs;
    TDemoUnderTest demo;
    demo.Options = ControlSettings("8", true, false, okModule);
    demo.RunPulseDemo();
    runs.emplace_back("pulse", demo.LastRun());
    demo.Options = ControlSettings("8", false, true, okReal);
    demo.RunSquareDemo();
    runs.emplace_back("square, transformed back", demo.LastRun());
    runs.emplace_back("grating, Hann window",
                      SignalRecord(QStringLiteral("grating:kx=10.3,ky=-7.6"), 97, true, false, {TWindowKind::Hann, 0}));
    runs.emplace_back("noise", SignalRecord(QStringLiteral("noise:seed=3"), 1000, false));
    for (const auto& [name, record] : runs) {
        SCOPED_TRACE(name);
        ASSERT_GT(record.signalEnergy, 0);
        EXPECT_NEAR(record.spectrumEnergy, record.signalEnergy, 1e-12 * record.signalEnergy);
        EXPECT_TRUE(ParsevalCheck(record).startsWith("Parseval: sum x² = ")) << ParsevalCheck(record).toStdString();
    }
    EXPECT_TRUE(ParsevalCheck(TRunRecord{}).isEmpty());
}

}  // namespace
