#pragma once
// The engine's clocks: the scaled game time that advances once per frame, the
// fixed-rate time that the fixed-step loop advances in equal steps, the
// unscaled real time, the frame counters, the time scale and the capture frame
// rate. Global manager 5 in manager-context slot 7, read from
// "globalgamemanagers". The player loop calls Update once per frame and
// StepFixedTime until it answers false; time queries read the active clock,
// which is the fixed one during a fixed step and the per-frame one otherwise.
// Everything stands on GetTimeSinceStartup (Platform/Clock), so a manual time
// source drives it in tests.
//
// Threads: main thread only.

#include "Runtime/GameManagers/GameManager.h"

// 1 / delta when delta > 1e-5, else 1.
float CalcInvDeltaTime(float delta);

class TimeManager : public GlobalGameManager
{
public:
    // What one clock exposes. Times in seconds.
    struct TimeHolder
    {
        double m_CurFrameTime = 0;
        double m_LastFrameTime = 0;   // the current time before the last advance
        float m_DeltaTime = 0;
        float m_SmoothDeltaTime = 0;  // exponentially smoothed delta
        float m_SmoothingWeight = 0;  // grows from 0 towards 1
        float m_InvDeltaTime = 0;
    };

    TimeManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TimeManager() override;

    // The per-frame advance.
    virtual void Update();
    // Takes one fixed step if one is due; false (and the per-frame clock is
    // active again) when none is.
    bool StepFixedTime();
    // Restarts every clock at 0; isPlaying gives the first frame a nominal delta of 0.02 s.
    void ResetTime(bool isPlaying);
    // The next frame advances by one nominal step (0.02 s, scaled) instead of
    // the time spent paused. The argument is not used.
    void SetPause(bool pause);
    // Called when a scene finished loading: the next frame does not advance,
    // the one after advances by one nominal step, and timeSinceLevelLoad restarts.
    void DidFinishLoadingScene();
    // 0 to 100 (both included); anything else (NaN too) is logged and the previous value stays.
    void SetTimeScale(float scale);
    // At 1 or more every frame advances by exactly 1 / rate (scaled); 0 turns it off.
    void SetCaptureFramerate(int rate) { m_CaptureFramerate = rate; }

    // Start of the current fixed step.
    double GetFixedTime() const { return m_FixedTime.m_CurFrameTime; }
    // Time of the current frame.
    double GetFrameTime() const { return m_DynamicTime.m_CurFrameTime; }
    // The active clock's time: the fixed time during a fixed step, the frame time otherwise.
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    double GetTimeSinceSceneLoad() const { return m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    double GetUnscaledTime() const { return m_RealtimeStartOfFrame; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.m_DeltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsUsingFixedTimeStep() const { return m_InsideFixedStep; }
    // Start-up time since the last reset.
    double GetRealtime() const;

    // Fixed step 0.02, time scale 1, maximum step 1/3.
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Clamps the fixed step into [0.0001, 10], raises the maximum step to at
    // least the fixed step and the time scale into [0, 100]; a stored NaN
    // takes the default (a NaN step or scale would keep the fixed loop going).
    void CheckConsistency() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 5; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    TimeHolder m_FixedTime;     // its delta is the serialized fixed step
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;    // a copy of the fixed or the dynamic holder
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFrameAfterPause = true;
    bool m_FirstFixedFrameAfterReset = true;
    bool m_InsideFixedStep = false;
    int m_FrameCount = 0;
    int m_RenderFrameCount = 0;
    int m_CaptureFramerate = 0;
    double m_ZeroTime = 0;              // start-up time at which game time would be 0 in real time
    double m_RealZeroTime = 0;          // start-up time of the last reset
    double m_LevelLoadOffset = 0;       // minus the game time at the end of the last scene load
    double m_RealtimeStartOfFrame = 0;
    double m_UnscaledDeltaTime = 0;
    float m_TimeScale = 1.0F;
    float m_MaximumTimestep = 1.0F / 3.0F;
};

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep", kSimpleEditorMask);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kSimpleEditorMask);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kSimpleEditorMask);
}

// The manager in slot 7, which the player requires.
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

void RegisterClass_TimeManager();
