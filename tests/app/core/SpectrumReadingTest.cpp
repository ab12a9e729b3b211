// How a spectrum is read: normalised, in dB, and in a calibrated unit.
#include <gtest/gtest.h>

#include <cmath>

#include "core/display/Axes.h"
#include "core/display/Calibration.h"
#include "core/display/DisplayMapping.h"
#include "core/display/Normalisation.h"
#include "core/display/Readout.h"
#include "core/display/ValueScale.h"
#include "core/run/DemoCore.h"
#include "core/run/DemoErrors.h"

namespace {

// A grating of the signal generator, run with a normalisation.
TRunRecord GratingRun(const char* recipe, int n, TNormalisation normalisation, bool reorder)
{
    TRunSettings settings;
    settings.source = TSignalSource::Signal;
    // The second value() throws if the text did not parse, so a mistyped recipe ends the test with
    // an exception and never runs as an empty signal.
    settings.signal = ParseSignalRecipe(QString::fromLatin1(recipe)).value.value();
    settings.signalSize = n;
    settings.reorder = reorder;
    settings.normalisation = normalisation;
    TDemoCore demo;
    demo.Run(settings);
    // The record is returned by value, so it stays valid after demo is destroyed, and tests can
    // change their copy.
    return demo.LastRun();
}

// Where frequency (kx, ky) is in the record's layout.
QPoint BinOf(const TRunRecord& record, int kx, int ky)
{
    // The result is taken to be square, so these runs need a 2-D recipe.
    const int n = static_cast<int>(record.result.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (FrequenciesAt(r, c, n, record.reordered) == QPoint(kx, ky)) return {c, r};
    // No bin has this frequency. The layout names each bin once: with 16 bins the Nyquist
    // frequency is -8, so asking for 8 ends here.
    return {-1, -1};
}

}  // namespace

TEST(Normalisation, ACosineOfAmplitudeAReadsAWhereverItLies)
{
    // 127.5 (1 + amp cos): the mean 127.5 and a cosine of 127.5 amp, also
    // at the Nyquist frequency, where the bin is its own mirror.
    struct TCase {
        const char* recipe;
        int n;
        int kx, ky;
        double amplitude;
    };
    // The amplitude is 127.5 amp: 127.5 * 0.4 = 51 and 127.5 * 0.2 = 25.5. A recipe with kx=8 on
    // 16 bins is looked up at -8, the name its bin has. In the last case amp is 0, which leaves
    // the mean 127.5 at the origin.
    const TCase cases[] = {
        {"grating:kx=3,ky=-5,amp=0.4", 16, 3, -5, 51},
        {"grating:kx=3,ky=-5,amp=0.4", 15, 3, -5, 51},
        {"grating:kx=8,ky=0,amp=0.4", 16, -8, 0, 51},
        {"grating:kx=8,ky=8,amp=0.2", 16, -8, -8, 25.5},
        {"grating:kx=0,ky=0,amp=0", 9, 0, 0, 127.5},
    };
    for (const TCase& c : cases)
        for (const bool reorder : {false, true}) {
            const TRunRecord record = GratingRun(c.recipe, c.n, TNormalisation::Amplitude, reorder);
            const QPoint at = BinOf(record, c.kx, c.ky);
            EXPECT_NEAR(ShownQuantity(record, at.y(), at.x()), c.amplitude, 1e-9)
                << c.recipe << " on " << c.n << (reorder ? ", re-centred" : "");
        }
}

TEST(Normalisation, UnitaryKeepsTheSumOfSquaresAndOneOverNGivesTheMean)
{
    // One even and one odd size, as the middle of a re-centred spectrum lies differently in the
    // two.
    for (const int n : {12, 13}) {
        const TRunRecord unitary = GratingRun("blob:sigma=3", n, TNormalisation::Unitary, true);
        const TRunRecord perN = GratingRun("blob:sigma=3", n, TNormalisation::PerN, true);
        double squares = 0, mean = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                squares += std::pow(ShownQuantity(unitary, r, c), 2);
                // The input is read from the unitary run but compared with the other one below.
                // That holds because both runs have the same recipe and size, and normalisation
                // changes only how the spectrum is read.
                mean += InputValue(unitary, r, c) / (n * n);
            }
        // Dividing an N x N transform by N keeps the sum of squares (Parseval), so the squares
        // read from the spectrum add up to the signal's energy. The tolerance is relative, as the
        // energy is large.
        EXPECT_NEAR(squares, unitary.signalEnergy, 1e-9 * unitary.signalEnergy) << n;
        // The bin at frequency 0 holds the sum of all samples, so divided by N^2 it is their mean.
        const QPoint origin = BinOf(perN, 0, 0);
        EXPECT_NEAR(ShownQuantity(perN, origin.y(), origin.x()), mean, 1e-9 * mean) << n;
    }
    // Transformed back, a picture is read as it is.
    TRunRecord back = GratingRun("blob:sigma=3", 8, TNormalisation::Amplitude, false);
    // The run asked for Amplitude, which would scale a spectrum. Marking the record as inverse
    // must override that.
    back.inverse = true;
    EXPECT_TRUE(TNormaliser(back).IsIdentity());
}

