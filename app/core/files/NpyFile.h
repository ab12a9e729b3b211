// NumPy's .npy format, version 1.0, for the arrays a run exports: a magic
// string, a header that is a Python dict literal padded to 64 bytes, then
// the values in C order, little-endian. NumPy's numpy.load reads it.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <initializer_list>
#include <span>

#include "core/run/EngineNames.h"

enum class TNpyType {
    Float64,     // '<f8'
    Complex128,  // '<c16': real then imaginary part, each a double
};

// The magic string, version and header of an array of this type and shape
// (one entry per dimension, outermost first).
QByteArray NpyHeader(TNpyType type, std::initializer_list<qint64> shape);

// One row of values, appended to a file whose header was written. Bytes are
// written as their grey levels, as float64.
void WriteNpyRow(QIODevice& file, const TByteDynArray& row);
void WriteNpyRow(QIODevice& file, const TComplexArray& row);
void WriteNpyRow(QIODevice& file, std::span<const double> row);
