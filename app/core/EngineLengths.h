// Which transform lengths the engine accepts, for cropping or padding pictures to fit.
#pragma once

// True when n >= 1 and no prime factor of n exceeds the engine's limit (1021).
bool EngineAcceptsLength(int n);

// The largest length <= side that the engine accepts (side >= 1).
int LargestAcceptedLength(int side);

// The smallest length >= n that the engine accepts (n >= 1).
int NextAcceptedLength(int n);

// The smallest power of two >= n (1 <= n <= 2^30).
int NextPowerOfTwo(int n);
