#include "EngineScriptingAPI/Time.h"

#include "EngineScriptingAPI/InternalCall.h"

VU2RID_DESCRIBE(ZuvevEngine::Time) {}

namespace ZuvevEngine
{
    float Time::get_time() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_time()")(); }
    float Time::get_timeSinceLevelLoad() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_timeSinceLevelLoad()")(); }
    float Time::get_deltaTime() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_deltaTime()")(); }
    float Time::get_unscaledTime() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_unscaledTime()")(); }
    float Time::get_unscaledDeltaTime() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_unscaledDeltaTime()")(); }
    float Time::get_fixedDeltaTime() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_fixedDeltaTime()")(); }
    float Time::get_timeScale() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_timeScale()")(); }
    void Time::set_timeScale(float value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(float), "ZuvevEngine.Time::set_timeScale(System.Single)")(value);
    }
    int32_t Time::get_frameCount() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Time::get_frameCount()")(); }
    float Time::get_realtimeSinceStartup()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Time::get_realtimeSinceStartup()")();
    }
}
