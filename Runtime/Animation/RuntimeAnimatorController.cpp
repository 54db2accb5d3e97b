#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_UserList(this)
{
}

void RuntimeAnimatorController::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "RuntimeAnimatorController",
                          (int)sizeof(RuntimeAnimatorController), nullptr, true, false);
}

void RuntimeAnimatorController::MainThreadCleanup()
{
    // Users drop what they built from this controller before it goes.
    m_UserList.SendMessage(kDidModifyAnimatorController);
    m_UserList.Clear();
    NamedObject::MainThreadCleanup();
}

void RegisterClass_RuntimeAnimatorController()
{
    RegisterInitializeClassCallback(RuntimeAnimatorController::GetClassIDStatic(), &RuntimeAnimatorController::RegisterClass, nullptr, nullptr, nullptr);
}
