#include "Runtime/GameManagers/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace
{
    const float kDefaultFixedStep = 0.02F;
    const float kNominalFrameStep = 0.02F;  // the frame after a pause or a scene load
    const float kMinimumFrameStep = 1e-5F;
}

float CalcInvDeltaTime(float delta)
{
    return delta > kMinimumFrameStep ? 1.0F / delta : 1.0F;
}

TimeManager::TimeManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    m_FixedTime.m_DeltaTime = kDefaultFixedStep;
    ResetTime(IsWorldPlaying());
}

TimeManager::~TimeManager()
{
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    const double now = GetTimeSinceStartup();
    const double previousRealtime = m_RealtimeStartOfFrame;
    m_RealtimeStartOfFrame = now - m_RealZeroTime;
    m_UnscaledDeltaTime = m_RealtimeStartOfFrame - previousRealtime;

    const double last = m_DynamicTime.m_CurFrameTime;
    double next;
    if (m_CaptureFramerate >= 1)
        next = last + (double)(1.0F / (float)m_CaptureFramerate * m_TimeScale);
    else if (m_FirstFrameAfterReset)
    {
        // Game time does not move in the first frame.
        m_FirstFrameAfterReset = false;
        return;
    }
    else if (m_FirstFrameAfterPause)
        next = last + (double)(m_TimeScale * kNominalFrameStep);
    else
    {
        const double elapsed = now - m_ZeroTime;
        const double interval = elapsed - last;
        if (interval > (double)m_MaximumTimestep)
            next = last + (double)(m_MaximumTimestep * m_TimeScale);
        else if (interval < (double)kMinimumFrameStep)
            next = last + (double)(kMinimumFrameStep * m_TimeScale);
        else if (std::fabs(m_TimeScale - 1.0F) <= 1e-6F)
            next = elapsed;  // no drift against real time
        else
            next = last + (double)(m_TimeScale * (float)interval);
    }

    m_DynamicTime.m_LastFrameTime = last;
    m_DynamicTime.m_CurFrameTime = next;
    m_DynamicTime.m_DeltaTime = (float)(next - last);
    m_DynamicTime.m_InvDeltaTime = CalcInvDeltaTime(m_DynamicTime.m_DeltaTime);

    m_DynamicTime.m_SmoothingWeight = m_DynamicTime.m_SmoothingWeight * 0.8F + 0.2F;
    const float k = 0.2F / m_DynamicTime.m_SmoothingWeight;
    m_DynamicTime.m_SmoothDeltaTime = (1.0F - k) * m_DynamicTime.m_SmoothDeltaTime + k * m_DynamicTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;
    // The next frame measures the real interval from here.
    m_ZeroTime = now - next;

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        m_DynamicTime.m_SmoothingWeight = 0.0F;
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurFrameTime + (double)m_FixedTime.m_DeltaTime;
    if (next > m_DynamicTime.m_CurFrameTime && !m_FirstFixedFrameAfterReset)
    {
        m_ActiveTime = m_DynamicTime;
        m_InsideFixedStep = false;
        return false;
    }
    // The first step after a reset is taken at the unchanged fixed time.
    m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    if (next <= m_DynamicTime.m_CurFrameTime && !m_FirstFixedFrameAfterReset)
        m_FixedTime.m_CurFrameTime = next;
    m_ActiveTime = m_FixedTime;
    m_InsideFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::ResetTime(bool isPlaying)
{
    m_FixedTime.m_CurFrameTime = m_FixedTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_CurFrameTime = m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_DeltaTime = isPlaying ? kNominalFrameStep : 0.0F;
    m_DynamicTime.m_SmoothDeltaTime = 0.0F;
    m_DynamicTime.m_SmoothingWeight = 0.0F;
    m_DynamicTime.m_InvDeltaTime = isPlaying ? 1.0F / kNominalFrameStep : 0.0F;
    m_ActiveTime = m_DynamicTime;
    m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_InsideFixedStep = false;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_ZeroTime = m_RealZeroTime = GetTimeSinceStartup();
    m_CaptureFramerate = 0;
    m_RealtimeStartOfFrame = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::SetPause(bool)
{
    m_FirstFrameAfterPause = true;
}

void TimeManager::DidFinishLoadingScene()
{
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0F && scale <= 100.0F)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetRealtime() const
{
    return GetTimeSinceStartup() - m_RealZeroTime;
}

void TimeManager::Reset()
{
    GlobalGameManager::Reset();
    m_FixedTime.m_DeltaTime = kDefaultFixedStep;
    m_TimeScale = 1.0F;
    m_MaximumTimestep = 1.0F / 3.0F;
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    m_FixedTime.m_InvDeltaTime = 1.0F / m_FixedTime.m_DeltaTime;
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // Stored NaNs would make every fixed step due for ever: they take the defaults.
    if (std::isnan(m_FixedTime.m_DeltaTime))
        m_FixedTime.m_DeltaTime = kDefaultFixedStep;
    m_FixedTime.m_DeltaTime = std::clamp(m_FixedTime.m_DeltaTime, 0.0001F, 10.0F);
    if (!(m_MaximumTimestep >= m_FixedTime.m_DeltaTime))
        m_MaximumTimestep = m_FixedTime.m_DeltaTime;
    m_TimeScale = std::isnan(m_TimeScale) ? 1.0F : std::clamp(m_TimeScale, 0.0F, 100.0F);
}

Object* TimeManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<TimeManager>(label, mode);
}

void TimeManager::RegisterClass()
{
    RegisterManagerClass<TimeManager, GlobalGameManager>("TimeManager");
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager& GetTimeManager()
{
    return GetManagerFromContextOfType<TimeManager>(ManagerContext::kTimeManager);
}

TimeManager* GetTimeManagerPtr()
{
    return GetManagerPtrFromContextOfType<TimeManager>(ManagerContext::kTimeManager);
}

void RegisterClass_TimeManager()
{
    RegisterInitializeClassCallback(TimeManager::GetClassIDStatic(), &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
}
