// The plan executor compiled for AVX2; chosen at run time when the processor has it.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below
#if defined(__GNUC__) && !defined(__clang__)
// The straight-line vectoriser packs the scalar odd-prime butterfly into
// slower code than it was; the explicit vectors need no help from it.
// Set before any include: GCC inlines no function into one whose optimize
// settings differ.
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

#include "engine/FFTs.h"
#include "engine/detail/PlanExecutor.h"
#include "engine/detail/Radices.h"
#include "engine/detail/ThreadPool.h"

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")  // no "fma": results must not change
#endif
#define EXEC_NS avx2
#include "engine/detail/PlanExecutor.inc"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
