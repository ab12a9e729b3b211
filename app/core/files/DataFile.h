// 1-D data of the user's: a column of numbers in a text file (CSV), or a
// sound (WAV, and what libsndfile reads besides: FLAC, Ogg, AIFF, ...).
//
// CSV: one number per line, or one column of several named by a header line
// or numbered from 1; fields separated by commas, semicolons or tabs (what
// the first line holds); a first line that is not all numbers is a header;
// empty lines and lines starting with # are skipped.
//
// Sound: PCM of 8, 16, 24 or 32 bits, or float, read as libsndfile scales
// it: a PCM sample s of b bits is s / 2^(b-1), in [-1, 1) (16-bit: s / 32768).
// A WAV of a compressed format (ADPCM, mu-law, ...) is refused: what is
// written back (filtered.wav) keeps the sample format. Several channels: one
// chosen (from 1), or their mean.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/files/DataChoice.h"
#include "core/run/DemoErrors.h"

// The most samples a run takes: 2^20.
constexpr int cMaxDataSamples = 1 << 20;


struct TDataFile {
    std::vector<double> samples;
    double rate = 0;  // hertz; 0 for a text file
    // How it was read, for the summary: "CSV, column \"volts\"", "WAV, 16-bit PCM, mean of 2 channels".
    QString description;
    // A sound's libsndfile format (SF_FORMAT_*): what filtered.wav keeps; 0 for a text file.
    int soundFormat = 0;
};

// Data that cannot be read. what(): "Data file "<full path>" <why>", the
// line or chunk named.
class EDataError : public Exception {
public:
    explicit EDataError(const QString& message) : Exception(message.toStdString()) {}
};

// Whether the file is read as a sound (by its suffix: wav, flac, ogg, oga,
// aif, aiff, au, caf, w64, rf64) rather than as text.
bool IsSoundFile(const QString& fileName);

// Whether a file opened in the window is data rather than a picture: a
// sound, or text by its suffix (csv, tsv, txt, dat).
bool IsDataFile(const QString& fileName);

// Reads the file. Raises EFileError when it cannot be opened, EDataError
// for what it holds: text in a number column, nothing to read, a column or
// channel that is not there, a compressed WAV, a sound cut short, more than
// cMaxDataSamples samples.
TDataFile ReadDataFile(const QString& fileName, const TDataChoice& choice = {});

// The same from bytes already read; `fileName` names them in messages and
// says by its suffix what they are.
TDataFile DataFromBytes(const QByteArray& bytes, const QString& fileName, const TDataChoice& choice = {});

// A text file's columns when it has several (its header's names, or
// numbers from 1), for a choice; empty for one column, a sound, or a file
// that cannot be read (ReadDataFile then says why).
QStringList DataColumnNames(const QString& fileName);

// The samples as a WAV file of the sound's sample format (PCM of its bits,
// or float; 32-bit float for a sound that was neither) at `rate`, one
// channel, clipped to [-1, 1) as PCM holds it.
// Raises EFileError naming ResultName(file) when it cannot be written.
void WriteWav(QIODevice& file, const std::vector<double>& samples, double rate, int soundFormat);
