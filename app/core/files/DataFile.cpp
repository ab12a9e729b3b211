/*
 * Turns the bytes of a text or sound file into one series of samples, and writes samples back as a
 * WAV of one channel. The suffix picks the path: sounds go through libsndfile over callbacks on
 * memory, other names are parsed line by line as text. Both paths refuse by throwing through one
 * helper, so a returned result holds between one and cMaxDataSamples samples, each finite.
 * ReadDataFile adds the bounded read from disk, and DataColumnNames repeats the first-line rules
 * of the text path to offer a choice of columns.
 */
#include "core/files/DataFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sndfile.h>

#include "core/files/InputFile.h"
#include "core/files/SavedFile.h"

namespace {

// A sound of 2^20 frames of 8 channels of doubles, or a text of long lines:
// more is no data a run takes.
constexpr qint64 cMaxDataFileBytes = qint64{256} << 20;

// Does not return, which lets callers use a pointer or optional straight after a failed check,
// without an else.
[[noreturn]] void Refuse(const QString& fileName, const QString& why)
{
    // Both values go in with one arg call, so a "%2" inside the file name is not taken for a place
    // marker.
    throw EDataError(QStringLiteral("Data file \"%1\" %2").arg(QFileInfo(fileName).absoluteFilePath(), why));
}

QString TooMany()
{
    return QStringLiteral("holds more than %1 samples, the most a run takes").arg(cMaxDataSamples);
}

// ---- Text ----

QStringList Fields(const QString& line, QChar separator)
{
    // Empty fields are kept, so positions stay in step with columns: "1,,3" gives three fields.
    QStringList fields = line.split(separator);
    for (QString& field : fields) {
        field = field.trimmed();
        // The size test leaves a lone quote as it is, since that one character is both the start
        // and the end of its field.
        if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) field = field.mid(1, field.size() - 2);
    }
    return fields;
}

std::optional<double> Number(const QString& field)
{
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What the first line separates its fields by: a tab, else a semicolon, else a comma.
QChar SeparatorOf(const QString& line)
{
    return line.contains(u'\t') ? QChar(u'\t') : line.contains(u';') ? QChar(u';') : QChar(u',');
}

bool AllNumbers(const QStringList& fields)
{
    for (const QString& field : fields)
        if (!Number(field)) return false;
    return true;
}

TDataFile TextData(const QByteArray& bytes, const QString& fileName, const TDataChoice& choice)
{
    TDataFile data;
    const QList<QByteArray> lines = bytes.split('\n');
    QChar separator;
    // Stays -1 until the first line with content settles it; later lines use the same column.
    int column = -1;
    QStringList header;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        // Skipped lines count too, so the number agrees with what an editor shows.
        const int number = static_cast<int>(i + 1);
        // Chosen once, from the first line that is neither empty nor a comment, and kept for the
        // rest of the file.
        if (separator.isNull()) separator = SeparatorOf(line);
        const QStringList fields = Fields(line, separator);
        if (column < 0) {
            // The first line: a header unless every field is a number; it says how many columns there are.
            const bool numbers = AllNumbers(fields);
            // One field that is no number is enough: "1;volts" is a header as well.
            if (!numbers) header = fields;
            QStringList names = header;
            if (names.isEmpty())
                for (int c = 1; c <= fields.size(); ++c) names << QString::number(c);
            if (choice.column.isEmpty() && fields.size() > 1)
                Refuse(fileName, QStringLiteral("has %1 columns: choose one with --column (%2)")
                                     .arg(fields.size())
                                     .arg(names.join(QStringLiteral(", "))));
            // A name goes before a number. Under the header "2;1;x" the choice "1" takes the
            // second column, by name; under "time;volts" it takes the first, by number. Without a
            // header only the number can match.
            column = choice.column.isEmpty() ? 0 : static_cast<int>(header.indexOf(choice.column));
            bool isIndex = false;
            const int index = choice.column.toInt(&isIndex);
            if (column < 0 && isIndex && index >= 1 && index <= fields.size()) column = index - 1;
            if (column < 0)
                Refuse(fileName, QStringLiteral("has no column \"%1\" (its columns: %2)")
                                     .arg(choice.column, names.join(QStringLiteral(", "))));
            data.description = fields.size() == 1 ? QStringLiteral("text")
                                                  : QStringLiteral("text, column %1").arg(names[column]);
            // A header holds no sample, while a first line of numbers goes on below and gives the
            // first one.
            if (!numbers) continue;
        }
        // Lines may differ in length as long as the chosen column is there.
        if (column >= fields.size())
            Refuse(fileName, QStringLiteral("line %1 has %2 fields: column %3 is missing").arg(number).arg(fields.size()).arg(column + 1));
        const std::optional<double> value = Number(fields[column]);
        if (!value)
            Refuse(fileName, QStringLiteral("line %1: \"%2\" is not a number").arg(number).arg(fields[column].left(40)));
        // Tested before the value is added, so exactly 1048576 samples pass and one more is
        // refused.
        if (data.samples.size() == cMaxDataSamples) Refuse(fileName, TooMany());
        data.samples.push_back(*value);
    }
    // Comments or a header without values also end here; the wording tells them from a blank file.
    if (data.samples.empty()) Refuse(fileName, bytes.trimmed().isEmpty() ? QStringLiteral("is empty") : QStringLiteral("holds no numbers"));
    return data;
}

