// The plan executor for AVX-512 processors: eight lanes per vector, and 32
// vector registers, so that a radix-8 butterfly does not spill. Chosen at run
// time when the processor has it.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below
#if defined(__GNUC__) && !defined(__clang__)
// AVX-512F brings fused multiply-add, and GCC's straight-line vectoriser then
// fuses the scalar complex products into vfmaddsub even under
// -ffp-contract=off; that would change the results, so it stays off here.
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
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl")
#endif
#define EXEC_NS avx512
#include "engine/detail/PlanExecutor.inc"
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
