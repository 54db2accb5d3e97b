#pragma once
// ZuvevEngine.RectOffset: four 32-bit insets left, right, top and bottom in
// an engine record, with their sums horizontal (left + right) and vertical
// (top + bottom); GUI styles' border, margin, padding and overflow and the UI
// framework's layout groups' padding. The record's address is the first
// field. One made by a constructor owns its record (the plain allocator's)
// and its finalizer frees it; one a style hands out (m_OwnerStyle set)
// points into that style's record, keeps the style alive and frees nothing.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIStyle;

    class RectOffset : public System::Object
    {
        VU2RID_CLASS(RectOffset, System::Object)
    public:
        void Ctor();
        void Ctor(int32_t left, int32_t right, int32_t top, int32_t bottom);
        // A wrapper of the offset at nativePtr inside owner's record.
        void Ctor(GUIStyle* owner, void* nativePtr);
        void Finalize() override;

        int32_t get_left();
        void set_left(int32_t value);
        int32_t get_right();
        void set_right(int32_t value);
        int32_t get_top();
        void set_top(int32_t value);
        int32_t get_bottom();
        void set_bottom(int32_t value);
        int32_t get_horizontal();
        int32_t get_vertical();
        System::String* ToString() override;

        // The native record, null once released.
        void* m_NativePtr;
        GUIStyle* m_OwnerStyle;
    };
}
