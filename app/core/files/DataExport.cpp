#include "core/files/DataExport.h"

#include <QDir>
#include <stdexcept>

#include "core/run/DemoErrors.h"
#include "core/files/NpyFile.h"
#include "core/run/RunStages.h"
#include "core/files/SavedFile.h"

namespace {

const QString cInputName = QStringLiteral("input.npy");
const QString cSpectrumName = QStringLiteral("spectrum.npy");

// A 1-D run is one row of L values, stored as a 1-D array.
template <class Rows>
void WriteRows(QIODevice& file, const Rows& rows)
{
    for (const auto& row : rows) WriteNpyRow(file, row);
}

template <class Rows>
void WriteArray(QIODevice& file, TNpyType type, int dimensions, const Rows& rows)
{
    const auto count = static_cast<qint64>(rows.size());
    const auto columns = static_cast<qint64>(rows.empty() ? 0 : rows.front().size());
    file.write(dimensions == 1 ? NpyHeader(type, {columns}) : NpyHeader(type, {count, columns}));
    WriteRows(file, rows);
}

}  // namespace

TComplex2DArray ForwardSpectrum(const TRunRecord& record)
{
    if (record.dimensions == 0 || record.input.empty()) throw std::logic_error("no finished run to export");
    // The run's own first stages, on its bytes, without the transform back.
    TRunSettings settings;
    settings.reorder = record.reordered;
    TRunData data(settings, record.dimensions);
    if (record.exactInput.empty())
        data.bytes = record.input;
    else
        data.samples = record.exactInput;
    for (const TRunStageFn stage : {ToComplex, TransformForward, ReorderSpectrum}) stage(data);
    return std::move(data.values);
}

void ExportRunData(const TRunRecord& record, const QString& directory)
{
    TSavedFiles files(directory);
    WriteRunData(record, files);
    files.CommitAll();
}

void WriteRunDataRows(const TRunRecord& record, QIODevice& input, QIODevice& spectrum)
{
    const bool kept = !record.inverse && record.dimensions != 0 && !record.result.empty();
    const TComplex2DArray computed = kept ? TComplex2DArray{} : ForwardSpectrum(record);
    if (record.exactInput.empty())
        WriteRows(input, record.input);
    else
        WriteRows(input, record.exactInput);
    WriteRows(spectrum, kept ? record.result : computed);
}

void WriteRunData(const TRunRecord& record, TSavedFiles& files)
{
    // The spectrum first: it raises for a record without a run before any file is opened.
    // Without a transform back the run kept it, the same values: no second copy.
    const bool kept = !record.inverse && record.dimensions != 0 && !record.result.empty();
    const TComplex2DArray computed = kept ? TComplex2DArray{} : ForwardSpectrum(record);
    const TComplex2DArray& spectrum = kept ? record.result : computed;
    if (record.exactInput.empty())
        WriteArray(files.Open(cInputName), TNpyType::Float64, record.dimensions, record.input);
    else
        WriteArray(files.Open(cInputName), TNpyType::Float64, record.dimensions, record.exactInput);
    WriteArray(files.Open(cSpectrumName), TNpyType::Complex128, record.dimensions, spectrum);
}

QStringList ExportedFileNames()
{
    return {cInputName, cSpectrumName};
}
