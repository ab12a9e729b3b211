/*
 * Allocates, frees and counts the scratch memory that a thread keeps between calls.
 */
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/detail/Workspace.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace fftkep::fft_detail {

ScratchBuffer::~ScratchBuffer()
{
    std::free(data_);
}

void ScratchBuffer::Release()
{
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

double* ScratchBuffer::Grow(std::size_t count)
{
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    // aligned_alloc wants a multiple of the alignment: 1000 doubles, 8000 bytes, become 2097152, a
    // capacity of 262144.
    const std::size_t bytes = (count * sizeof(double) + kHugePage - 1) / kHugePage * kHugePage;
    auto* fresh = static_cast<double*>(std::aligned_alloc(kHugePage, bytes));
    if (!fresh) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(fresh, bytes, MADV_HUGEPAGE);
#endif
    // The old block goes only once the new one exists, so a failed allocation leaves the buffer
    // usable; its contents are not carried over.
    std::free(data_);
    data_ = fresh;
    capacity_ = bytes / sizeof(double);
    return data_;
}

std::size_t ThreadScratch::Bytes() const
{
    std::size_t bytes = parts.Bytes() + rows.capacity() * sizeof(TComplex*);
    for (const auto& l : lane) bytes += l.capacity() * sizeof(double);
    return bytes;
}

}  // namespace fftkep::fft_detail
