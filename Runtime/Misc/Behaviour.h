#pragma once
// The base of components that can be switched on and off and take part in the
// frame (scripts, cameras, lights, 2D physics behaviours). A behaviour is
// registered with its update machinery exactly while it is enabled and its game
// object is active; what registering means is each subclass's AddToManager and
// RemoveFromManager.
//
// Threads: main thread only.

#include "Runtime/BaseClasses/GameObject.h"

class Behaviour : public Zuvev::Component
{
public:
    Behaviour(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Behaviour() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 8; }
    static void RegisterClass();
    // Create and destroy the four update lists.
    static void InitializeClass();
    static void CleanupClass();

    // Registers when enabled and the game object is active (false without one).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Unregisters whatever the operation.
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    // The destructor runs on the batch-delete thread: the update lists are
    // main-thread state, so a behaviour still registered leaves them here.
    void MainThreadCleanup() override;

    // Slots 27 to 32.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded; }
    // Registers or unregisters so that registered == active and enabled.
    void UpdateEnabledState(bool active);

    DECLARE_OBJECT_SERIALIZE()

private:
    uint8_t m_Enabled;  // serialized as UInt8
    bool m_IsAdded;
};

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", (TransferMetaFlags)(kHideInEditorMask | 0x100));
    transfer.Align();
}

void RegisterClass_Behaviour();
