// The plan cache is bounded in bytes as well as in plans: least recently used
// plans go first, a plan larger than the bound is handed out but not kept,
// and a thread's memory of its last plan keeps nothing alive.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FFTPlan.h"
#include "engine/FFTs.h"

using namespace fftkep;

namespace {

class PlanCache : public ::testing::Test {
protected:
    void SetUp() override { defaultLimit_ = SetFFTPlanCacheLimit(0); }  // starts empty
    void TearDown() override { SetFFTPlanCacheLimit(defaultLimit_); }

    static std::size_t BytesOf(std::int32_t n) { return TFFTPlan(n).Bytes(); }

    std::size_t defaultLimit_ = 0;
};

TEST_F(PlanCache, BytesCountTheTables)
{
    // Per point: a 4-byte permutation entry, and 16 bytes of twiddles in the
    // last pass alone (two doubles per point); earlier passes add less.
    for (std::int32_t n : {8, 1000, 1021, 1 << 16, 3 * 5 * 7 * 1024}) {
        const std::size_t bytes = BytesOf(n);
        EXPECT_GE(bytes, 4u * n + (n > 1021 ? 16u * n : 0)) << n;
        EXPECT_LE(bytes, 40u * n + 2048) << n;
    }
}

TEST_F(PlanCache, LeastRecentlyUsedGoesFirst)
{
    const std::int32_t a = 1 << 14, b = 3 << 12, c = 5 << 10;
    ASSERT_LE(BytesOf(c), BytesOf(b));
    SetFFTPlanCacheLimit(BytesOf(a) + BytesOf(b));
    EXPECT_EQ(FFTPlanCacheBytes(), 0u);

    const auto pa = CachedFFTPlan(a);
    EXPECT_EQ(FFTPlanCacheBytes(), BytesOf(a));
    const auto pb = CachedFFTPlan(b);
    EXPECT_EQ(FFTPlanCacheBytes(), BytesOf(a) + BytesOf(b));
    EXPECT_EQ(CachedFFTPlan(a), pa);  // a is now the most recent
    EXPECT_EQ(pa.use_count(), 2);     // this test and the cache
    EXPECT_EQ(pb.use_count(), 2);

    const auto pc = CachedFFTPlan(c);  // a + b + c exceed the bound: b goes
    EXPECT_EQ(FFTPlanCacheBytes(), BytesOf(a) + BytesOf(c));
    EXPECT_EQ(pa.use_count(), 2);
    EXPECT_EQ(pb.use_count(), 1);
    EXPECT_EQ(pc.use_count(), 2);
    EXPECT_NE(CachedFFTPlan(b), pb);  // planned again
}

TEST_F(PlanCache, APlanLargerThanTheBoundIsReturnedButNotKept)
{
    const std::int32_t small = 1 << 10, large = 1 << 16;
    SetFFTPlanCacheLimit(BytesOf(large) - 1);
    const auto kept = CachedFFTPlan(small);
    auto plan = CachedFFTPlan(large);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Length(), large);
    EXPECT_EQ(plan.use_count(), 1);
    EXPECT_EQ(FFTPlanCacheBytes(), BytesOf(small));
    // While the caller holds it, the thread finds it again without planning ...
    EXPECT_EQ(CachedFFTPlan(large), plan);
    // ... but nothing else holds it: it goes when the caller lets go.
    const std::weak_ptr<const TFFTPlan> watch = plan;
    plan.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(kept.use_count(), 2);
}

TEST_F(PlanCache, LoweringTheBoundDropsPlansNow)
{
    SetFFTPlanCacheLimit(defaultLimit_);
    const auto plan = CachedFFTPlan(4096);
    EXPECT_EQ(plan.use_count(), 2);
    EXPECT_EQ(SetFFTPlanCacheLimit(BytesOf(4096) - 1), defaultLimit_);
    EXPECT_EQ(plan.use_count(), 1);
    EXPECT_EQ(FFTPlanCacheBytes(), 0u);
}

TEST_F(PlanCache, AtMostEightPlansWhateverTheirSize)
{
    SetFFTPlanCacheLimit(defaultLimit_);
    const auto first = CachedFFTPlan(11);
    for (std::int32_t n = 12; n < 12 + 7; ++n) CachedFFTPlan(n);
    EXPECT_EQ(first.use_count(), 2);  // eight plans: still kept
    CachedFFTPlan(19);
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(PlanCache, DefaultBoundKeepsAMillionPointsButNotFourMillion)
{
    SetFFTPlanCacheLimit(defaultLimit_);
    const auto kept = CachedFFTPlan(1 << 20);
    EXPECT_EQ(kept.use_count(), 2);
    const auto dropped = CachedFFTPlan(1 << 22);
    EXPECT_EQ(dropped.use_count(), 1);
    EXPECT_EQ(kept.use_count(), 2);
    EXPECT_LE(FFTPlanCacheBytes(), std::size_t(64) << 20);
}

TEST_F(PlanCache, TransformCallsHoldOnlyTheirThreadsLastSmallPlan)
{
    SetFFTPlanCacheLimit(defaultLimit_);
    // The thread may still hold a plan of 64 points from an earlier call,
    // made before the cache was emptied: another small length takes its place.
    TComplex small[8] = {};
    ForwardFFT(small, small, 8);
    for (std::int32_t n : {64, 4096, 1 << 16}) {
        std::vector<TComplex> x(static_cast<std::size_t>(n), TComplex{1.0, 0.0}), y(x.size());
        ForwardFFT(x.data(), y.data(), n);
        const bool small = BytesOf(n) <= (std::size_t(256) << 10);
        // The cache, this test and, for a small plan, the thread's last call.
        EXPECT_EQ(CachedFFTPlan(n).use_count(), small ? 3 : 2) << n;
        InverseFFT(y.data(), y.data(), n);
        EXPECT_EQ(y[0].Re, 1.0) << n;
    }
    // A larger length takes the thread's place only when it is small too:
    // the last small plan stays held (64 was replaced by 4096 above).
    EXPECT_EQ(CachedFFTPlan(64).use_count(), 2);
    EXPECT_EQ(CachedFFTPlan(4096).use_count(), 3);
}

}  // namespace
