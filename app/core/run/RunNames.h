// The names the command line and recipes give a run's demo and output kind:
// one table each, read both ways.
#pragma once

#include <QString>
#include <optional>

#include "core/run/RunSettings.h"

struct TDemoName {
    const char* name;  // --render's
    TSignalSource source;
};
// A picture of the user's is the photo demo given --photo.
inline constexpr TDemoName cDemoNames[] = {
    {"pulse", TSignalSource::Pulse},          {"square", TSignalSource::Square},
    {"photo", TSignalSource::TestPhotograph}, {"signal", TSignalSource::Signal},
    {"data", TSignalSource::Data},
};

struct TOutputKindName {
    const char* name;  // --show's; the first of a kind is the one written
    TOutputKind kind;
};
inline constexpr TOutputKindName cOutputKindNames[] = {
    {"module", okModule}, {"modulus", okModule}, {"phase", okPhase}, {"real", okReal}, {"imag", okImag},
};

std::optional<TSignalSource> DemoNamed(const QString& name);
QString DemoName(TSignalSource source);
std::optional<TOutputKind> OutputKindNamed(const QString& name);
QString OutputKindName(TOutputKind kind);
