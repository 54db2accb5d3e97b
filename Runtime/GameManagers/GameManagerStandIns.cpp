#include "Runtime/GameManagers/GameManagerStandIns.h"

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

ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION(GraphicsSettings)

#undef ZUVEV_IMPLEMENT_STAND_IN_MANAGER_REGISTRATION

GraphicsSettings& GetGraphicsSettings() { return GetManagerFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
GraphicsSettings* GetGraphicsSettingsPtr() { return GetManagerPtrFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
