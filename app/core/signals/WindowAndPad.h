// The stages that prepare a signal for the forward transform: a signal given
// as real samples, and the window and padding of settings.window and
// settings.padding (core/signals/Windowing.h, core/signals/Padding.h).
//
// The window comes first, then the padding: the window tapers the signal's
// own samples to its own edges, whatever length it is padded to, and zeros
// after a tapered signal join it without a jump. Padded first, the window
// would taper the padding and leave the signal's far edge weighted 1.
#pragma once

struct TRunData;

// The data's samples, in full (rows of any one length), as complex values
// with imaginary parts 0; the record's input becomes what is transformed.
void SamplesToComplex(TRunData& data);

// Weights the values by the window, then pads them (a 2-D signal to a
// square); when either changed them, the record's input becomes what is
// transformed. Does nothing when both are off, so a run without them is
// what it was. Raises Exception when a 2-D signal is not square and not padded.
void WindowAndPad(TRunData& data);
