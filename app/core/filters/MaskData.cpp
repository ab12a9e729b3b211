/*
 * Reads a filter mask from disk, either as exact float64 weights in a NumPy .npy file or as a
 * picture, chosen by the file's suffix. For .npy data the file is read under a size limit, then
 * its header is checked field by field before a weight is taken. Whatever does not fit the run's
 * width and height is refused by an exception, so a caller gets a complete mask or none.
 */
#include "core/filters/MaskData.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "core/files/InputFile.h"
#include "core/filters/MaskPicture.h"
#include "core/run/DemoErrors.h"

namespace {

constexpr qint64 cMaxHeaderBytes = 1 << 16;

// Never returns, which the callers rely on: they go on without an else, and LoadMaskData
// dereferences its optional right after.
[[noreturn]] void Refuse(const QString& fileName, const QString& why)
{
    throw EInvalidGraphic(QStringLiteral("Mask \"%1\" %2").arg(QFileInfo(fileName).absoluteFilePath(), why));
}

// The dict's value for `key`, as written: "'<f8'", "False", "(256, 256)".
QString DictValue(const QString& dict, const QString& key)
{
    // The quotes stay in the captured text, so descr is compared with them. A key that is absent
    // gives an empty string, which fails each caller's comparison.
    const QRegularExpression entry(QStringLiteral("'%1'\\s*:\\s*('[^']*'|True|False|\\([^)]*\\))").arg(key));
    return entry.match(dict).captured(1);
}

}  // namespace

TFilterMask MaskFromNpy(const QByteArray& bytes, const QString& fileName, int width, int height)
{
    // Ten bytes cover the magic, the version and a two-byte length, so the reads at 6 to 9 stay
    // inside.
    if (!bytes.startsWith("\x93NUMPY") || bytes.size() < 10)
        Refuse(fileName, QStringLiteral("is no NumPy .npy file"));
    const int major = static_cast<unsigned char>(bytes[6]);
    if (major < 1 || major > 3) Refuse(fileName, QStringLiteral("is .npy of version %1, not 1, 2 or 3").arg(major));
    const int lengthBytes = major == 1 ? 2 : 4;
    if (bytes.size() < 8 + lengthBytes) Refuse(fileName, QStringLiteral("is cut short in its header"));
    const qint64 headerLength = major == 1 ? qFromLittleEndian<quint16>(bytes.constData() + 8)
                                           : qFromLittleEndian<quint32>(bytes.constData() + 8);
    // Kept in 64 bits, so a four-byte length near 2^32 cannot wrap past the check below. In
    // version 1, a header of 118 bytes puts the values at 8 + 2 + 118 = 128.
    const qint64 dataStart = 8 + lengthBytes + headerLength;
    if (headerLength > cMaxHeaderBytes || dataStart > bytes.size())
        Refuse(fileName, QStringLiteral("is cut short in its header"));
    const QString dict = QString::fromLatin1(bytes.mid(8 + lengthBytes, headerLength));
    const QString type = DictValue(dict, QStringLiteral("descr"));
    if (type != QLatin1String("'<f8'"))
        Refuse(fileName, QStringLiteral("holds %1 values: a mask is float64 ('<f8')").arg(type.isEmpty() ? QStringLiteral("unnamed") : type));
    if (DictValue(dict, QStringLiteral("fortran_order")) != QLatin1String("False"))
        Refuse(fileName, QStringLiteral("is in Fortran order: a mask is in C order"));
    QString shape = DictValue(dict, QStringLiteral("shape"));
    shape.remove(u' ');
    const QString wanted2D = QStringLiteral("(%1,%2)").arg(height).arg(width);
    const QString wanted1D = QStringLiteral("(%1,)").arg(width);
    // A run of height 1 takes both (1,W) and (W,).
    if (shape != wanted2D && !(height == 1 && shape == wanted1D))
        Refuse(fileName, QStringLiteral("has the shape %1: this run's mask is %2, the size of what was transformed")
                             .arg(shape.isEmpty() ? QStringLiteral("()") : shape, height == 1 ? wanted1D : wanted2D));
    const qint64 count = qint64{width} * height;
    // An exact match, so the loop below cannot read past the end, and trailing bytes are refused
    // too.
    if (bytes.size() - dataStart != count * 8)
        Refuse(fileName, QStringLiteral("holds %1 bytes of values, not the %2 of its shape")
                             .arg(bytes.size() - dataStart)
                             .arg(count * 8));
    TFilterMask mask(width, height);
    std::vector<double>& values = mask.Values();
    for (qint64 i = 0; i < count; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + dataStart + 8 * i);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Written as a negation so that NaN, which fails both comparisons, is refused as well.
        if (!(value >= 0 && value <= 1))
            Refuse(fileName, QStringLiteral("holds %1 at row %2, column %3: a mask's weights are from 0 to 1")
                                 .arg(value)
                                 .arg(i / width)
                                 .arg(i % width));
        values[static_cast<std::size_t>(i)] = value;
    }
    mask.MakeConjugateSymmetric();
    return mask;
}

TFilterMask LoadMaskData(const QString& fileName, int width, int height)
{
    TInputRefusal refusal;
    // The longest prefix, header and values together: 12 + 65536 + 524288 = 589836 bytes for 256 x
    // 256.
    const qint64 largest = 8 + 4 + cMaxHeaderBytes + qint64{8} * width * height;
    const std::optional<TInputFile> file = ReadInputFile(fileName, largest, refusal);
    if (!file) Refuse(fileName, refusal.kind == TInputRefusal::TKind::TooLong
                                    ? QStringLiteral("is larger than a mask of this run can be")
                                    : QStringLiteral("cannot be read: ") + refusal.reason);
    return MaskFromNpy(file->bytes, fileName, width, height);
}

bool IsMaskData(const QString& fileName)
{
    // Only the text after the last dot counts, in any case; the content is not looked at.
    return QFileInfo(fileName).suffix().compare(QLatin1String("npy"), Qt::CaseInsensitive) == 0;
}

TFilterMask LoadMaskFile(const QString& fileName, int width, int height)
{
    return IsMaskData(fileName) ? LoadMaskData(fileName, width, height) : LoadMaskPicture(fileName, width, height);
}
