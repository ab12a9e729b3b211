// What a pixel (or a sample's step) measures: "0.5um", "2 mm", or a sample
// rate, "44100Hz" or "44.1 kHz", which makes the step 1/rate seconds and
// the frequencies hertz.
#pragma once

#include <QString>

#include "core/run/RunSettings.h"

// The lengths and times a pixel or a step may be given in, and the rates.
inline constexpr const char* cCalibrationUnits[] = {"nm", "um", "µm", "mm", "cm", "m", "km", "in",
                                                    "ns", "us", "µs", "ms", "s"};
inline constexpr const char* cRateUnits[] = {"Hz", "kHz", "MHz"};

// "0.5um", "2 mm", "44.1kHz"; empty or "none": uncalibrated. Raises
// EConvertError naming what is wrong (no number, a number not above 0, an
// unknown unit).
TCalibration CalibrationFromText(const QString& text);
// A sample rate in hertz (above 0, else EConvertError).
TCalibration CalibrationFromRate(double hertz);
// As CalibrationFromText reads it back: "0.5 um", "44100 Hz"; "none".
QString CalibrationText(const TCalibration& calibration);

// True when the step is a time: frequencies are then in hertz.
bool IsTimeCalibration(const TCalibration& calibration);
// "cycles per um", "Hz"; "cycles per image" (2-D) or "cycles per sample
// length" (1-D) uncalibrated.
QString FrequencyUnit(const TCalibration& calibration, int dimensions);
// What one cycle per image (or signal) of n pixels (samples) is in the
// calibrated frequency unit: 1 / (n step); 1 uncalibrated.
double CyclesPerUnitOfOne(const TCalibration& calibration, int n);
