#pragma once
// The checked destruction of objects, components and whole game-object
// hierarchies: refusals keep a game object consistent (no removal of a
// component another one depends on, nothing destroyed inside an activation
// walk or twice), and a hierarchy is deleted in one batch whose destructors
// run on the batch-delete thread.
//
// Threads: main thread only.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BatchDelete.h"

// Destroys an object through the checks of its kind; a refusal is logged and
// changes nothing. force (physics' broken joints) skips only the check that no
// other component depends on a component. Null does nothing.
void DestroyObjectHighLevel(Object* object, bool forceDestroy = false);
// Destroys the object (not forced) when the delay has passed in a fixed-step
// or frame slot, or when the queue is cleared: a call queued on the delayed-call
// manager below. A null object queues a call for instance ID 0, dropped when it
// becomes due.
void DestroyObjectDelayed(Object* object, float delay);
void DelayedDestroyCallback(Object* object, void* userData);
// Whether the component may be removed from its game object; the error text
// names the reason (empty when allowed).
bool CanReplaceComponent(Zuvev::Component& component, int ignored, std::string* error);
// Deactivates, tells every component, detaches and batch-deletes the game
// object with its subtree. A descendant inside an activation walk survives
// with its own subtree, detached as a root of its scene.
void DestroyGameObjectHierarchy(Zuvev::GameObject& gameObject);
// While an object's own transfer runs on this thread: the transfer of a
// script component runs script code (the switch to the stored script calls
// OnDisable), which may ask to destroy the object the transfer is writing
// into. A checked destroy (DestroyObjectHighLevel) of the object, or of a
// game object whose hierarchy holds it, asked for meanwhile is not done but
// noted here; the owner of the transfer queues what was noted as a delayed
// destroy once the transfer is over.
class DeferDestroyDuringTransfer
{
public:
    explicit DeferDestroyDuringTransfer(Object& object);
    ~DeferDestroyDuringTransfer();
    DeferDestroyDuringTransfer(const DeferDestroyDuringTransfer&) = delete;
    DeferDestroyDuringTransfer& operator=(const DeferDestroyDuringTransfer&) = delete;

    // Whether a destroy reaching the object was asked for.
    bool WasDestroyRequested() const { return !m_Deferred.empty(); }
    // The instance IDs of the objects whose destroy waits, in request order.
    const std::vector<int>& GetDeferred() const { return m_Deferred; }

    // Notes the destroy when it reaches an object whose own transfer runs on
    // this thread; false when none does.
    static bool DeferIfTransferring(Object& object);

private:
    bool Reaches(Object& destroyed) const;

    Object& m_Object;
    DeferDestroyDuringTransfer* m_Outer;
    std::vector<int> m_Deferred;
};

// Makes a persistent object unpersistent, then appends it to the batch,
// committing a full batch and continuing in a new one of 256.
void AddToBatchDeleteAndMakeUnpersistent(Object* object, BatchDelete& batch);
