// Once a length has been transformed, later calls of it allocate nothing: the
// plan comes from the cache and the scratch from the calling thread. Counted
// by replacing the global allocation functions, which is why this is a
// program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Counted(std::size_t size, std::size_t alignment)
{
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t))
        p = std::malloc(size ? size : 1);
    else if (posix_memalign(&p, alignment, size ? size : 1) != 0)
        p = nullptr;
    return p;
}

// Out of line, so that the compiler does not pair a free with an inlined new.
__attribute__((noinline)) void Release(void* p) noexcept
{
    std::free(p);
}

}  // namespace

// Every form of new ends here; delete frees what malloc or posix_memalign gave.
void* operator new(std::size_t size)
{
    if (void* p = Counted(size, 0)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t a)
{
    if (void* p = Counted(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size, 0); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

// The engine's large scratch comes from aligned_alloc, not from new.
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return Counted(size, alignment < sizeof(void*) ? sizeof(void*) : alignment);
}

namespace {

// Allocations made by fn, on any thread.
template <class Fn>
long AllocationsOf(Fn&& fn)
{
    gAllocations.store(0);
    gCounting.store(true);
    fn();
    gCounting.store(false);
    return gAllocations.load();
}

class Allocation : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { SetFFTThreadCount(GetParam()); }
    void TearDown() override { SetFFTThreadCount(1 << 20); }
};

TEST_P(Allocation, CountingSeesTheAllocations)
{
    // Without this the zeros below would prove nothing. Calls that the
    // compiler may not leave out: Clang drops an unused new-expression, and a
    // malloc-like call whose pointer goes nowhere.
    EXPECT_EQ(AllocationsOf([] { ::operator delete(::operator new(sizeof(int))); }), 1);
    EXPECT_EQ(AllocationsOf([] {
                  void* volatile p = aligned_alloc(64, 64);
                  std::free(p);
              }),
              1);
    // A length planned for the first time allocates its plan.
    const std::int32_t fresh = 7 * 11 * 13 * GetParam();
    EXPECT_GT(AllocationsOf([&] {
                  TComplexArray x(static_cast<std::size_t>(fresh), TComplex{1, 0});
                  ForwardFFT(x.data(), x.data(), fresh);
              }),
              1);
}

// Small, power-of-two and mixed, single odd prime, a prime factor past the
// dedicated butterflies, and lengths that use both threads.
const std::int32_t kLengths[] = {2, 8, 64, 256, 1000, 1021, 3 * 1021, 4096, 1 << 16, 3 * 5 * 7 * 1024, 1 << 20};

TEST_P(Allocation, LaterCallsOfOneLengthAllocateNothing)
{
    for (std::int32_t n : kLengths) {
        TComplexArray x(static_cast<std::size_t>(n), TComplex{0.5, -0.25}), y(x.size());
        const auto plan = CachedFFTPlan(n);
        ForwardFFT(x.data(), y.data(), n);
        InverseFFT(y.data(), y.data(), n);
        plan->Forward(x.data(), x.data());
        EXPECT_EQ(AllocationsOf([&] {
                      ForwardFFT(x.data(), y.data(), n);
                      InverseFFT(y.data(), y.data(), n);
                      ForwardFFT(x.data(), x.data(), n);
                      plan->Forward(x.data(), y.data());
                      plan->Inverse(y.data(), y.data());
                  }),
                  0)
            << "n = " << n;
    }
}

TEST_P(Allocation, LaterRealCallsOfOneLengthAllocateNothing)
{
    for (std::int32_t n : kLengths) {
        std::vector<double> x(static_cast<std::size_t>(n), 0.5), back(x.size());
        TComplexArray y(static_cast<std::size_t>(n / 2 + 1));
        const auto plan = CachedFFTPlan(n);
        RealForwardFFT(x.data(), y.data(), n);
        RealInverseFFT(y.data(), back.data(), n);
        EXPECT_EQ(AllocationsOf([&] {
                      RealForwardFFT(x.data(), y.data(), n);
                      RealInverseFFT(y.data(), back.data(), n);
                      plan->RealForward(x.data(), y.data());
                      plan->RealInverse(y.data(), back.data());
                  }),
                  0)
            << "n = " << n;
    }
    for (std::int32_t n : {8, 101, 512}) {
        std::vector<double> x(static_cast<std::size_t>(n) * n, 0.25), back(x.size());
        TComplexArray y(static_cast<std::size_t>(n) * (n / 2 + 1));
        const TFFTPlan plan(n);
        plan.RealForward2D(x.data(), y.data());
        plan.RealInverse2D(y.data(), back.data());
        EXPECT_EQ(AllocationsOf([&] {
                      plan.RealForward2D(x.data(), y.data());
                      plan.RealInverse2D(y.data(), back.data());
                  }),
                  0)
            << "2-D n = " << n;
    }
}

TEST_P(Allocation, AlternatingLengthsAllocateNothing)
{
    // Both plans stay in the cache; only the thread's last plan changes.
    TComplexArray x(4096, TComplex{1, 2});
    ForwardFFT(x.data(), x.data(), 4096);
    ForwardFFT(x.data(), x.data(), 60);
    EXPECT_EQ(AllocationsOf([&] {
                  for (int i = 0; i < 4; ++i) {
                      ForwardFFT(x.data(), x.data(), 4096);
                      ForwardFFT(x.data(), x.data(), 60);
                  }
              }),
              0);
}

TEST_P(Allocation, Later2DTransformsAllocateNothing)
{
    // 600 x 600 uses both threads; 1021 is transformed by the odd butterfly.
    for (std::int32_t side : {8, 64, 600, 1021}) {
        TComplex2DArray m(static_cast<std::size_t>(side), TComplexArray(static_cast<std::size_t>(side), TComplex{1, -1}));
        TComplexArray block(static_cast<std::size_t>(side) * side, TComplex{1, -1});
        const auto plan = CachedFFTPlan(side);
        FFT2D(cForward, side, m);
        FFT2D(cInverse, side, m);
        plan->Forward2D(block.data());
        EXPECT_EQ(AllocationsOf([&] {
                      FFT2D(cForward, side, m);
                      FFT2D(cInverse, side, m);
                      plan->Forward2D(block.data());
                      plan->Inverse2D(block.data());
                  }),
                  0)
            << side << " x " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, Allocation, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
