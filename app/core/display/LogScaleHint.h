// When a linear modulus shows little but its largest values: the status
// line then suggests View > Log scale.
#pragma once

#include <QString>

#include "core/run/RunRecord.h"
#include "core/run/RunSettings.h"

// "The modulus spans A to B: try View > Log scale" after a run shown with
// `settings` whose modulus spans more than 1e4 on a linear scale; else empty.
QString LogScaleHint(const TRunRecord& run, const TRunSettings& settings);
