#pragma once
// ZuvevEngine.Resolution: a screen mode (width, height, refresh rate), three
// 32-bit integers in the layout of the engine's Resolution, which builds it
// and hands it back by value.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    struct Resolution
    {
        VU2RID_STRUCT(Resolution);
        int32_t m_Width;
        int32_t m_Height;
        int32_t m_RefreshRate;

        int32_t get_width() const { return m_Width; }
        int32_t get_height() const { return m_Height; }

        // Width, height and refresh rate.
        System::String* ToString() const;
    };
}
