// ZuvevEngine.Time: reads of the time manager; doubles narrowed to float.
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static float Time_Get_Custom_PropTime() { return (float)GetTimeManager().GetCurTime(); }
static float Time_Get_Custom_PropTimeSinceLevelLoad() { return (float)GetTimeManager().GetTimeSinceSceneLoad(); }
static float Time_Get_Custom_PropDeltaTime() { return GetTimeManager().GetDeltaTime(); }
static float Time_Get_Custom_PropUnscaledTime() { return (float)GetTimeManager().GetUnscaledTime(); }
static float Time_Get_Custom_PropUnscaledDeltaTime() { return (float)GetTimeManager().GetUnscaledDeltaTime(); }
static float Time_Get_Custom_PropFixedDeltaTime() { return GetTimeManager().GetFixedDeltaTime(); }
static float Time_Get_Custom_PropTimeScale() { return GetTimeManager().GetTimeScale(); }
static void Time_Set_Custom_PropTimeScale(float scale) { GetTimeManager().SetTimeScale(scale); }
static int Time_Get_Custom_PropFrameCount() { return GetTimeManager().GetFrameCount(); }
static float Time_Get_Custom_PropRealtimeSinceStartup() { return (float)GetTimeManager().GetRealtime(); }

ZUVEV_BINDING(ZuvevEngine_Time_get_time, "ZuvevEngine.Time::get_time", &Time_Get_Custom_PropTime)
ZUVEV_BINDING(ZuvevEngine_Time_get_timeSinceLevelLoad, "ZuvevEngine.Time::get_timeSinceLevelLoad", &Time_Get_Custom_PropTimeSinceLevelLoad)
ZUVEV_BINDING(ZuvevEngine_Time_get_deltaTime, "ZuvevEngine.Time::get_deltaTime", &Time_Get_Custom_PropDeltaTime)
ZUVEV_BINDING(ZuvevEngine_Time_get_unscaledTime, "ZuvevEngine.Time::get_unscaledTime", &Time_Get_Custom_PropUnscaledTime)
ZUVEV_BINDING(ZuvevEngine_Time_get_unscaledDeltaTime, "ZuvevEngine.Time::get_unscaledDeltaTime", &Time_Get_Custom_PropUnscaledDeltaTime)
ZUVEV_BINDING(ZuvevEngine_Time_get_fixedDeltaTime, "ZuvevEngine.Time::get_fixedDeltaTime", &Time_Get_Custom_PropFixedDeltaTime)
ZUVEV_BINDING(ZuvevEngine_Time_get_timeScale, "ZuvevEngine.Time::get_timeScale", &Time_Get_Custom_PropTimeScale)
ZUVEV_BINDING(ZuvevEngine_Time_set_timeScale, "ZuvevEngine.Time::set_timeScale", &Time_Set_Custom_PropTimeScale)
ZUVEV_BINDING(ZuvevEngine_Time_get_frameCount, "ZuvevEngine.Time::get_frameCount", &Time_Get_Custom_PropFrameCount)
ZUVEV_BINDING(ZuvevEngine_Time_get_realtimeSinceStartup, "ZuvevEngine.Time::get_realtimeSinceStartup", &Time_Get_Custom_PropRealtimeSinceStartup)