TEST(Normalisation, NamesReadBackAndQuantitiesSayTheirScale)
{
    for (const TNormalisationName& entry : cNormalisationNames)
        EXPECT_EQ(NormalisationNamed(NormalisationName(entry.normalisation).toUpper()), entry.normalisation);
    EXPECT_FALSE(NormalisationNamed(QStringLiteral("1/sqrt")));
    struct TCase {
        TNormalisation normalisation;
        TDisplayMapping mapping;
        TOutputKind kind;
        int dimensions;
        const char* quantity;
    };
    // The divisor depends on the dimensions: 1/N reads as N² in 2-D and unitary as √N in 1-D. In
    // the last case neither the normalisation nor the decibels apply, because a phase is an angle
    // whatever the scale.
    const TCase cases[] = {
        {TNormalisation::None, TDisplayMapping::Decibel, okModule, 2, "modulus, dB"},
        {TNormalisation::PerN, TDisplayMapping::Linear, okModule, 2, "modulus / N²"},
        {TNormalisation::Unitary, TDisplayMapping::Linear, okReal, 1, "real part / √N"},
        {TNormalisation::Amplitude, TDisplayMapping::Log, okModule, 2, "log(1 + amplitude)"},
        {TNormalisation::Amplitude, TDisplayMapping::Decibel, okPhase, 2, "phase, rad"},
    };
    for (const TCase& c : cases) {
        // Filled by hand without a run: the four fields set here are what the cases vary.
        TRunRecord record;
        record.dimensions = c.dimensions;
        record.normalisation = c.normalisation;
        record.mapping = c.mapping;
        record.kind = c.kind;
        // The expected text holds ² and √, so it has to be decoded as UTF-8. Latin-1 would turn
        // each into several characters.
        EXPECT_EQ(OutputScale(record).quantity, QString::fromUtf8(c.quantity));
    }
}

TEST(DecibelMapping, FromTheFloorBelowTheLargestUpToIt)
{
    // 1000, 100, 10, 1, 0: 60, 40, 20, 0 dB and none.
    const TComplexArray values{MakeComplex(1000, 0), MakeComplex(0, 100), MakeComplex(-10, 0), MakeComplex(0.6, 0.8),
                               MakeComplex(0, 0)};
    TByteDynArray bytes;
    // The 50 is the depth of the scale in dB below the largest value: 60 - 50 = 10 is the floor.
    // 40 dB gives (40 - 10) / 50 * 255 = 153 and 20 dB gives 51. The value at 0 dB lies under the
    // floor and becomes 0, as does the zero, which has no decibels at all.
    const TDisplayRange range =
        MapToBytes1D(values, TValueMapping{okModule, TDisplayMapping::Decibel, TNormaliser(), 50}, bytes);
    EXPECT_DOUBLE_EQ(range.max, 60);
    EXPECT_DOUBLE_EQ(range.min, 10);
    EXPECT_EQ(bytes, (TByteDynArray{255, 153, 51, 0, 0}));
    // All zero: nothing to scale, shown flat when that is allowed.
    bool flat = false;
    // Passing the flag is what allows a flat picture. With four zeros there is no largest value to
    // measure decibels from, so the flag is set and the bytes become one grey.
    MapToBytes1D(TComplexArray(4), TValueMapping{okModule, TDisplayMapping::Decibel, TNormaliser(), 120}, bytes, &flat);
    EXPECT_TRUE(flat);
    EXPECT_EQ(bytes[0], cFlatGrey);
}

