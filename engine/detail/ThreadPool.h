// A small pool of worker threads for splitting one transform across cores.
#pragma once

namespace fftkep::fft_detail {

using TaskFn = void (*)(void* context, int task, int worker);

// Runs fn(context, task, worker) for every task in [0, count) on up to
// `threads` threads, the caller being worker 0, and returns when all are
// done. Returns the floating-point exception flags raised by the tasks on
// the other threads; the caller's own show in its own flags.
// If the pool is busy with another caller, everything runs on the caller.
int ParallelFor(int count, int threads, TaskFn fn, void* context);

// Number of hardware threads (at least 1).
int HardwareThreads();

}  // namespace fftkep::fft_detail
