// Lengths to pad a signal to: the engine's own rule decides which it accepts.
#pragma once

// The smallest length >= n that the engine accepts (n >= 1).
int NextAcceptedLength(int n);

// The smallest power of two >= n (1 <= n <= 2^30).
int NextPowerOfTwo(int n);
