#include "EngineScriptingAPI/Math/Matrix4x4.h"

#include <array>
#include <bit>
#include <cstddef>

#include "EngineScriptingAPI/Math/ValueTypeSupport.h"
#include "EngineScriptingAPI/ZuvevString.h"
#include "Runtime/Math/Matrix4x4.h"

namespace ZuvevEngine
{
    namespace
    {
        // The sixteen fields are separate members, so stepping a pointer from
        // e00 to the others is undefined; the whole value is copied out instead
        // (the compiler makes it a plain load).
        std::array<float, 16> Elements(const Matrix4x4& m) { return std::bit_cast<std::array<float, 16>>(m); }
    }

    float Matrix4x4::get_Item(int32_t index) const
    {
        if (index < 0 || index >= 16)
            Vu2Rid::RaiseException("System", "IndexOutOfRangeException", "Invalid matrix index!");
        return Elements(*this)[index];
    }

    int32_t Matrix4x4::GetHashCode() const
    {
        return Detail::CombineHashes(GetColumn(0).GetHashCode(), GetColumn(1).GetHashCode(), GetColumn(2).GetHashCode(),
                                     GetColumn(3).GetHashCode());
    }

    bool Matrix4x4::Equals(System::Object* other) const
    {
        Matrix4x4 m;
        if (!Detail::UnboxIf(other, m))
            return false;
        const std::array<float, 16> mine = Elements(*this), theirs = Elements(m);
        for (int32_t i = 0; i < 16; ++i)
            if (!Detail::SameFloat(mine[i], theirs[i]))
                return false;
        return true;
    }

    System::String* Matrix4x4::ToString() const
    {
        return ZuvevString::Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                   "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                   e00, e01, e02, e03, e10, e11, e12, e13, e20, e21, e22, e23, e30, e31, e32, e33);
    }
}

// The engine takes the value by reference as its own Matrix4x4f: element
// (row, column) at flat index row + 4 * column, column by column.
static_assert(sizeof(ZuvevEngine::Matrix4x4) == sizeof(Matrix4x4f));
static_assert(offsetof(ZuvevEngine::Matrix4x4, e00) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 0 &&
              offsetof(ZuvevEngine::Matrix4x4, e10) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 1 &&
              offsetof(ZuvevEngine::Matrix4x4, e20) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 2 &&
              offsetof(ZuvevEngine::Matrix4x4, e30) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 3);
static_assert(offsetof(ZuvevEngine::Matrix4x4, e01) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 4 &&
              offsetof(ZuvevEngine::Matrix4x4, e11) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 5 &&
              offsetof(ZuvevEngine::Matrix4x4, e21) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 6 &&
              offsetof(ZuvevEngine::Matrix4x4, e31) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 7);
static_assert(offsetof(ZuvevEngine::Matrix4x4, e02) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 8 &&
              offsetof(ZuvevEngine::Matrix4x4, e12) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 9 &&
              offsetof(ZuvevEngine::Matrix4x4, e22) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 10 &&
              offsetof(ZuvevEngine::Matrix4x4, e32) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 11);
static_assert(offsetof(ZuvevEngine::Matrix4x4, e03) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 12 &&
              offsetof(ZuvevEngine::Matrix4x4, e13) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 13 &&
              offsetof(ZuvevEngine::Matrix4x4, e23) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 14 &&
              offsetof(ZuvevEngine::Matrix4x4, e33) == offsetof(Matrix4x4f, m_Data) + sizeof(float) * 15);

VU2RID_DESCRIBE(ZuvevEngine::Matrix4x4)
{
    VU2RID_FIELD(e00);
    VU2RID_FIELD(e10);
    VU2RID_FIELD(e20);
    VU2RID_FIELD(e30);
    VU2RID_FIELD(e01);
    VU2RID_FIELD(e11);
    VU2RID_FIELD(e21);
    VU2RID_FIELD(e31);
    VU2RID_FIELD(e02);
    VU2RID_FIELD(e12);
    VU2RID_FIELD(e22);
    VU2RID_FIELD(e32);
    VU2RID_FIELD(e03);
    VU2RID_FIELD(e13);
    VU2RID_FIELD(e23);
    VU2RID_FIELD(e33);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(ToString);
}
