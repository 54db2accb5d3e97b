#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

#include "Runtime/BaseClasses/InstanceID.h"

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree.Reset();
    const Object::RTTI* rtti = Object::ClassIDToRTTI(object.GetClassID());
    ProxyTransfer proxy(tree, flags, &object, rtti != nullptr ? rtti->size : 0);
    // Script components (class 114) would also give their managed object here;
    // without a scripting runtime there is none, and its instance size is 0.
    object.VirtualRedirectTransfer(proxy);
}

int IDCollectorFunctor::GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0 || oldInstanceID == 0)
        return oldInstanceID;
    Object* object = InstanceIDToObject(oldInstanceID);
    if (object != nullptr && m_Collected->insert(oldInstanceID).second)
        m_Pending.push_back(object);
    return oldInstanceID;
}

Object* IDCollectorFunctor::PopPending()
{
    if (m_Pending.empty())
        return nullptr;
    Object* object = m_Pending.back();
    m_Pending.pop_back();
    return object;
}

void CollectPPtrs(Object& object, std::set<int>& collected)
{
    IDCollectorFunctor functor(&collected);
    functor.GenerateInstanceID(object.GetInstanceID(), kStrongPPtrMask);
    while (Object* next = functor.PopPending())
    {
        RemapPPtrTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(&functor);
        next->VirtualRedirectTransfer(transfer);
    }
}