// ---- Sound ----

struct TMemory {
    // A reference: the bytes have to outlive the sound that is read through this struct.
    const QByteArray& bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<TMemory*>(user)->bytes.size(); }
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->bytes.size();
    // A seek outside the bytes stops at the nearest end: of 100 bytes, a seek to 120 lands at 100,
    // and the next read gives 0.
    m->at = std::clamp<sf_count_t>(base + offset, 0, m->bytes.size());
    return m->at;
}
sf_count_t MemoryRead(void* out, sf_count_t count, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    // The last read may be short: at 90 of 100 bytes, a request for 64 gives 10.
    const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, m->bytes.size() - m->at));
    std::memcpy(out, m->bytes.constData() + m->at, static_cast<std::size_t>(n));
    m->at += n;
    return n;
}
// Fills the write slot of SF_VIRTUAL_IO for a sound opened only for reading.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemoryTell(void* user) { return static_cast<TMemory*>(user)->at; }

sf_count_t DeviceLength(void* user) { return static_cast<QIODevice*>(user)->size(); }
sf_count_t DeviceSeek(sf_count_t offset, int whence, void* user)
{
    auto* d = static_cast<QIODevice*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? d->pos() : d->size();
    d->seek(base + offset);
    // The position reached is returned, so a seek that failed shows as a position other than the
    // one asked for.
    return d->pos();
}
sf_count_t DeviceRead(void* out, sf_count_t count, void* user)
{
    // QIODevice reports an error as -1, whereas libsndfile expects a count, so an error becomes 0
    // bytes.
    return std::max<qint64>(0, static_cast<QIODevice*>(user)->read(static_cast<char*>(out), count));
}
sf_count_t DeviceWrite(const void* in, sf_count_t count, void* user)
{
    return std::max<qint64>(0, static_cast<QIODevice*>(user)->write(static_cast<const char*>(in), count));
}
sf_count_t DeviceTell(void* user) { return static_cast<QIODevice*>(user)->pos(); }

// Decides both which WAVs are read and which formats WriteWav keeps, so a subtype added here must
// be one a WAV can hold, or be mapped there as PCM_S8 is.
bool IsPcmOrFloat(int subtype)
{
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE: return true;
    default: return false;
    }
}

QString FormatName(int format, bool major)
{
    SF_FORMAT_INFO info{};
    info.format = format & (major ? SF_FORMAT_TYPEMASK : SF_FORMAT_SUBMASK);
    // The lookup needs no open sound. A format without a name is shown as its masked number in
    // hexadecimal.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return QStringLiteral("format 0x%1").arg(info.format, 0, 16);
    return QString::fromLatin1(info.name);
}

