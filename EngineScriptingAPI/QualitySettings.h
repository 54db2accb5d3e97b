#pragma once
// ZuvevEngine.QualitySettings: the quality setting script code changes, the
// anti-aliasing sample count of the current quality level.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class QualitySettings : public System::Object
    {
        VU2RID_CLASS(QualitySettings, System::Object)
    public:
        static void set_antiAliasing(int32_t samples);
    };
}
