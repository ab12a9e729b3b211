// The plan executor for any x86-64 (or other) processor.
#include "engine/NoFloatContraction.h"  // first: no fused multiply-add below

#include "engine/FFTs.h"
#include "engine/detail/PlanExecutor.h"
#include "engine/detail/Radices.h"
#include "engine/detail/ThreadPool.h"

#pragma GCC diagnostic ignored "-Wpsabi"  // vector arguments stay inside this file
#define EXEC_NS portable
#include "engine/detail/PlanExecutor.inc"
