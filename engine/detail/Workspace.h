// The scratch of the calling thread: split parts of a 1-D array, the
// workers' lane buffers and the row pointers of a matrix. It grows to what
// the thread's calls need and stays for the next call, except large split
// parts, which a call frees before it returns.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Complex.h"
#include "engine/detail/PlanExecutor.h"

namespace fftkep::fft_detail {

// Doubles that grow as calls need them. Large buffers ask for huge pages:
// the passes sweep them with long strides, and 4 KiB pages would thrash the TLB.
class ScratchBuffer {
public:
    ScratchBuffer() = default;
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer();
    std::size_t Bytes() const { return capacity_ * sizeof(double); }
    void Release();
    double* Reserve(std::size_t count)
    {
        if (count <= capacity_) return data_;
        return Grow(count);
    }

private:
    double* Grow(std::size_t count);

    double* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// Scratch up to this size stays with its thread for the next call: that of
// 1-D arrays of up to about 5 million points. A larger buffer is freed when its
// call returns, so one large call does not pin hundreds of MB.
constexpr std::size_t kKeptScratchBytes = std::size_t(80) << 20;

// Inline, as every call of a small transform passes through it.
struct ThreadScratch {
    ScratchBuffer parts;  // real parts, then imaginary parts
    std::vector<double> lane[kMaxWorkers];
    std::vector<TComplex*> rows;

    std::size_t Bytes() const;

    // Lane buffers of laneDoubles for each of `threads` workers; the split parts stay unset.
    Workspace PrepareLanes(std::size_t laneDoubles, int threads)
    {
        Workspace view{nullptr, nullptr, {}};
        for (int t = 0; t < threads; ++t) {
            if (lane[t].size() < laneDoubles) lane[t].resize(laneDoubles);
            view.lane[t] = lane[t].data();
        }
        return view;
    }

    // The lane buffers and split parts of `whole` values.
    Workspace Prepare(std::size_t whole, std::size_t laneDoubles, int threads)
    {
        // The imaginary parts start a few cache lines off the real parts' page
        // alignment, so that element j of both does not compete for one cache set.
        constexpr std::size_t kSkew = 9 * 8;
        double* base = parts.Reserve(2 * whole + kSkew);
        Workspace view = PrepareLanes(laneDoubles, threads);
        view.re = base;
        view.im = base + whole + kSkew;
        return view;
    }
};

inline ThreadScratch& ThisThreadScratch()
{
    thread_local ThreadScratch w;
    return w;
}

// Frees the thread's large split parts when a call returns, also by an exception.
class ScratchTrim {
public:
    explicit ScratchTrim(ThreadScratch& w) : w_(w) {}
    ScratchTrim(const ScratchTrim&) = delete;
    ScratchTrim& operator=(const ScratchTrim&) = delete;
    ~ScratchTrim()
    {
        if (w_.parts.Bytes() > kKeptScratchBytes) w_.parts.Release();
    }

private:
    ThreadScratch& w_;
};

}  // namespace fftkep::fft_detail
