#pragma once
// Test-only: a component of any class ID that stores one reference and one
// number, for tests of the passes over stored data (cloning, the unused-asset
// walk, scene unloading). Give its row a factory with SetClassTableStandIn.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

template<int ClassID>
class TestComponent : public Zuvev::Component
{
public:
    TestComponent(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return ClassID; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Zuvev::Component::Transfer(transfer);
        transfer.Transfer(m_Reference, "m_Reference");
        transfer.Transfer(m_Value, "m_Value");
    }
    void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(ProxyTransfer& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override { Root(transfer); }
    void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) override {}

    PPtr<Object> m_Reference;
    int m_Value = 0;

private:
    template<class TransferFunction>
    void Root(TransferFunction& transfer) { TransferObjectRoot(*this, transfer, Object::ClassIDToString(ClassID)); }
};
