// Overflow and invalid operations of a transform raise the engine's
// exceptions, whatever flags the caller had, and the caller finds its flags
// exactly as it left them: its own kept, the engine's not added.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTs.h"
#include "toolkit/FFT_KEP.h"

using namespace fftkep;

namespace {

enum class Outcome { Quiet, Overflow, Invalid, OtherError };

// Two entries that overflow when added, or infinities whose difference is invalid.
TComplexArray Input(std::int32_t n, Outcome outcome)
{
    TComplexArray x(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) x[j] = {0.1 * j, 1.0 / (j + 3)};  // rounds: raises inexact
    const double big = outcome == Outcome::Overflow  ? std::numeric_limits<double>::max()
                       : outcome == Outcome::Invalid ? std::numeric_limits<double>::infinity()
                                                     : 1.0;
    x[0] = {big, 0};
    x[n / 2] = {big, 0};
    return x;
}

Outcome OutcomeOf(void (*transform)(const TComplexArray&), const TComplexArray& x)
{
    try {
        transform(x);
    } catch (const EOverflow&) {
        return Outcome::Overflow;
    } catch (const EInvalidOp&) {
        return Outcome::Invalid;
    } catch (const EMathError&) {
        return Outcome::OtherError;
    }
    return Outcome::Quiet;
}

struct Entry {
    const char* name;
    void (*transform)(const TComplexArray&);
};

const Entry kEntries[] = {
    {"ForwardFFT",
     [](const TComplexArray& x) {
         TComplexArray y(x.size());
         ForwardFFT(x.data(), y.data(), static_cast<std::int32_t>(x.size()));
     }},
    {"InverseFFT in place",
     [](const TComplexArray& x) {
         TComplexArray y = x;
         InverseFFT(y.data(), y.data(), static_cast<std::int32_t>(y.size()));
     }},
    {"held plan",
     [](const TComplexArray& x) {
         const auto plan = CachedFFTPlan(static_cast<std::int32_t>(x.size()));
         TComplexArray y(x.size());
         plan->Forward(x.data(), y.data());
     }},
    {"RealForwardFFT of the real parts",
     [](const TComplexArray& x) {
         std::vector<double> r(x.size());
         for (std::size_t j = 0; j < x.size(); ++j) r[j] = x[j].Re;
         TComplexArray y(x.size() / 2 + 1);
         RealForwardFFT(r.data(), y.data(), static_cast<std::int32_t>(x.size()));
     }},
    {"RealInverseFFT of the first half",
     [](const TComplexArray& x) {
         std::vector<double> r(x.size());
         RealInverseFFT(x.data(), r.data(), static_cast<std::int32_t>(x.size()));
     }},
    {"2-D real, the real parts as every row",
     [](const TComplexArray& x) {
         const std::size_t n = x.size();
         std::vector<double> m(n * n);
         for (std::size_t i = 0; i < n * n; ++i) m[i] = x[i % n].Re;
         TComplexArray y(n * (n / 2 + 1));
         CachedFFTPlan(static_cast<std::int32_t>(n))->RealForward2D(m.data(), y.data());
     }},
    {"2-D, the input as every row",
     [](const TComplexArray& x) {
         const auto side = static_cast<std::int32_t>(x.size());
         TComplex2DArray m(x.size(), x);
         FFT2D(cForward, side, m);
     }},
};

TEST(FloatFlags, ErrorsAreReportedAndTheCallersFlagsKept)
{
    const int kPrior[] = {0, FE_INEXACT, FE_OVERFLOW, FE_INVALID, FE_DIVBYZERO | FE_UNDERFLOW, FE_ALL_EXCEPT};
    // One pass in registers, several passes, the real transforms in registers
    // (64 and 256), and a length split over two threads.
    for (std::int32_t n : {2, 16, 64, 256, 1 << 16}) {
        for (const Entry& entry : kEntries) {
            if (n > 64 && std::string(entry.name).starts_with("2-D")) continue;
            // Planning rounds sines and cosines before the guard; only the
            // transform itself is under test.
            entry.transform(Input(n, Outcome::Quiet));
            for (Outcome outcome : {Outcome::Quiet, Outcome::Overflow, Outcome::Invalid}) {
                const TComplexArray x = Input(n, outcome);
                for (int prior : kPrior) {
                    std::feclearexcept(FE_ALL_EXCEPT);
                    std::feraiseexcept(prior);
                    const Outcome got = OutcomeOf(entry.transform, x);
                    const int after = std::fetestexcept(FE_ALL_EXCEPT);
                    std::feclearexcept(FE_ALL_EXCEPT);
                    EXPECT_EQ(got, outcome) << entry.name << ", n = " << n << ", flags before " << prior;
                    EXPECT_EQ(after, prior) << entry.name << ", n = " << n << ", outcome " << static_cast<int>(outcome);
                }
            }
        }
    }
}

}  // namespace
