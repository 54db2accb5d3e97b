#pragma once
// Stand-in for the graphics settings manager until the graphics settings exist:
// a registered, producible and loadable global manager with no stored fields,
// in its slot of the manager context, so that the global managers load and
// the services above them run before it exists. It is replaced by its real
// class when that lands.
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

GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
