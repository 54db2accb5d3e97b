// Random over SplitMix64: one 64-bit state word, good enough for games.

#include "Platform/ManagedRuntime/Vu2RidRandom.h"

#include "Platform/ManagedRuntime/Vu2RidClock.h"
#include "Platform/ManagedRuntime/Vu2RidEnvironment.h"

namespace System
{
    Random* Random::New()
    {
        auto* random = static_cast<Random*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Random>()));
        random->Ctor();
        return random;
    }

    Random* Random::New(int32_t seed)
    {
        auto* random = static_cast<Random*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Random>()));
        random->Ctor(seed);
        return random;
    }

    void Random::Ctor()
    {
        int32_t seed = 0;
        Ctor(Vu2Rid::ClockDefaultRandomSeed(seed) ? seed : Environment::get_TickCount());
    }
    void Random::Ctor(int32_t seed) { m_State = static_cast<uint64_t>(static_cast<int64_t>(seed)) * 0x9E3779B97F4A7C15ull; }

    uint64_t Random::NextBits()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    int32_t Random::Next()
    {
        // Uniform over [0, 2^31 - 1): the top 31 bits scaled down by one.
        return static_cast<int32_t>(((NextBits() >> 33) * 0x7FFFFFFFull) >> 31);
    }

    int32_t Random::Next(int32_t maxValue)
    {
        if (maxValue < 0)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "'maxValue' must be greater than zero.");
        return static_cast<int32_t>(((NextBits() >> 32) * static_cast<uint64_t>(maxValue)) >> 32);
    }

    int32_t Random::Next(int32_t minValue, int32_t maxValue)
    {
        if (minValue > maxValue)
            Vu2Rid::RaiseException("System", "ArgumentOutOfRangeException", "'minValue' cannot be greater than maxValue.");
        uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxValue) - minValue);
        return static_cast<int32_t>(minValue + static_cast<int64_t>(((NextBits() >> 32) * range) >> 32));
    }

    double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
}

VU2RID_DESCRIBE(System::Random)
{
    c.Field<&Self::m_State>("_state", kVu2RidFieldPrivate);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(int32_t)>(&Self::Ctor)>();
    c.Method<static_cast<int32_t (Self::*)()>(&Self::Next)>("Next");
    c.Method<static_cast<int32_t (Self::*)(int32_t)>(&Self::Next)>("Next");
    c.Method<static_cast<int32_t (Self::*)(int32_t, int32_t)>(&Self::Next)>("Next");
    VU2RID_METHOD(NextDouble);
}
