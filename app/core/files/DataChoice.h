// Which column or channel of a data file a run takes.
#pragma once

#include <QString>

// A column's name or number (empty: the only one); a channel from 1, or 0
// for the mean of all.
struct TDataChoice {
    QString column;
    int channel = 0;

    bool operator==(const TDataChoice&) const = default;
};
