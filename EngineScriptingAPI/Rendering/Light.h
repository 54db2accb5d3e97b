#pragma once
// ZuvevEngine.Light: the script wrapper of a light component.

#include <cstdint>

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    enum class LightShadows : int32_t
    {
        None = 0,
        Hard = 1,
        Soft = 2,
    };

    class Light : public Behaviour
    {
        VU2RID_CLASS(Light, Behaviour)
    public:
        // A value outside None to Soft raises ArgumentException "Invalid value for shadows".
        void set_shadows(LightShadows value);
    };
}
