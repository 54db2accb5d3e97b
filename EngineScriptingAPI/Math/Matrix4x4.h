#pragma once
// ZuvevEngine.Matrix4x4: sixteen floats e<row><column>, stored column by
// column as the engine's Matrix4x4f (flat index row + 4 * column; the
// translation is e03, e13, e23). Element access, equality, hashing and the
// affine point transform only; the engine makes and takes matrices through
// other types' internal calls.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"

namespace ZuvevEngine
{
    struct Matrix4x4
    {
        VU2RID_STRUCT(Matrix4x4);
        float e00, e10, e20, e30;
        float e01, e11, e21, e31;
        float e02, e12, e22, e32;
        float e03, e13, e23, e33;

        // Flat index 0 to 15; any other raises IndexOutOfRangeException.
        float get_Item(int32_t index) const;
        // Only the combined index row + 4 * column is checked: [4, 0] is element (0, 1).
        float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
        Vector4 GetColumn(int32_t i) const
        {
            return Vector4(get_Item(i * 4), get_Item(i * 4 + 1), get_Item(i * 4 + 2), get_Item(i * 4 + 3));
        }
        // The bottom row is ignored and nothing is divided.
        Vector3 MultiplyPoint3x4(const Vector3& p) const
        {
            return Vector3(e00 * p.x + e01 * p.y + e02 * p.z + e03, e10 * p.x + e11 * p.y + e12 * p.z + e13,
                           e20 * p.x + e21 * p.y + e22 * p.z + e23);
        }

        int32_t GetHashCode() const;
        bool Equals(System::Object* other) const;
        System::String* ToString() const;
    };
}
