#pragma once
// What the assembly's value types share for their object methods: the
// 32-bit pattern of a float for hashes, the hash combination of their
// components, exact float equality (NaN equal to NaN) and the test that
// an object is a box of exactly one value type.

#include <bit>
#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine
{
    namespace Detail
    {
        inline int32_t FloatBits(float f) { return std::bit_cast<int32_t>(f); }

        // h(a) XOR (h(b) << 2) XOR (h(c) >> 2) XOR (h(d) >> 1): left shifts drop
        // the high bits, right shifts keep the sign.
        inline int32_t CombineHashes(int32_t a, int32_t b)
        {
            return a ^ static_cast<int32_t>(static_cast<uint32_t>(b) << 2);
        }
        inline int32_t CombineHashes(int32_t a, int32_t b, int32_t c) { return CombineHashes(a, b) ^ (c >> 2); }
        inline int32_t CombineHashes(int32_t a, int32_t b, int32_t c, int32_t d) { return CombineHashes(a, b, c) ^ (d >> 1); }

        // Float equality where NaN equals NaN (and +0 equals -0).
        inline bool SameFloat(float a, float b) { return Vu2Rid::EqualityOf<float>::Equals(a, b); }

        // The value in other when it is a box of exactly V; false for null or anything else.
        template<class V>
        bool UnboxIf(System::Object* other, V& value)
        {
            if (!Vu2Rid::Is<V>(other))
                return false;
            value = Vu2Rid::Unbox<V>(other);
            return true;
        }
    }
}
