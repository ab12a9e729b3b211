// A signal as real values: rows of samples (one row for a 1-D signal).
#pragma once

#include <vector>

using TSampleRow = std::vector<double>;
using TSamples = std::vector<TSampleRow>;
