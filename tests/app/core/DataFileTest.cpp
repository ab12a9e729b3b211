// 1-D data files: columns of text and sounds read as a run takes them, and
// the files that are no such data refused, naming the line or what is wrong.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <sndfile.h>

#include "core/files/DataFile.h"

namespace {

// Gives each test a temporary folder of its own, removed with the fixture, and the helpers that
// put files into it. Tests may therefore reuse names such as data.csv.
class DataFiles : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // The file closes when this object goes out of scope, so the bytes are flushed before the
        // caller uses the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A sound of `channels` interleaved channels, written by libsndfile.
    QString Sound(const QString& name, int format, int channels, const std::vector<double>& frames, int rate = 8000)
    {
        const QString path = dir.filePath(name);
        // For writing, libsndfile takes rate, channels and format from this structure; the other
        // fields start at zero.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* sound = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        EXPECT_NE(sound, nullptr) << sf_strerror(nullptr);
        if (!sound) return path;
        // This call counts frames and not single values: 6 values in 2 channels are 3 frames.
        sf_writef_double(sound, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
        // Closing completes the header with the final length, so it must come before the file is
        // read.
        sf_close(sound);
        return path;
    }

    // The message ReadDataFile raises, or "" when it reads the file.
    static std::string Refusal(const QString& file, const TDataChoice& choice = {})
    {
        try {
            ReadDataFile(file, choice);
            return {};
        } catch (const std::exception& error) {
            return error.what();
        }
    }
};

TEST_F(DataFiles, TextColumnsAreReadWhateverTheirSeparatorAndHeader)
{
    struct Case {
        const char* text;
        TDataChoice choice;
        std::vector<double> samples;
    };
    // A column is chosen by its name or by its number counted from 1, and the number works below a
    // header too: "1" takes the times from "time;volts". Comment lines, blank lines and carriage
    // returns add no samples, and quotes around a field are dropped.
    const Case cases[] = {
        {"1\n2.5\n-3e-2\n", {}, {1, 2.5, -0.03}},
        {"# a comment\n\n4\r\n5\r\n", {}, {4, 5}},
        {"time,volts\n0,1.5\n0.1,2.5\n", {"volts", 0}, {1.5, 2.5}},
        {"time;volts\n0;1.5\n0.1;2.5\n", {"1", 0}, {0, 0.1}},
        {"0\t7\n1\t8\n", {"2", 0}, {7, 8}},
        {"\"t\",\"v\"\n0,\"9\"\n", {"v", 0}, {9}},
    };
    for (const Case& c : cases) {
        const TDataFile data = ReadDataFile(Write(QStringLiteral("data.csv"), c.text), c.choice);
        EXPECT_EQ(data.samples, c.samples) << c.text;
        // Text carries no sample rate, which is reported as 0.
        EXPECT_EQ(data.rate, 0) << c.text;
    }
}

TEST_F(DataFiles, TextThatIsNoColumnOfNumbersIsRefusedNamingTheLine)
{
    struct Case {
        const char* text;
        TDataChoice choice;
        const char* message;
    };
    const Case cases[] = {
        {"1\n2\nabc\n4\n", {}, "line 3: \"abc\" is not a number"},
        {"", {}, "is empty"},
        {"# only a comment\nheader\n", {}, "holds no numbers"},
        {"a,b,c\n1,2,3\n", {}, "has 3 columns: choose one with --column (a, b, c)"},
        {"1,2\n3,4\n", {"volts", 0}, "has no column \"volts\" (its columns: 1, 2)"},
        {"a,b\n1,2\n3\n", {"b", 0}, "line 3 has 1 fields: column 2 is missing"},
        {"1\n2\n", {{}, 2}, "is text: it has columns, no channels"},
    };
    for (const Case& c : cases) {
        const std::string message = Refusal(Write(QStringLiteral("data.csv"), c.text), c.choice);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << ": " << message;
        EXPECT_NE(message.find("data.csv"), std::string::npos) << message;
    }
    QByteArray many;
    // The loop includes its upper bound, so the file has one line more than is allowed.
    for (int i = 0; i <= cMaxDataSamples; ++i) many += "1\n";
    EXPECT_NE(Refusal(Write(QStringLiteral("many.csv"), many)).find("more than 1048576 samples"), std::string::npos);
}

// PCM is read as libsndfile scales it, s / 2^(bits - 1); several channels
// as one of them or their mean.
TEST_F(DataFiles, SoundsOfEverySampleFormatAndTheirChannels)
{
    // 3 frames of 2 channels, of values every format holds as written.
    const std::vector<double> frames{0.5, -0.25, -0.5, 0.5, 0.125, 0};
    struct Case {
        int format;
        const char* description;
    };
    const Case cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, "8 bit"}, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, "16 bit"},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_24, "24 bit"}, {SF_FORMAT_WAV | SF_FORMAT_PCM_32, "32 bit"},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "32 bit float"}, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "16 bit"},
    };
    for (const Case& c : cases) {
        // FLAC gets a file name of its own; the WAV cases overwrite one another, which is harmless
        // as each is read before the next is written.
        const bool flac = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
        const QString file = Sound(flac ? QStringLiteral("sound.flac") : QStringLiteral("sound.wav"), c.format, 2, frames);
        const TDataFile mean = ReadDataFile(file);
        // With no channel chosen each frame gives its mean: (0.5 - 0.25) / 2 = 0.125, then 0, then
        // 0.125 / 2 = 0.0625.
        EXPECT_EQ(mean.samples, std::vector<double>({0.125, 0.0, 0.0625})) << c.format;
        EXPECT_EQ(mean.rate, 8000);
        EXPECT_TRUE(mean.description.contains("mean of 2 channels")) << mean.description.toStdString();
        EXPECT_TRUE(mean.description.contains(QLatin1String(c.description), Qt::CaseInsensitive))
            << mean.description.toStdString();
        // Channels count from 1, so 2 takes the second value of each frame.
        EXPECT_EQ(ReadDataFile(file, {{}, 2}).samples, std::vector<double>({-0.25, 0.5, 0})) << c.format;
    }
    // 16-bit: exactly s / 32768.
    const QByteArray one = QByteArray::fromHex("52494646") + QByteArray::fromHex("26000000") + "WAVEfmt " +
                           QByteArray::fromHex("10000000" "0100" "0100" "401f0000" "803e0000" "0200" "1000") + "data" +
                           QByteArray::fromHex("02000000") + QByteArray::fromHex("0180");  // -32767
    // The sample is stored by hand so that no writer's scaling takes part. A reader dividing by
    // 32767 would give -1 here, which tells the two scales apart.
    EXPECT_EQ(ReadDataFile(Write(QStringLiteral("one.wav"), one)).samples, std::vector<double>({-32767.0 / 32768}));
}