TEST(Calibration, TextsGiveAStepAndAUnitOrSayWhatIsWrong)
{
    struct TCase {
        const char* text;
        double step;
        const char* unit;
    };
    // A sampling rate is turned into a step in seconds: 44100 Hz is a step of 1 / 44100 s. Step 0
    // with an empty unit means no calibration, given by "none" or by an empty text.
    const TCase good[] = {{"0.5um", 0.5, "um"}, {"2 mm", 2, "mm"},        {"1.5e-3m", 1.5e-3, "m"},
                          {"44100Hz", 1 / 44100.0, "s"}, {"8 kHz", 1 / 8000.0, "s"}, {" none ", 0, ""},
                          {"", 0, ""}};
    for (const TCase& c : good) {
        const TCalibration calibration = CalibrationFromText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(calibration.step, c.step) << c.text;
        EXPECT_EQ(calibration.unit, QLatin1String(c.unit)) << c.text;
        EXPECT_EQ(CalibrationFromText(CalibrationText(calibration)), calibration) << c.text;
    }
    // In turn: no unit, no number, a negative step, a zero step, an unknown unit, a number that is
    // not finite, and one too large for a double.
    for (const char* bad : {"0.5", "um", "-2mm", "0mm", "2 parsecs", "nanum", "1e999mm"})
        EXPECT_THROW(CalibrationFromText(QString::fromLatin1(bad)), EConvertError) << bad;
    EXPECT_EQ(FrequencyUnit(CalibrationFromText(QStringLiteral("2mm")), 2), "cycles per mm");
    EXPECT_EQ(FrequencyUnit(CalibrationFromRate(8000), 1), "Hz");
    // One cycle over 1000 samples of 1 / 8000 s lasts 0.125 s, which is 8 cycles per second.
    EXPECT_DOUBLE_EQ(CyclesPerUnitOfOne(CalibrationFromRate(8000), 1000), 8);
}

TEST(Calibration, AxesTickAtRoundNumbersOfTheUnitWhereThoseLie)
{
    TRunRecord record = GratingRun("blob:sigma=3", 64, TNormalisation::None, true);
    // Set after the run: the calibration changes how places are labelled, not the transform's
    // values.
    record.calibration = CalibrationFromText(QStringLiteral("0.25mm"));
    struct TCase {
        TBinAxis axis;
        const char* title;
        double perBin;  // the unit's value of one bin
        double origin;  // the bin of value 0
    };
    // 64 samples of 0.25 mm span 16 mm, so neighbouring frequency bins are 1 / 16 cycle per mm
    // apart. The run is re-centred, which puts frequency 0 at bin 64 / 2 = 32, while the input
    // counts from 0.
    const TCase cases[] = {
        {InputAxisX(record), "x, mm", 0.25, 0},
        {OutputAxisX(record), "kx, cycles per mm", 1 / 16.0, 32},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.axis.title, QLatin1String(c.title));
        const std::vector<TTick> ticks = BinTicks(c.axis, 0, 64, 640, 40);
        // Without this the loop below would pass on an axis that has no ticks.
        ASSERT_GE(ticks.size(), 3u) << c.title;
        for (const TTick& tick : ticks) {
            // 10 pixels a bin; the tick's label is the unit's value at its place.
            const double bin = tick.at / 10 - 0.5;
            EXPECT_NEAR(tick.label.toDouble(), (bin - c.origin) * c.perBin, 1e-9) << c.title << " " << tick.at;
        }
    }
}

TEST(Readout, ReadsTheNormalisedValueAndTheCalibratedPlace)
{
    // Amplitude 0.4 * 127.5 = 51 and a cosine without phase give the expected numbers. The layout
    // is not re-centred, so kx 2, ky 1 is simply column 2, row 1.
    TRunRecord record = GratingRun("grating:kx=2,ky=1,amp=0.4", 8, TNormalisation::Amplitude, false);
    record.calibration = CalibrationFromText(QStringLiteral("0.5mm"));
    QImage shown(8, 8, QImage::Format_Grayscale8);
    shown.fill(0);
    // The column comes before the row in the call. The 8 samples span 4 mm, so kx 2 is 0.5 and ky
    // 1 is 0.25 cycles per mm. The text is cut at "; peak", so what follows is not compared.
    EXPECT_EQ(OutputReadout(record, shown, 2, 1).section(QLatin1String("; peak"), 0, 0),
              "Output row 1, column 2, kx 2, ky 1 (0.50000, 0.25000 cycles per mm): amplitude 51.000, phase 0 rad, "
              "real (amplitude) 51.000, imaginary (amplitude) 0");
    // Column 3 and row 2 at 0.5 mm a sample are 1.5 and 1.0 mm. Only the part before the first
    // colon, the place, is compared.
    EXPECT_EQ(InputReadout(record, shown, 3, 2).section(QLatin1Char(':'), 0, 0),
              "Input row 2, column 3 (x 1.5000, y 1.0000 mm)");
}
