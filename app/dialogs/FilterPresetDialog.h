// Filter > Low-pass… and the other presets: a small dialog asking the
// preset's numbers, in cycles per image, and its edge.
#pragma once

#include <QString>
#include <optional>

#include "core/filters/FilterPresets.h"

class QWidget;

// The numbers a preset starts with on a spectrum of width x height: a
// fraction of the highest frequency, so that each one visibly does what its
// name says at any size.
TFilterPreset SuggestedPreset(TFilterKind kind, int width, int height);

// The menu's and the dialog's name of a kind ("Low-pass").
QString PresetTitle(TFilterKind kind);

// The dialog, starting from `suggested`; nothing when cancelled.
std::optional<TFilterPreset> AskPresetInDialog(QWidget* parent, const TFilterPreset& suggested);