TEST_F(DataFiles, SoundsThatCannotBeTakenAreRefused)
{
    const std::vector<double> frames(4000, 0.25);
    const QString adpcm = Sound(QStringLiteral("adpcm.wav"), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, frames);
    EXPECT_NE(Refusal(adpcm).find("is a WAV of a compressed format"), std::string::npos) << Refusal(adpcm);
    QFile whole(Sound(QStringLiteral("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, frames));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The header still promises 4000 samples, while half of the bytes can hold fewer than 2000.
    const QString cut = Write(QStringLiteral("cut.wav"), bytes.left(bytes.size() / 2));
    EXPECT_NE(Refusal(cut).find("is cut short"), std::string::npos) << Refusal(cut);
    EXPECT_NE(Refusal(Write(QStringLiteral("empty.wav"), {})).find("is empty"), std::string::npos);
    EXPECT_NE(Refusal(Write(QStringLiteral("text.wav"), "not a sound")).find("is no sound"), std::string::npos);
    // The uncut file is readable, so only the choice of channel can be the reason for this
    // refusal.
    EXPECT_NE(Refusal(whole.fileName(), {{}, 2}).find("has 1 channel: there is no channel 2"), std::string::npos)
        << Refusal(whole.fileName(), {{}, 2});
    // One sample over the limit; 8-bit mono keeps the file to about a byte for each.
    const QString many = Sound(QStringLiteral("many.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1,
                               std::vector<double>(cMaxDataSamples + 1, 0.0));
    EXPECT_NE(Refusal(many).find("more than 1048576 samples"), std::string::npos) << Refusal(many);
}

// What is written back keeps the rate and the sample format, and reads back
// to the samples as that format holds them.
TEST_F(DataFiles, FilteredSoundsAreWrittenInTheSampleFormatRead)
{
    // 0.5 and -0.25 are exact in the formats written here, and 2.0 lies outside the PCM range.
    // 0.999 is not compared below, because PCM would round it.
    const std::vector<double> samples{0.5, -0.25, 0.999, -1.0, 2.0};
    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                             SF_FORMAT_FLAC | SF_FORMAT_PCM_24, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        QFile file(dir.filePath(QStringLiteral("out.wav")));
        // Truncating clears the previous format's file, since the name is the same in each pass.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        WriteWav(file, samples, 22050, format);
        // Must come before the reading below, which opens the file again by name and needs all its
        // bytes on disk.
        file.close();
        const TDataFile back = ReadDataFile(file.fileName());
        EXPECT_EQ(back.rate, 22050);
        const int subtype = format & SF_FORMAT_SUBMASK;
        // The result is a WAV whatever container the format names: FLAC with 24 bits becomes a
        // 24-bit WAV. Vorbis has no PCM sample width to keep, so it is written as float.
        EXPECT_EQ(back.soundFormat, SF_FORMAT_WAV | (subtype == SF_FORMAT_VORBIS ? SF_FORMAT_FLOAT : subtype)) << format;
        ASSERT_EQ(back.samples.size(), samples.size());
        EXPECT_EQ(back.samples[0], 0.5);
        EXPECT_EQ(back.samples[1], -0.25);
        // Beyond [-1, 1) PCM clips; float keeps the value.
        const double beyond = subtype == SF_FORMAT_PCM_16 ? 32767.0 / 32768 : subtype == SF_FORMAT_PCM_24 ? 8388607.0 / 8388608 : 2.0;
        // For 16 bits the highest value is 32767 / 32768, just below 1, so 2.0 must come back as
        // that and not wrap round to a negative value.
        EXPECT_EQ(back.samples[4], beyond) << format;
    }
}

}  // namespace
