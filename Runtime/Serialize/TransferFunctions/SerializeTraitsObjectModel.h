#pragma once
// How the object model's own types are transferred.
// PPtr and ImmediatePtr: two children "m_FileID" ("int") and "m_PathID"
// ("SInt64"). In a serialized-file pass they hold the file index and local
// ID; in memory passes m_FileID holds the instance ID and m_PathID is written
// as 0 and dropped on read. ConstantString: a "string" under the pass's label.

#include <atomic>
#include <mutex>
#include <string>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

// "PPtr<" + the registered class name + ">", for the type-tree node. Any
// thread may ask first (the loading thread builds type trees too).
template<class T>
const char* GetPPtrTypeString()
{
    static std::atomic<const char*> s_Cached{nullptr};
    if (const char* cached = s_Cached.load(std::memory_order_acquire))
        return cached;
    const char* className = Object::ClassIDToString(T::GetClassIDStatic());
    // Before the registry exists the name is unknown: do not keep that answer.
    if (className[0] == '\0')
        return "PPtr<>";
    static std::mutex s_Lock;
    std::lock_guard<std::mutex> lock(s_Lock);
    if (const char* cached = s_Cached.load(std::memory_order_relaxed))
        return cached;
    static std::string s_Name;
    s_Name = std::string("PPtr<") + className + ">";
    s_Cached.store(s_Name.c_str(), std::memory_order_release);
    return s_Name.c_str();
}

// References that leave the locked block, and file passes, which convert
// the stored identifier. Out of line: references sit in many structures.
template<class TransferFunction>
__attribute__((noinline)) int ReadStreamedPPtrInstanceIDSlow(TransferFunction& transfer)
{
    int32_t fileIndex;
    transfer.TransferBasicData(fileIndex);
    if (!transfer.NeedsInstanceIDRemapping())
    {
        transfer.SkipBasicData(sizeof(int64_t));
        return fileIndex;
    }
    LocalSerializedObjectIdentifier local;
    local.localSerializedFileIndex = fileIndex;
    transfer.TransferBasicData(local.localIdentifierInFile);
    int instanceID = 0;
    LocalSerializedObjectIdentifierToInstanceID(local, instanceID);
    return instanceID;
}

// The plain streamed readers: the stored fields replace the ID whatever it
// was, so the old one is not loaded (a cache miss per reference when many
// objects are read), and a memory pass steps over the unused m_PathID, with
// one bounds check for both fields when they lie in the locked block. That
// case is inline: about ten instructions per reference.
template<class TransferFunction>
inline int ReadStreamedPPtrInstanceID(TransferFunction& transfer)
{
    int32_t fileIndex;
    if (!transfer.NeedsInstanceIDRemapping() && transfer.ReadBasicValuesWithinBlock(&fileIndex, 1, sizeof(int64_t)))
        return fileIndex;
    return ReadStreamedPPtrInstanceIDSlow(transfer);
}

// Transfers one reference held as an instance ID; true when the ID was changed.
template<class TransferFunction>
bool TransferPPtrInstanceID(int& instanceID, TransferFunction& transfer)
{
    if constexpr (requires { TransferFunction::kIsStreamedBinaryRead; })
    {
        instanceID = ReadStreamedPPtrInstanceID(transfer);
        return true;
    }
    else if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
    {
        const int remapped = transfer.GetNewInstanceIDforOldInstanceID(instanceID);
        if (!transfer.IsReadingPPtr())
            return false;
        instanceID = remapped;
        return true;
    }
    else
    {
        LocalSerializedObjectIdentifier local;
        const bool filePass = transfer.NeedsInstanceIDRemapping();
        if (transfer.IsWriting())
        {
            if (filePass)
                InstanceIDToLocalSerializedObjectIdentifier(instanceID, local);
            else
                local.localSerializedFileIndex = instanceID;
        }
        else if (!filePass && transfer.IsSafeBinaryRead())
            local.localSerializedFileIndex = instanceID;  // a field the safe reader does not find keeps the ID
        // Other readers always overwrite the ID, so they do not load the old
        // one (a cache miss per reference when many objects are loaded).
        transfer.Transfer(local.localSerializedFileIndex, "m_FileID", kHideInEditorMask);
        transfer.Transfer(local.localIdentifierInFile, "m_PathID", kHideInEditorMask);
        if (!transfer.IsReading())
            return false;
        if (filePass)
            LocalSerializedObjectIdentifierToInstanceID(local, instanceID);
        else
            instanceID = local.localSerializedFileIndex;
        return true;
    }
}

template<class T>
struct SerializeTraits<PPtr<T> >
{
    static const char* GetTypeString() { return GetPPtrTypeString<T>(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 12;
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        if constexpr (requires { TransferFunction::kIsStreamedBinaryRead; })
        {
            data.SetInstanceID(ReadStreamedPPtrInstanceID(transfer));
            return;
        }
        int instanceID = data.GetInstanceID();
        if (TransferPPtrInstanceID(instanceID, transfer))
            data.SetInstanceID(instanceID);
    }
};

template<class T>
struct SerializeTraits<ImmediatePtr<T> >
{
    static const char* GetTypeString() { return GetPPtrTypeString<T>(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 12;
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(ImmediatePtr<T>& data, TransferFunction& transfer)
    {
        int instanceID = data.GetInstanceID();
        if (!TransferPPtrInstanceID(instanceID, transfer))
            return;
        // On read the referenced object's shell must exist at once (on the
        // loading thread it is preallocated); a remap resolves the new ID directly.
        Object* object;
        if (transfer.IsRemapPPtrTransfer())
            object = InstanceIDToObject(instanceID);
        else
            object = PreallocateObjectFromPersistentManager(instanceID, (transfer.GetFlags() & kThreadedSerialization) != 0);
        data = dynamic_instanceID_cast_object<T>(object);
    }
};

template<>
struct SerializeTraits<ConstantString>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 4;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(ConstantString& data, TransferFunction& transfer)
    {
        ZuvevStr text(data.c_str());
        SerializeTraits<ZuvevStr>::Transfer(text, transfer);
        if (transfer.IsReading())
            data.assign(text.c_str(), transfer.GetMemoryLabel());
    }
};
