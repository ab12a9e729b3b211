// A run of the user's 1-D data (core/files/DataFile.h): the file read, cut
// to the longest length the engine takes (its start kept) unless
// settings.padding pads it, then transformed as a generated signal is. A
// sound's rate is the calibration unless one is set.
#pragma once

#include "core/run/PictureRun.h"
#include "core/run/RunSettings.h"

// The run, its summary (the file, how it was read, what was transformed)
// and its note (a cut, with how to keep every sample). Raises what
// ReadDataFile and the stages raise.
TPictureRun RunData(const TRunSettings& settings);

// The longest length <= n (n >= 1) the engine takes.
int LongestAcceptedLength(int n);