// A RIFF WAVE file whose chunks announce more bytes than it has: libsndfile
// would read what is there and say nothing.
void RefuseCutShortWav(const QByteArray& bytes, const QString& fileName)
{
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return;
    // The chunks begin after "RIFF", a four-byte size and "WAVE".
    qint64 at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        // Held in 64 bits, so adding the largest 32-bit size to the position cannot overflow.
        const qint64 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (at + 8 + size > bytes.size())
            Refuse(fileName, QStringLiteral("is cut short: its \"%1\" chunk announces %2 bytes, %3 are there")
                                 .arg(QString::fromLatin1(id))
                                 .arg(size)
                                 .arg(bytes.size() - at - 8));
        // A chunk of odd size is followed by a padding byte: one of 5 bytes at 12 puts the next at
        // 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
}

TDataFile SoundData(const QByteArray& bytes, const QString& fileName, const TDataChoice& choice)
{
    if (bytes.isEmpty()) Refuse(fileName, QStringLiteral("is empty"));
    RefuseCutShortWav(bytes, fileName);
    // Declared before the guard that closes the sound, so it is destroyed after it and the
    // callbacks still have their data during sf_close.
    TMemory memory{bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    // Without a handle, sf_strerror(nullptr) gives the reason the open failed.
    if (!sound) Refuse(fileName, QStringLiteral("is no sound this program reads: %1").arg(QString::fromLatin1(sf_strerror(nullptr))));
    // Refuse throws, so the refusals below rely on this guard to close the sound.
    const auto close = qScopeGuard([sound] { sf_close(sound); });
    const int major = info.format & SF_FORMAT_TYPEMASK, subtype = info.format & SF_FORMAT_SUBMASK;
    // Only the WAV family is held to PCM and float; FLAC or Ogg passes here whatever its subtype.
    if ((major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64 || major == SF_FORMAT_W64) &&
        !IsPcmOrFloat(subtype))
        Refuse(fileName, QStringLiteral("is a WAV of a compressed format (%1): PCM and float WAVs are read")
                             .arg(FormatName(info.format, false)));
    // Both limits come before the buffer is sized from these counts. At the most frames, two
    // channels take 2^21 doubles, which is 16 MiB.
    if (info.frames > cMaxDataSamples) Refuse(fileName, TooMany());
    if (info.frames <= 0 || info.channels <= 0) Refuse(fileName, QStringLiteral("holds no samples"));
    // Channels count from 1, so 0 passes and later selects the mean.
    if (choice.channel > info.channels)
        Refuse(fileName, QStringLiteral("has %1 channel%2: there is no channel %3")
                             .arg(info.channels)
                             .arg(info.channels == 1 ? QString() : QStringLiteral("s"))
                             .arg(choice.channel));
    std::vector<double> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_double(sound, frames.data(), info.frames);
    // Finds a shortfall in any container, where the chunk check above knows only RIFF WAVE.
    if (read != info.frames)
        Refuse(fileName, QStringLiteral("is cut short: %1 of its %2 frames are there").arg(read).arg(info.frames));
    TDataFile data;
    data.rate = info.samplerate;
    data.soundFormat = info.format;
    data.samples.resize(static_cast<std::size_t>(info.frames));
    for (std::size_t f = 0; f < data.samples.size(); ++f) {
        // Values are interleaved by frame: with two channels, frame 3 begins at value 6 and its
        // second channel is value 7.
        const double* frame = frames.data() + f * static_cast<std::size_t>(info.channels);
        if (choice.channel > 0) {
            data.samples[f] = frame[choice.channel - 1];
            continue;
        }
        double sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += frame[c];
        data.samples[f] = sum / info.channels;
    }
    // A float sound can hold NaN or infinity. The test follows the choice of channel, so a bad
    // value in a channel not chosen does not matter.
    for (const double sample : data.samples)
        if (!std::isfinite(sample)) Refuse(fileName, QStringLiteral("holds a sample that is not a finite number"));
    const QString channels = info.channels == 1 ? QString()
                             : choice.channel > 0 ? QStringLiteral(", channel %1 of %2").arg(choice.channel).arg(info.channels)
                                                  : QStringLiteral(", mean of %1 channels").arg(info.channels);
    data.description = QStringLiteral("%1, %2, %3 Hz%4")
                           .arg(FormatName(info.format, true), FormatName(info.format, false))
                           .arg(info.samplerate)
                           .arg(channels);
    return data;
}

}  // namespace

