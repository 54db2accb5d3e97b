#pragma once
// The base of the 2D behaviours that run in the fixed-update list, in the
// same phase as the scripts' FixedUpdate and before the 2D step (class 246,
// abstract). While enabled on an active game object it sits in that list.
//
// Threads: main thread only.

#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/BehaviourManager.h"

class PhysicsUpdateBehaviour2D : public Behaviour
{
public:
    PhysicsUpdateBehaviour2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PhysicsUpdateBehaviour2D() override;

    void AddToManager() override;
    void RemoveFromManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 246; }
    static void RegisterClass();

private:
    BehaviourListNode m_FixedUpdateNode;
};

void RegisterClass_PhysicsUpdateBehaviour2D();
