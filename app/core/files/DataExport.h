// A finished run's data at full resolution, for other tools: the transformed
// signal and its spectrum as NumPy .npy files.
#pragma once

#include <QString>
#include <QStringList>

#include "core/run/RunRecord.h"
#include "core/files/SavedFile.h"

// The forward spectrum of the record's input, reordered when the run was:
// what the run showed before any transform back. Computed afresh, so that a
// run keeps no second copy of its values (WriteRunData takes the record's
// own values instead when the run did not transform back).
TComplex2DArray ForwardSpectrum(const TRunRecord& record);

// Writes into `directory` (created if needed) input.npy, the transformed
// values as float64, and spectrum.npy, ForwardSpectrum as complex128: N x N
// in C order for a 2-D run, L values for a 1-D one. Each file is written in
// full beside its name before either takes it. Raises EFileError
// ("Cannot create file "<full path>". <reason>") when one cannot be written.
void ExportRunData(const TRunRecord& record, const QString& directory);
// The same files into a set, uncommitted.
void WriteRunData(const TRunRecord& record, TSavedFiles& files);
// The same values' rows alone, appended to files whose headers the caller
// wrote (the channels of a colour picture stacked in one array).
void WriteRunDataRows(const TRunRecord& record, QIODevice& input, QIODevice& spectrum);

// The names ExportRunData writes.
QStringList ExportedFileNames();
