#pragma once
// ZuvevEngine.RectOffset until the immediate-mode GUI's script side exists:
// four 32-bit integers left, right, top and bottom in an engine record,
// created all zero, with their sums horizontal (left + right) and vertical
// (top + bottom). The script object owns the record through its first field
// (the plain allocator's): made by the constructor, freed by the finalizer.
// The GUI's own class replaces this file in place.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class RectOffset : public System::Object
    {
        VU2RID_CLASS(RectOffset, System::Object)
    public:
        void Ctor();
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

        // The native record, null once released.
        void* m_Ptr;
    };
}
