#include "Runtime/Serialize/GarbageCollectorMarking.h"

#include "Runtime/BaseClasses/Object.h"

namespace
{
    // Reference-visiting transfer flags of the pass.
    const uint32_t kGarbageCollectTransferFlags = 0x2002000;

    // Marks candidate index and reports whether its references must be followed.
    bool MarkCandidate(GarbageCollectorState& state, int instanceID, uint32_t& index)
    {
        if (instanceID == 0)
            return false;
        GarbageCollectorState::IndexMap::const_iterator found = state.indexMap.find(instanceID);
        if (found == state.indexMap.end())
            return false;
        ObjectState& candidate = state.candidates[found->second];
        if (candidate.IsMarked())
            return false;
        candidate.bits |= ObjectState::kMarkedBit;
        index = found->second;
        return !GarbageCollectorState::IsLeafClass(candidate.GetClassID());
    }
}

bool GarbageCollectorState::IsLeafClass(int classID)
{
    switch (classID)
    {
        case 27:   // Texture
        case 28:   // Texture2D
        case 43:   // Mesh
        case 78:   // TagManager
        case 84:   // RenderTexture
        case 89:   // Cubemap
        case 115:  // MonoScript
        case 117:  // Texture3D
        case 142:  // AssetBundle
        case 147:  // ResourceManager: the resources table keeps nothing alive
        case 149:  // NetworkManager
        case 150:  // PreloadData
            return true;
        default:
            return false;
    }
}

GarbageCollectorState::GarbageCollectorState()
    : candidates(kMemTempAlloc), roots(kMemDynamicArray), rootCounter(0), objectCountAtStart(0), scriptReferences(false)
{
    indexMap.set_empty_key(-1);
    indexMap.set_deleted_key(-2);
}

GarbageCollectorThreadState::GarbageCollectorThreadState(GarbageCollectorState& collectorState)
    : liveness(nullptr), state(collectorState), pending(kMemDynamicArray),
      transfer(kGarbageCollectTransferFlags, false), collector(*this)
{
    transfer.SetGenerateIDFunctor(&collector);
}

int GenericSlowGarbageCollector::GenerateInstanceID(int oldInstanceID, TransferMetaFlags)
{
    MarkInstanceIDAsRoot(oldInstanceID, m_State);
    return oldInstanceID;
}

void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorState& state)
{
    uint32_t index;
    if (MarkCandidate(state, instanceID, index))
        state.roots.push_back(index);
}

void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorThreadState& state)
{
    uint32_t index;
    if (MarkCandidate(state.state, instanceID, index))
        state.pending.push_back(index);
}

void MarkObjectAsRoot(Object* object, GarbageCollectorThreadState& state)
{
    if (object != nullptr)
        MarkInstanceIDAsRoot(object->GetInstanceID(), state);
}
