/*
 * Writes a finished run as two NumPy files, the input bytes as real values and their forward
 * spectrum as complex ones. ExportRunData opens both files, writes the first from the record and
 * the second from ForwardSpectrum, which transforms the input again, and commits them at the end.
 * A file that cannot be created or written ends the export with an exception.
 */
#include "core/DataExport.h"

#include <QDir>
#include <QSaveFile>
#include <memory>
#include <stdexcept>

#include "core/DemoErrors.h"
#include "core/NpyFile.h"

namespace {

const QString cInputName = QStringLiteral("input.npy");
const QString cSpectrumName = QStringLiteral("spectrum.npy");

std::unique_ptr<QSaveFile> OpenForWriting(const QString& fileName)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a throw before
    // the commits leaves an existing export as it was.
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(QIODevice::WriteOnly)) throw CannotCreateFile(fileName, file->errorString());
    return file;
}

// A 1-D run is one row of L values, stored as a 1-D array.
template <class Rows>
void WriteArray(QSaveFile& file, TNpyType type, int dimensions, const Rows& rows)
{
    const auto count = static_cast<qint64>(rows.size());
    const auto columns = static_cast<qint64>(rows.empty() ? 0 : rows.front().size());
    // A 1-D run of 256 samples gets the shape {256}; written as a 2-D array, the same row would be
    // {1, 256}.
    file.write(dimensions == 1 ? NpyHeader(type, {columns}) : NpyHeader(type, {count, columns}));
    for (const auto& row : rows) WriteNpyRow(file, row);
}

}  // namespace

TComplex2DArray ForwardSpectrum(const TRunRecord& record)
{
    if (record.dimensions == 0 || record.input.empty()) throw std::logic_error("no finished run to export");
    TComplex2DArray values(record.input.size());
    for (std::size_t i = 0; i < record.input.size(); ++i) {
        values[i].reserve(record.input[i].size());
        for (const std::uint8_t byte : record.input[i]) values[i].push_back(MakeComplex(byte, 0.0));
    }
    // A 1-D record holds its signal in row 0. The spectrum is reordered just when the run was, so
    // its layout follows the run's option.
    if (record.dimensions == 1) {
        FFT1D(cForward, static_cast<std::int32_t>(values[0].size()), values[0]);
        if (record.reordered) Reorder1D(values[0]);
    } else {
        FFT2D(cForward, static_cast<std::int32_t>(values.size()), values);
        if (record.reordered) Reorder2D(values);
    }
    return values;
}

void ExportRunData(const TRunRecord& record, const QString& directory)
{
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        throw CannotCreateFile(dir.filePath(cInputName), QStringLiteral("Cannot create the folder"));
    const auto input = OpenForWriting(dir.filePath(cInputName));
    WriteArray(*input, TNpyType::Float64, record.dimensions, record.input);
    const auto spectrum = OpenForWriting(dir.filePath(cSpectrumName));
    WriteArray(*spectrum, TNpyType::Complex128, record.dimensions, ForwardSpectrum(record));
    // A QSaveFile remembers a failed write (a full disk) and refuses to commit.
    for (QSaveFile* file : {input.get(), spectrum.get()})
        if (!file->commit()) throw CannotCreateFile(file->fileName(), file->errorString());
}

QStringList ExportedFileNames()
{
    return {cInputName, cSpectrumName};
}
