#include "EngineScriptingAPI/QualitySettings.h"

#include "EngineScriptingAPI/InternalCall.h"

VU2RID_DESCRIBE(ZuvevEngine::QualitySettings) {}

namespace ZuvevEngine
{
    void QualitySettings::set_antiAliasing(int32_t samples)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.QualitySettings::set_antiAliasing(System.Int32)")(samples);
    }
}
