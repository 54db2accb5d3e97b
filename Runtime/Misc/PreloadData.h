#pragma once
// The table of assets that a shared-assets file or an asset bundle lists for
// preloading (class 150): the objects in load order and the names of the
// asset bundles they depend on. The global-managers asset file holds one as
// local ID 1.
//
// Threads: produced and read on the loading thread, used on the main thread.

#include <vector>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class PreloadData : public NamedObject
{
public:
    PreloadData(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PreloadData() override;

    // Replaces out with the instance IDs of the listed objects, in order.
    void GetInstanceIDArray(dynamic_array<int>& out) const;
    // The unused-asset collection does not follow its references.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    dynamic_array<PPtr<Object> > m_Assets{kMemDynamicArray};
    std::vector<ConstantString> m_Dependencies;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 150; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
};

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    // Bundle names hold no reference: the reference walk skips them.
    if (!transfer.IsRemapPPtrTransfer())
        transfer.Transfer(m_Dependencies, "m_Dependencies");
}

void RegisterClass_PreloadData();
