#pragma once
// The canvas group: scales the alpha of everything below it and carries the
// interactable and raycast-blocking settings the script side reads. Changes
// reach the renderers as the "OnCanvasGroupChanged" message.
//
// Threads: main thread.
#include "Runtime/Misc/Behaviour.h"

namespace UI
{
    class CanvasGroup : public Behaviour
    {
    public:
        CanvasGroup(MemLabelIdentifier label, ObjectCreationMode mode);
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 225; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        // The transform's parent-changed and children-changed messages send the group change.
        static void InitializeClass();

        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;
        void AddToManager() override;
        void RemoveFromManager() override;

        DECLARE_OBJECT_SERIALIZE()

        // Stored clamped to [0, 1] when it differs, then the group change is sent.
        void SetAlpha(float alpha);
        float GetAlpha() const { return m_Alpha; }
        // "OnCanvasGroupChanged" down the hierarchy while the game object is active.
        void SendCanvasGroupChanged();

        float m_Alpha = 1.0F;
        bool m_Interactable = true;
        bool m_BlocksRaycasts = true;
        bool m_IgnoreParentGroups = false;
    };
}
