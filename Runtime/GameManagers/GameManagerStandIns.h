#pragma once
// Stand-ins for the settings managers that the player runtime will own
// (player, input, build, graphics and quality settings, the run-on-load
// manager, the time manager): registered, producible and loadable global
// managers with no fields, in their slots of the manager context, so that the
// global managers load and the services above them run before those managers
// exist. Each is replaced by its real class when that lands.
//
// Threads: main thread.

#include "Runtime/GameManagers/GameManager.h"

#define ZUVEV_DECLARE_STAND_IN_MANAGER(ClassName, ClassID)                              \
    class ClassName : public GlobalGameManager                                          \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode);                   \
        ~ClassName() override;                                                          \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);      \
        static void RegisterClass();                                                    \
        DECLARE_OBJECT_SERIALIZE()                                                      \
    };                                                                                  \
    template<class TransferFunction>                                                    \
    void ClassName::Transfer(TransferFunction& transfer)                                \
    {                                                                                   \
        GlobalGameManager::Transfer(transfer);                                          \
    }                                                                                   \
    void RegisterClass_##ClassName();

ZUVEV_DECLARE_STAND_IN_MANAGER(PlayerSettings, 129)
ZUVEV_DECLARE_STAND_IN_MANAGER(InputManager, 13)
ZUVEV_DECLARE_STAND_IN_MANAGER(BuildSettings, 141)
ZUVEV_DECLARE_STAND_IN_MANAGER(GraphicsSettings, 30)
ZUVEV_DECLARE_STAND_IN_MANAGER(QualitySettings, 47)
ZUVEV_DECLARE_STAND_IN_MANAGER(RuntimeInitializeOnLoadManager, 300)

#undef ZUVEV_DECLARE_STAND_IN_MANAGER

// The time manager's four values that the delayed-call queue reads; a test
// or the player loop sets them. Times in seconds.
class TimeManager : public GlobalGameManager
{
public:
    TimeManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TimeManager() override;

    // Start of the current fixed step.
    double GetFixedTime() const { return m_FixedTime; }
    // Time of the current frame.
    double GetFrameTime() const { return m_FrameTime; }
    // The fixed-step time while a fixed step runs, the frame time otherwise.
    double GetCurTime() const { return m_InsideFixedStep ? m_FixedTime : m_FrameTime; }
    int GetFrameCount() const { return m_FrameCount; }

    void SetFixedTime(double time) { m_FixedTime = time; }
    void SetFrameTime(double time) { m_FrameTime = time; }
    void SetInsideFixedStep(bool inside) { m_InsideFixedStep = inside; }
    void SetFrameCount(int frameCount) { m_FrameCount = frameCount; }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 5; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    double m_FixedTime = 0;
    double m_FrameTime = 0;
    bool m_InsideFixedStep = false;
    int m_FrameCount = 0;
};

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

void RegisterClass_TimeManager();

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
InputManager& GetInputManager();
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
TimeManager& GetTimeManager();
