// The plan executor compiled for AVX2; chosen at run time when the processor has it.
#include "engine/FFTs.h"
#include "engine/detail/PlanExecutor.h"
#include "engine/detail/Radices.h"
#include "engine/detail/ThreadPool.h"

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC push_options
#pragma GCC target("avx2")  // no "fma": results must not change
// The straight-line vectoriser packs the scalar odd-prime butterfly into
// slower code than it was; the explicit vectors need no help from it.
#pragma GCC optimize("no-tree-slp-vectorize")
#define EXEC_NS avx2
#include "engine/detail/PlanExecutor.inc"
#pragma GCC pop_options
#endif
