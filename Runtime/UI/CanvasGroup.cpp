#include "Runtime/UI/CanvasGroup.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
    namespace
    {
        void SendGroupChange(void* receiver, int, MessageData&) { static_cast<CanvasGroup*>(receiver)->SendCanvasGroupChanged(); }
    }

    CanvasGroup::CanvasGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    Object* CanvasGroup::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<CanvasGroup>(label, mode); }

    void CanvasGroup::RegisterClass()
    {
        if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
            Behaviour::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "CanvasGroup", (int)sizeof(CanvasGroup), &CanvasGroup::PRODUCE, false,
                              true);
    }

    void CanvasGroup::InitializeClass()
    {
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformParentChanged, &SendGroupChange, 0);
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChildrenChanged, &SendGroupChange, 0);
    }

    template<class TransferFunction>
    void CanvasGroup::Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Alpha, "m_Alpha");
        transfer.Transfer(m_Interactable, "m_Interactable");
        transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
        transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
        transfer.Align();
    }

    IMPLEMENT_OBJECT_SERIALIZE(CanvasGroup)

    void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        // Joining the manager just now has sent the change already.
        const bool wasAdded = IsAddedToManager();
        Behaviour::AwakeFromLoad(mode);
        if ((mode & 5) != 5 && wasAdded == IsAddedToManager())
            SendCanvasGroupChanged();
    }

    void CanvasGroup::CheckConsistency()
    {
        Behaviour::CheckConsistency();
        m_Alpha = std::min(std::max(m_Alpha, 0.0F), 1.0F);
    }

    void CanvasGroup::AddToManager() { SendCanvasGroupChanged(); }
    void CanvasGroup::RemoveFromManager() { SendCanvasGroupChanged(); }

    void CanvasGroup::SetAlpha(float alpha)
    {
        if (alpha == m_Alpha)
            return;
        m_Alpha = std::min(std::max(alpha, 0.0F), 1.0F);
        SendCanvasGroupChanged();
    }

    void CanvasGroup::SendCanvasGroupChanged()
    {
        if (GetGameObjectPtr() != nullptr && IsActive())
            BroadcastDown(GetComponentTransform(), kCanvasGroupChanged);
    }
}

void RegisterClass_CanvasGroup()
{
    RegisterInitializeClassCallback(UI::CanvasGroup::GetClassIDStatic(), &UI::CanvasGroup::RegisterClass, &UI::CanvasGroup::InitializeClass, nullptr,
                                    nullptr);
}
