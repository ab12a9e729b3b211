// Process-wide settings of the engine: threads and vector instructions. None
// of them changes a result bit; each may be changed at any time from any
// thread, and applies to the transforms that start afterwards.
#pragma once

#include <cstddef>

namespace fftkep {

// Number of threads one transform may use (1 .. hardware threads); by
// default the cores the process may run on. Values outside are clamped.
// Small transforms use one thread whatever the setting.
void SetFFTThreadCount(int threads);
int FFTThreadCount();

// The vector instruction path: the best the processor has, or a given one.
// Returns false, changing nothing, when the processor lacks the
// instructions of the path.
enum class TVectorPath { Best, Portable, Avx2, Avx512 };
bool SetFFTVectorPath(TVectorPath path);

// Bytes of scratch the calling thread keeps between transforms. A call whose
// scratch exceeded 80 MiB frees it before returning.
std::size_t FFTScratchBytes();

}  // namespace fftkep
