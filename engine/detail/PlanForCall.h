// The plan of one ForwardFFT / InverseFFT call.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/FFTPlan.h"

namespace fftkep::fft_detail {

// The plan for n and twiddles: the calling thread's last small plan when it
// fits, found without touching a reference count (an atomic operation costs
// as much as a small transform's butterfly), else CachedFFTPlan's, which
// `keep` holds for the call.
const TFFTPlan& PlanForCall(std::int32_t n, TTwiddles twiddles, std::shared_ptr<const TFFTPlan>& keep);

}  // namespace fftkep::fft_detail
