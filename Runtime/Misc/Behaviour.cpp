#include "Runtime/Misc/Behaviour.h"

#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

Behaviour::Behaviour(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , m_Enabled(1)
    , m_IsAdded(false)
{
}

Behaviour::~Behaviour()
{
}

void Behaviour::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Behaviour", (int)sizeof(Behaviour),
                          nullptr, true, false);
}

void Behaviour::InitializeClass()
{
    BehaviourManagers::CreateManagers();
}

void Behaviour::CleanupClass()
{
    BehaviourManagers::DestroyManagers();
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(Zuvev::DeactivateOperation)
{
    if (!m_IsAdded)
        return;
    m_IsAdded = false;
    RemoveFromManager();
}

void Behaviour::MainThreadCleanup()
{
    Deactivate(Zuvev::kDeactivateForComponentDestroy);
    Zuvev::Component::MainThreadCleanup();
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool should = active && m_Enabled != 0;
    if (should == m_IsAdded)
        return;
    m_IsAdded = should;
    if (should)
        AddToManager();
    else
        RemoveFromManager();
}

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

void RegisterClass_Behaviour()
{
    RegisterInitializeClassCallback(Behaviour::GetClassIDStatic(), &Behaviour::RegisterClass, &Behaviour::InitializeClass,
                                    nullptr, &Behaviour::CleanupClass);
}
