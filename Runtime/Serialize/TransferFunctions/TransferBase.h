#pragma once
// The two flag words that travel with every transfer, and the fields and
// default answers that every transfer kind shares.

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

class BlobAllocator;

// One word per pass, set when the transfer object is constructed.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    kReadWriteFromSerializedFile = 1 << 0,     // references are file-local (file index, local ID)
    kIgnoreFieldIndexForHiddenFields = 1 << 5, // type trees give no index to fields with kIgnoreInMetaFiles
    kSerializedFilePass = 1 << 8,              // added by the serialized-file reader to every pass
    kSwapEndianess = 1 << 9,                   // the stream's byte order differs from the machine's
    kIsComparingTypeTrees = 1 << 13,
    kIsCloningObject = 1 << 14,
    kThreadedSerialization = 1 << 23,          // the object is produced without registration
    kIsBuiltinResourcesFile = 1 << 24,
    kGarbageCollectReferences = 1 << 25,
};

// One word per field, stored in type-tree nodes.
enum TransferMetaFlags : int
{
    kNoTransferFlags = 0,
    kHideInEditorMask = 1 << 0,
    kNotEditableMask = 1 << 4,
    kStrongPPtrMask = 1 << 6,               // the reference is a dependency that CollectPPtrs follows
    kTreatIntegerValueAsBoolean = 1 << 8,   // an 8-bit integer animated as a boolean
    kSimpleEditorMask = 1 << 11,            // edited as a plain value (settings fields)
    kIgnoreInMetaFiles = 1 << 12,
    kAlignBytesFlag = 1 << 14,              // the stream is aligned to 4 bytes after this field
    kAnyChildUsesAlignBytesFlag = 1 << 15,  // the node's byte size cannot be used to skip it
    kTransferUsingFlowMappingStyle = 1 << 21,  // a small value shown on one line (vectors of bounds, colours)
    kDontAnimate = 1 << 23,                 // never animated
};

// The platform a pass writes for; -2 is the running player itself.
typedef int BuildTargetPlatform;
enum { kBuildNoTargetPlatform = -2 };

struct BuildTargetSelection
{
    BuildTargetPlatform platform = kBuildNoTargetPlatform;
    int subTarget = 0;
};

class TransferBase
{
public:
    TransferBase() : m_Flags(0), m_UserData(nullptr), m_MemLabel(kMemDefault) {}

    uint32_t GetFlags() const { return m_Flags; }
    // References are stored as file index and local ID rather than instance IDs.
    bool NeedsInstanceIDRemapping() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }
    bool ConvertEndianess() const { return (m_Flags & kSwapEndianess) != 0; }

    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    // The label for containers that the pass allocates (the destination object's).
    MemLabelIdentifier GetMemoryLabel() const { return m_MemLabel; }
    void SetMemoryLabel(MemLabelIdentifier label) { m_MemLabel = label; }
    // What the streamed kinds allocate the targets of offset pointers from
    // (Runtime/Serialize/Blobification); null: none, and they are passed over.
    BlobAllocator* GetBlobAllocator() const { return m_BlobAllocator; }
    void SetBlobAllocator(BlobAllocator* allocator) { m_BlobAllocator = allocator; }

    // Only the safe reader answers from stored data; for every other kind the
    // data is of the current version.
    void SetVersion(int) {}
    bool IsCurrentVersion() const { return true; }
    bool IsOldVersion(int) const { return false; }
    bool IsVersionSmallerOrEqual(int) const { return false; }

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsRemapPPtrTransfer() const { return false; }
    bool IsSafeBinaryRead() const { return false; }

protected:
    uint32_t m_Flags;
    void* m_UserData;
    MemLabelIdentifier m_MemLabel;
    BlobAllocator* m_BlobAllocator = nullptr;
};
