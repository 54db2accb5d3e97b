#pragma once
// System.Random: a pseudo-random generator of our own (SplitMix64). Equal
// seeds give equal sequences; the default seed is the runtime clock's
// (Vu2RidClock.h): Environment.TickCount unless the clock names a seed
// source, so two generators made at one tick of the system clock agree.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    class Random : public Object
    {
        VU2RID_CLASS(Random, Object)
    public:
        uint64_t m_State;

        static Random* New();
        static Random* New(int32_t seed);
        void Ctor();
        void Ctor(int32_t seed);
        // 0 <= result < 2^31 - 1.
        int32_t Next();
        // 0 <= result < maxValue (0 for 0); a negative maxValue raises ArgumentOutOfRangeException.
        int32_t Next(int32_t maxValue);
        // minValue <= result < maxValue (minValue when equal); minValue > maxValue raises.
        int32_t Next(int32_t minValue, int32_t maxValue);
        // 0 <= result < 1.
        double NextDouble();

    private:
        uint64_t NextBits();
    };
}