bool IsSoundFile(const QString& fileName)
{
    static const QStringList suffixes{QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("ogg"),
                                      QStringLiteral("oga"), QStringLiteral("aif"), QStringLiteral("aiff"),
                                      QStringLiteral("au"), QStringLiteral("caf"), QStringLiteral("w64"),
                                      QStringLiteral("rf64")};
    // Takes what follows the last dot, in lower case: "take.1.WAV" is a sound.
    return suffixes.contains(QFileInfo(fileName).suffix().toLower());
}

bool IsDataFile(const QString& fileName)
{
    static const QStringList text{QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("txt"), QStringLiteral("dat")};
    return IsSoundFile(fileName) || text.contains(QFileInfo(fileName).suffix().toLower());
}

// A channel chosen for text is refused, whereas a column chosen for a sound is not looked at.
TDataFile DataFromBytes(const QByteArray& bytes, const QString& fileName, const TDataChoice& choice)
{
    if (IsSoundFile(fileName)) return SoundData(bytes, fileName, choice);
    if (choice.channel > 0) Refuse(fileName, QStringLiteral("is text: it has columns, no channels"));
    return TextData(bytes, fileName, choice);
}

TDataFile ReadDataFile(const QString& fileName, const TDataChoice& choice)
{
    TInputRefusal refusal;
    const std::optional<TInputFile> file = ReadInputFile(fileName, cMaxDataFileBytes, refusal);
    // A file beyond the byte limit is reported as having too many samples. A failure to open is
    // thrown by ReadInputFile itself and does not come here.
    if (!file)
        Refuse(fileName, refusal.kind == TInputRefusal::TKind::TooLong ? TooMany() : QStringLiteral("cannot be read: ") + refusal.reason);
    return DataFromBytes(file->bytes, fileName, choice);
}

QStringList DataColumnNames(const QString& fileName)
{
    if (IsSoundFile(fileName)) return {};
    TInputRefusal refusal;
    try {
        const std::optional<TInputFile> file = ReadInputFile(fileName, cMaxDataFileBytes, refusal);
        if (!file) return {};
        for (const QByteArray& bytes : file->bytes.split('\n')) {
            const QString line = QString::fromUtf8(bytes).trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            // Splits and unquotes as TextData does, so a name offered here is found when it is
            // passed back as the choice.
            const QStringList fields = Fields(line, SeparatorOf(line));
            if (fields.size() < 2) return {};
            if (!AllNumbers(fields)) return fields;
            QStringList numbers;
            for (int c = 1; c <= fields.size(); ++c) numbers << QString::number(c);
            return numbers;
        }
    } catch (const std::exception&) {
    }
    return {};
}

void WriteWav(QIODevice& file, const std::vector<double>& samples, double rate, int soundFormat)
{
    int subtype = soundFormat & SF_FORMAT_SUBMASK;
    // A text file's 0 and a compressed subtype such as Vorbis both end as float.
    if (!IsPcmOrFloat(subtype)) subtype = SF_FORMAT_FLOAT;
    if (subtype == SF_FORMAT_PCM_S8) subtype = SF_FORMAT_PCM_U8;  // WAV's 8 bits are unsigned
    SF_INFO info{};
    // The header holds whole hertz: 44099.6 becomes 44100.
    info.samplerate = static_cast<int>(std::lround(rate));
    info.channels = 1;
    info.format = SF_FORMAT_WAV | subtype;
    // Made in memory, where libsndfile seeks back to finish its header; then written whole.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SF_VIRTUAL_IO io{DeviceLength, DeviceSeek, DeviceRead, DeviceWrite, DeviceTell};
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
    if (!sound) throw CannotCreateFile(ResultName(file), QString::fromLatin1(sf_strerror(nullptr)));
    // Without clipping, 1.0 in 16 bits would be 32768, one above the largest value, and would wrap
    // to a negative sample.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t written = sf_write_double(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing finishes the header in the buffer, so it comes before the data is taken, and its
    // result counts as part of the write. It also comes before the throw, which would otherwise
    // leave the sound open.
    const int closed = sf_close(sound);
    if (written != static_cast<sf_count_t>(samples.size()) || closed != 0)
        throw CannotCreateFile(ResultName(file), QStringLiteral("the sound could not be written"));
    file.write(buffer.data());
}
