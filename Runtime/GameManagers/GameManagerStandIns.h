#pragma once
// Stand-ins for the settings managers that the player runtime will own
// (graphics and quality settings):
// registered, producible and loadable global managers with no stored fields,
// in their slots of the manager context, so that the global managers load and
// the services above them run before those managers exist. Each is replaced
// by its real class when that lands. The quality settings keep the current
// quality level's anti-aliasing, vertical syncs and streaming-upload settings
// in memory (not stored yet).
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

ZUVEV_DECLARE_STAND_IN_MANAGER(GraphicsSettings, 30)

#undef ZUVEV_DECLARE_STAND_IN_MANAGER

class QualitySettings : public GlobalGameManager
{
public:
    QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~QualitySettings() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 47; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // The multisample count of the current quality level (0 = off), stored as given.
    int GetAntiAliasing() const { return m_AntiAliasing; }
    void SetAntiAliasing(int samples) { m_AntiAliasing = samples; }
    // The vertical syncs per frame of the current level (0: not synced).
    int GetVSyncCount() const { return m_VSyncCount; }
    void SetVSyncCount(int count) { m_VSyncCount = count; }
    // The current level's "asyncUploadTimeSlice" (milliseconds of streamed
    // texture upload per frame) and "asyncUploadBufferSize" (megabytes of
    // staging memory); the graphics device's upload manager reads them
    // through the query this installs.
    int GetAsyncUploadTimeSlice() const { return m_AsyncUploadTimeSlice; }
    void SetAsyncUploadTimeSlice(int milliseconds) { m_AsyncUploadTimeSlice = milliseconds; }
    int GetAsyncUploadBufferSize() const { return m_AsyncUploadBufferSize; }
    void SetAsyncUploadBufferSize(int megabytes) { m_AsyncUploadBufferSize = megabytes; }

private:
    int m_AntiAliasing = 0;
    int m_VSyncCount = 0;
    int m_AsyncUploadTimeSlice = 2;
    int m_AsyncUploadBufferSize = 4;
};

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

void RegisterClass_QualitySettings();

GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
