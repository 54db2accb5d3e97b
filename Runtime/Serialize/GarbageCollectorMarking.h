#pragma once
// The marking half of the unused-asset collection (Runtime/Misc/
// GarbageCollectSharedAssets.h): the pass's candidates and marks, and the
// marking of a reached instance ID, followed through the remap transfer. It
// lives here, below the game objects and scenes, so that they and the
// marking callbacks of GlobalCallbacks can mark their references without a
// link to the collection above them.
//
// Threads: the collection's marking threads, each with its own thread state.

#include <atomic>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

#include <sparsehash/dense_hash_map>

class Object;

// One object the pass considers: the object and a packed word of its class
// ID (bits 0-28), marked (bit 29), persistent (bit 30) and don't-unload (bit 31).
struct ObjectState
{
    enum : uint32_t
    {
        kClassIDMask = (1u << 29) - 1,
        kMarkedBit = 1u << 29,
        kPersistentBit = 1u << 30,
        kDontUnloadBit = 1u << 31,
    };

    Object* object;
    uint32_t bits;

    int GetClassID() const { return (int)(bits & kClassIDMask); }
    bool IsMarked() const { return (bits & kMarkedBit) != 0; }
    bool IsPersistent() const { return (bits & kPersistentBit) != 0; }
    bool IsDontUnload() const { return (bits & kDontUnloadBit) != 0; }
};

// The state of one pass.
struct GarbageCollectorState
{
    typedef google::dense_hash_map<int, uint32_t> IndexMap;

    GarbageCollectorState();

    // Classes whose objects are marked when reached but whose own references
    // are never followed (exact IDs, not subclasses).
    static bool IsLeafClass(int classID);

    dynamic_array<ObjectState> candidates;
    // Roots whose references still have to be followed.
    dynamic_array<uint32_t> roots;
    // Entries of the root list not claimed by a marking thread yet.
    std::atomic<int32_t> rootCounter;
    // Instance ID to candidate index, for the candidates unmarked when it was built.
    IndexMap indexMap;
    uint32_t objectCountAtStart;
    bool scriptReferences;
};

class GarbageCollectorThreadState;

// The functor the reference walk hands every reference it meets: marks it.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorThreadState& state) : m_State(state) {}
    int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override;

private:
    GarbageCollectorThreadState& m_State;
};

// The marking state of one marking thread. Marking callbacks registered in
// GlobalCallbacks receive it and mark their roots with MarkInstanceIDAsRoot.
class GarbageCollectorThreadState
{
public:
    explicit GarbageCollectorThreadState(GarbageCollectorState& state);
    GarbageCollectorThreadState(const GarbageCollectorThreadState&) = delete;
    GarbageCollectorThreadState& operator=(const GarbageCollectorThreadState&) = delete;

    struct Vu2RidLivenessState* liveness;
    GarbageCollectorState& state;
    // Marked candidates whose references still have to be followed; reserved
    // for every candidate, so marking never allocates.
    dynamic_array<uint32_t> pending;
    RemapPPtrTransfer transfer;
    GenericSlowGarbageCollector collector;
};

// Marks the candidate of the ID unless it is 0, no candidate, or marked
// already; a marked object that is not of a leaf class is queued so that its
// references are followed (root list, respectively the thread's pending stack).
void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorState& state);
void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorThreadState& state);
void MarkObjectAsRoot(Object* object, GarbageCollectorThreadState& state);
