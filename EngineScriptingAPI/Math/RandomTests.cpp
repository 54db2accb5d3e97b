#include "EngineScriptingAPI/Math/Random.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/Math/Random/Rand.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::OverTheEngine;

namespace
{
    // The reference generator, written out from its definition: the seed's
    // closed form and one xorshift128 step per draw.
    struct Reference
    {
        uint32_t x, y, z, w;

        static Reference Seeded(uint32_t t)
        {
            return {t, t * 1812433253U + 1U, t * 88293849U + 1812433254U, t * 1790253981U + 1900727103U};
        }
        uint32_t Draw()
        {
            const uint32_t s = x ^ (x << 11);
            x = y;
            y = z;
            z = w;
            w = w ^ (w >> 19) ^ s ^ (s >> 8);
            return w;
        }
        float Unit() { return (float)(Draw() & 0x7FFFFFU) * 1.1920930376e-07F; }
    };

    // Script code draws from the shared state: each test puts its own in and
    // leaves the one it found.
    class ScriptRandom : public OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            saved = GetScriptingRand();
        }
        void TearDown() override
        {
            GetScriptingRand() = saved;
            OverTheEngine::TearDown();
        }
        static void Inject(const Reference& r)
        {
            Rand& shared = GetScriptingRand();
            shared.x = r.x;
            shared.y = r.y;
            shared.z = r.z;
            shared.w = r.w;
        }
        static bool SharedStateIs(const Reference& r)
        {
            const Rand& shared = GetScriptingRand();
            return shared.x == r.x && shared.y == r.y && shared.z == r.z && shared.w == r.w;
        }

        Rand saved;
    };
}

TEST_F(ScriptRandom, TheSeedFormula_AndEveryMembersDraws_EqualTheReference)
{
    for (uint32_t t : {0U, 1U, 1765400000U, 0xFFFFFFFFU})
    {
        GetScriptingRand().Seed(t);
        Reference reference = Reference::Seeded(t);
        ASSERT_TRUE(SharedStateIs(reference)) << t;

        EXPECT_EQ(reference.Unit(), Random::get_value()) << t;
        const float u = reference.Unit();
        EXPECT_EQ(u * -3.0F + (1.0F - u) * 7.0F, Random::Range(-3.0F, 7.0F)) << t;
        EXPECT_EQ((int32_t)(10U + reference.Draw() % 90U), Random::Range(10, 100)) << t;
        EXPECT_EQ((int32_t)(5U - reference.Draw() % 7U), Random::RandomRangeInt(5, -2)) << t;
        const float u1 = reference.Unit(), u2 = reference.Unit();
        const float angle = (1.0F - u1) * 6.2831855F, radius = std::sqrt(1.0F - u2);
        const Vector2 point = Random::get_insideUnitCircle();
        EXPECT_FLOAT_EQ(radius * std::cos(angle), point.x) << t;
        EXPECT_FLOAT_EQ(radius * std::sin(angle), point.y) << t;
        EXPECT_TRUE(SharedStateIs(reference)) << t;
    }
}

TEST_F(ScriptRandom, IntRange_EqualEndsDrawNothing_AndReversedEndsGiveTheHalfOpenRangeDownFromMin)
{
    GetScriptingRand().Seed(42);
    const Reference before = Reference::Seeded(42);
    EXPECT_EQ(5, Random::Range(5, 5));
    EXPECT_TRUE(SharedStateIs(before));

    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Random::Range(5, 2));
    EXPECT_EQ((std::set<int32_t>{3, 4, 5}), seen);
}

TEST_F(ScriptRandom, FloatRange_ReachesBothEnds)
{
    // The next draw's low 23 bits: all ones (u = 1 gives min), then all zeros (u = 0 gives max).
    Inject({0, 0, 0, 0x7FFFF0U});
    EXPECT_EQ(0.0F, Random::Range(0.0F, 1.0F));
    Inject({0, 0, 0, 0});
    EXPECT_EQ(1.0F, Random::Range(0.0F, 1.0F));
    Inject({0, 0, 0, 0x7FFFF0U});
    EXPECT_EQ(1.0F, Random::get_value());
}
