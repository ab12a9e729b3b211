#include "core/files/NpyFile.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

constexpr char cMagic[] = "\x93NUMPY";
constexpr int cMagicLength = 6;
// NumPy aligns the data to 64 bytes, so that a memory map of it is aligned.
constexpr int cAlignment = 64;

quint64 LittleEndianBits(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return qToLittleEndian(bits);
}

void Write(QIODevice& file, const std::vector<quint64>& words)
{
    // A failed write is remembered by the device, whose set then refuses to commit.
    file.write(reinterpret_cast<const char*>(words.data()), static_cast<qint64>(words.size() * sizeof(quint64)));
}

}  // namespace

QByteArray NpyHeader(TNpyType type, std::initializer_list<qint64> shape)
{
    QByteArray dims;
    for (const qint64 extent : shape) dims += QByteArray::number(extent) + ", ";
    // A tuple of one is written "(L,)", of more "(N, N)".
    dims.chop(shape.size() == 1 ? 1 : 2);
    QByteArray dict = "{'descr': '" + QByteArray(type == TNpyType::Float64 ? "<f8" : "<c16") +
                      "', 'fortran_order': False, 'shape': (" + dims + "), }";
    const int fixed = cMagicLength + 2 + 2;  // magic, version, header length
    const int padded = (fixed + static_cast<int>(dict.size()) + 1 + cAlignment - 1) / cAlignment * cAlignment;
    dict += QByteArray(padded - fixed - static_cast<int>(dict.size()) - 1, ' ') + '\n';
    const quint16 length = qToLittleEndian(static_cast<quint16>(dict.size()));
    QByteArray header(cMagic, cMagicLength);
    header += '\x01';
    header += '\x00';
    header += QByteArray(reinterpret_cast<const char*>(&length), 2);
    return header + dict;
}

void WriteNpyRow(QIODevice& file, const TByteDynArray& row)
{
    std::vector<quint64> words;
    words.reserve(row.size());
    for (const std::uint8_t value : row) words.push_back(LittleEndianBits(value));
    Write(file, words);
}

void WriteNpyRow(QIODevice& file, const TComplexArray& row)
{
    std::vector<quint64> words;
    words.reserve(2 * row.size());
    for (const TComplex& z : row) {
        words.push_back(LittleEndianBits(z.Re));
        words.push_back(LittleEndianBits(z.Im));
    }
    Write(file, words);
}

void WriteNpyRow(QIODevice& file, std::span<const double> row)
{
    std::vector<quint64> words;
    words.reserve(row.size());
    for (const double value : row) words.push_back(LittleEndianBits(value));
    Write(file, words);
}
