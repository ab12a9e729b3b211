// Included first by every source of the engine and the toolkit.
//
// Their results are defined bit for bit by a sequence of separately rounded
// double operations, so no product may be fused into a following sum or
// difference (a fused multiply-add rounds once instead of twice), whatever
// flags the sources are compiled with. GCC fuses by default for C++ once the
// target has FMA (-march=native, or the AVX-512 executor's target pragma), and
// Clang fuses within an expression. Being first, this also covers the inline
// and template code of every header the source includes after it; callers'
// own sources are left as they are. (Clang's -ffp-contract=fast overrides the
// pragma and must not be used for these sources.)
//
// GCC does this with optimize pragmas, and it inlines no function that has
// other optimize settings than its caller: a source that needs further ones
// states them right after this include, before any other.
#pragma once

// -ffast-math reorders and drops IEEE operations; no pragma can undo that.
#if defined(__FAST_MATH__)
#error "The FFT engine's results are defined by IEEE arithmetic: compile its sources without -ffast-math"
#endif

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
// GCC 12's vectoriser turns a product followed by alternating additions and
// subtractions (a complex product) into vfmaddsub even under fp-contract=off;
// it is kept off wherever the target could fuse (on x86, only where it has FMA).
#if defined(__FMA__) || defined(__FMA4__) || defined(__AVX512F__) || !(defined(__x86_64__) || defined(__i386__))
#pragma GCC optimize("no-tree-vectorize")
#endif
#endif
