#include "Runtime/GameManagers/GameManagerStandIns.h"

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

namespace
{
    // The upload manager's settings: the current level's, 2 and 4 without one.
    void GetAsyncUploadSettings(int& timeSliceMs, int& bufferSizeMB)
    {
        if (const QualitySettings* settings = GetQualitySettingsPtr())
        {
            timeSliceMs = settings->GetAsyncUploadTimeSlice();
            bufferSizeMB = settings->GetAsyncUploadBufferSize();
        }
    }
    const bool s_AsyncUploadSettingsInstalled = (g_GfxAsyncUploadSettings = &GetAsyncUploadSettings, true);
}

#define ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION(ClassName)                                                \
    Object* ClassName::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)                               \
    {                                                                                                           \
        return ProduceObject<ClassName>(label, mode);                                                           \
    }                                                                                                           \
    void ClassName::RegisterClass() { RegisterManagerClass<ClassName, GlobalGameManager>(#ClassName); }         \
    IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                                       \
    void RegisterClass_##ClassName()                                                                            \
    {                                                                                                           \
        RegisterInitializeClassCallback(ClassName::GetClassIDStatic(), &ClassName::RegisterClass, nullptr, nullptr, \
                                        nullptr);                                                               \
    }

GraphicsSettings::GraphicsSettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
GraphicsSettings::~GraphicsSettings() {}
QualitySettings::QualitySettings(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
QualitySettings::~QualitySettings() {}

ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION(GraphicsSettings)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION(QualitySettings)

#undef ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION

GraphicsSettings& GetGraphicsSettings() { return GetManagerFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
GraphicsSettings* GetGraphicsSettingsPtr() { return GetManagerPtrFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
QualitySettings& GetQualitySettings() { return GetManagerFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings); }
QualitySettings* GetQualitySettingsPtr() { return GetManagerPtrFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings); }
