#pragma once
// Passes over whole objects: the runtime type tree of an object, the objects
// its dependencies reach, and the redirects a persistent class declares so
// that code holding only an Object& reaches its Transfer template.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include <set>

// Replaces the tree's contents with the object's runtime type tree.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);

// Adds to the set the object itself and every object reachable through
// references flagged kStrongPPtrMask, each visited once. Walks iteratively,
// so long reference chains cost no stack (it runs on the loading thread).
void CollectPPtrs(Object& object, std::set<int>& collected);

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>* collected) : m_Collected(collected) {}
    // Records newly reached dependencies; the walk itself happens in CollectPPtrs.
    int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override;
    // The next object to walk, or null when none is left.
    Object* PopPending();

private:
    std::set<int>* m_Collected;
    dynamic_array<Object*> m_Pending{kMemSerialization};
};

// The root of a class's data for one pass: a "Base" node of the class's type.
template<class T, class TransferFunction>
void TransferObjectRoot(T& object, TransferFunction& transfer, const char* className)
{
    if constexpr (std::is_same<TransferFunction, ProxyTransfer>::value)
    {
        transfer.BeginTransfer("Base", className, reinterpret_cast<char*>(&object), kNoTransferFlags);
        object.Transfer(transfer);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
    {
        SafeBinaryRead::ConversionFunction* converter;
        const int result = transfer.BeginTransfer("Base", className, &converter, true);
        if (result == SafeBinaryRead::kNotFound)
            return;
        if (result > 0)
            object.Transfer(transfer);
        else if (converter != nullptr)
            converter(&object, transfer);
        transfer.EndTransfer();
    }
    else
        object.Transfer(transfer);
}

// In a persistent class: the seven redirects and the Transfer template.
#define DECLARE_OBJECT_SERIALIZE()                                                          \
    void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override;            \
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override;             \
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override;                     \
    void VirtualRedirectTransfer(ProxyTransfer& transfer) override;                         \
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override;              \
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override;                        \
    void VirtualRedirectTransfer(StreamedBinaryWrite<true>&) override {}                    \
    template<class TransferFunction>                                                        \
    void Transfer(TransferFunction& transfer);

#define IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                                                 \
    void ClassName::VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) { TransferObjectRoot(*this, transfer, #ClassName); } \
    void ClassName::VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) { TransferObjectRoot(*this, transfer, #ClassName); }  \
    void ClassName::VirtualRedirectTransfer(RemapPPtrTransfer& transfer) { TransferObjectRoot(*this, transfer, #ClassName); }          \
    void ClassName::VirtualRedirectTransfer(ProxyTransfer& transfer) { TransferObjectRoot(*this, transfer, #ClassName); }              \
    void ClassName::VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) { TransferObjectRoot(*this, transfer, #ClassName); }   \
    void ClassName::VirtualRedirectTransfer(SafeBinaryRead& transfer) { TransferObjectRoot(*this, transfer, #ClassName); }
