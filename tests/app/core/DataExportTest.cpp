/*
 * Runs the demos, exports their data and checks the .npy files against the record of the run.
 * ReadNpy splits a file into its header dict and raw data, and Doubles turns that data into values
 * compared without tolerance, since an export must not round. The expected spectrum comes from a
 * run with the transform back switched off. The failure cases check that no input.npy is left
 * behind when an export cannot be completed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <vector>

#include "DemoUnderTest.h"
#include "core/files/DataExport.h"
#include "core/run/DemoErrors.h"
#include "core/files/NpyFile.h"

namespace {

// An .npy file as NumPy's reader takes it apart: header dict and raw data.
struct TNpyContent {
    // Still holds the padding and the final newline.
    QByteArray dict;
    QByteArray data;
    int headerSize = 0;
};

// A file with a wrong start is recorded as a failure and gives empty content, so the caller goes
// on and its own comparisons fail too.
TNpyContent ReadNpy(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    const QByteArray bytes = file.readAll();
    TNpyContent content;
    // The length 8 has to be given because the signature ends in a zero byte, at which a plain
    // string literal would stop.
    if (bytes.size() < 10 || !bytes.startsWith(QByteArray("\x93NUMPY\x01\x00", 8))) {
        ADD_FAILURE() << fileName.toStdString() << " does not start as an .npy file of version 1.0";
        return content;
    }
    // The length is stored low byte first. Without the unsigned casts a byte from 0x80 up would
    // turn negative and spoil the sum.
    const int length = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    content.headerSize = 10 + length;
    content.dict = bytes.mid(10, length);
    content.data = bytes.mid(content.headerSize);
    return content;
}

// Copies the bytes instead of casting the pointer, as they need not be aligned for double. The
// file's values are little-endian, so this relies on a little-endian machine. Complex data comes
// out as real and imaginary parts in turn.
std::vector<double> Doubles(const QByteArray& data)
{
    std::vector<double> values(static_cast<std::size_t>(data.size()) / sizeof(double));
    std::memcpy(values.data(), data.constData(), values.size() * sizeof(double));
    return values;
}

TEST(NpyFile, HeaderIsADictPaddedTo64BytesEndingInANewline)
{
    const struct {
        TNpyType type;
        std::initializer_list<qint64> shape;
        const char* dict;
    } cases[] = {
        {TNpyType::Float64, {256}, "{'descr': '<f8', 'fortran_order': False, 'shape': (256,), }"},
        {TNpyType::Complex128, {45, 45}, "{'descr': '<c16', 'fortran_order': False, 'shape': (45, 45), }"},
        {TNpyType::Float64, {4096, 4096}, "{'descr': '<f8', 'fortran_order': False, 'shape': (4096, 4096), }"},
    };
    for (const auto& c : cases) {
        const QByteArray header = NpyHeader(c.type, c.shape);
        // The whole header, including the 10 bytes before the dict, fills units of 64 bytes, so
        // the data after it starts on such a boundary.
        EXPECT_EQ(header.size() % 64, 0) << c.dict;
        EXPECT_TRUE(header.startsWith(QByteArray("\x93NUMPY\x01\x00", 8))) << c.dict;
        const int length = static_cast<unsigned char>(header[8]) | static_cast<unsigned char>(header[9]) << 8;
        EXPECT_EQ(10 + length, header.size()) << c.dict;
        // Trimming drops the padding and the newline, which leaves the dict to be compared
        // character by character.
        EXPECT_EQ(header.mid(10).trimmed(), QByteArray(c.dict));
        EXPECT_TRUE(header.endsWith('\n')) << c.dict;
    }
}

// What a run exports is its input and the spectrum a run without the
// transform back shows: the same settings, InvFFT off.
TEST(DataExport, WritesTheInputAndTheForwardSpectrumAsTheRunShowedIt)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        // A pointer to the demo's method lets one loop drive both the pulse and the square.
        void (TDemoUnderTest::*run)();
        TRunSettings options;
        QByteArray shape;
    };
    const Case cases[] = {
        {"pulse", &TDemoUnderTest::RunPulseDemo, {}, "(256,)"},
        {"pulse reordered, inverse", &TDemoUnderTest::RunPulseDemo, ControlSettings("20", true, true, okReal), "(256,)"},
        {"square", &TDemoUnderTest::RunSquareDemo, {}, "(256, 256)"},
        {"square reordered", &TDemoUnderTest::RunSquareDemo, ControlSettings("8", true, false, okModule), "(256, 256)"},
        {"square reordered, inverse", &TDemoUnderTest::RunSquareDemo, ControlSettings("30", true, true, okPhase),
         "(256, 256)"},
    };
    for (const Case& c : cases) {
        TDemoUnderTest demo;
        demo.Options = c.options;
        (demo.*c.run)();
        // The folder does not exist yet: the export has to create it.
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        ExportRunData(demo.LastRun(), folder);

        TDemoUnderTest forward;
        forward.Options = c.options;
        // This is the only setting that differs, so the result of this run is the forward spectrum
        // even where the exported run went back.
        forward.Options.invFFT = false;
        (forward.*c.run)();

        const TNpyContent input = ReadNpy(QDir(folder).filePath("input.npy"));
        const TNpyContent spectrum = ReadNpy(QDir(folder).filePath("spectrum.npy"));
        EXPECT_TRUE(input.dict.contains("'descr': '<f8'")) << c.name;
        EXPECT_TRUE(spectrum.dict.contains("'descr': '<c16'")) << c.name;
        EXPECT_TRUE(input.dict.contains("'shape': " + c.shape)) << c.name << ": " << input.dict.toStdString();
        EXPECT_TRUE(spectrum.dict.contains("'shape': " + c.shape)) << c.name << ": " << spectrum.dict.toStdString();

        std::vector<double> expectedInput, expectedSpectrum;
        // Rows follow one another as in the file. Bytes widen to double without loss, and each
        // complex value adds its real part before its imaginary part.
        for (const TByteDynArray& row : demo.LastRun().input) expectedInput.insert(expectedInput.end(), row.begin(), row.end());
        for (const TComplexArray& row : forward.LastRun().result)
            for (const TComplex& z : row) expectedSpectrum.insert(expectedSpectrum.end(), {z.Re, z.Im});
        EXPECT_EQ(Doubles(input.data), expectedInput) << c.name;
        EXPECT_EQ(Doubles(spectrum.data), expectedSpectrum) << c.name;
    }
}

// A windowed or generated signal's values are not grey levels: input.npy
// holds them exactly, not as the input image rounds them.
TEST(DataExport, WritesTheExactValuesOfAWindowedSignal)
{
    QTemporaryDir dir;
    TDemoUnderTest demo;
    TRunSettings settings;
    settings.source = TSignalSource::Signal;
    settings.signal = *ParseSignalRecipe("sine:f=2.5").value;
    // 60 samples are padded to the next power of two, 64, so indices 60 to 63 hold zeros.
    settings.signalSize = 60;
    settings.window = {TWindowKind::Hann, 0};
    settings.padding = {TPadMode::Zeros, TPadTarget::PowerOfTwo};
    demo.Run(settings);
    ExportRunData(demo.LastRun(), dir.path());
    const TNpyContent input = ReadNpy(dir.filePath("input.npy"));
    EXPECT_TRUE(input.dict.contains("'shape': (64,)")) << input.dict.toStdString();
    const std::vector<double> values = Doubles(input.data);
    ASSERT_EQ(values, demo.LastRun().exactInput[0]);
    // A fractional value proves that the samples were not rounded to grey levels on their way to
    // the file.
    EXPECT_NE(values[10], std::round(values[10]));
    EXPECT_EQ(values[63], 0);
    std::vector<double> spectrum;
    for (const TComplex& z : demo.LastRun().result[0]) spectrum.insert(spectrum.end(), {z.Re, z.Im});
    EXPECT_EQ(Doubles(ReadNpy(dir.filePath("spectrum.npy")).data), spectrum);
}

TEST(DataExport, AFileThatCannotBeWrittenIsAFileErrorAndNeitherFileTakesItsName)
{
    QTemporaryDir dir;
    TDemoUnderTest demo;
    demo.RunSquareDemo();
    // A folder where spectrum.npy would go; a file where the folder would be.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("blocked/spectrum.npy")));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // In the first case input.npy could be written but its partner could not, so it must not
    // appear alone. In the second the folder cannot be made below a plain file, and the error
    // names input.npy.
    const std::pair<QString, QString> cases[] = {
        {dir.filePath("blocked"), dir.filePath("blocked/spectrum.npy")},
        {dir.filePath("plain/inner"), dir.filePath("plain/inner/input.npy")},
    };
    for (const auto& [folder, named] : cases) {
        try {
            ExportRunData(demo.LastRun(), folder);
            ADD_FAILURE() << "exported into " << folder.toStdString();
        } catch (const EFileError& e) {
            // Only the start of the message is compared; the text after it is left open.
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(named)))
                << e.what();
        }
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath("input.npy"))) << folder.toStdString();
    }
}

TEST(DataExport, ThereIsNothingToExportBeforeARunHasFinished)
{
    // An empty record is a mistake of the caller and not of a file, hence logic_error and not
    // EFileError.
    EXPECT_THROW(ForwardSpectrum(TRunRecord{}), std::logic_error);
}

}  // namespace
