// Which transform lengths the engine accepts, for cropping pictures to fit.
#pragma once

// True when n >= 1 and no prime factor of n exceeds the engine's limit (1021).
bool EngineAcceptsLength(int n);

// The largest length <= side that the engine accepts (side >= 1).
int LargestAcceptedLength(int side);
