#pragma once
// ZuvevEngine.CullingGroup: the script side of an engine culling group, which
// tells a listener when its bounding spheres change visibility or distance
// band for the group's camera; and the 8-byte event record the engine hands
// over in batches. Dispose releases the engine group (main thread only); a
// group left undisposed logs an error from its finalizer.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine
{
    // One state change: bytes 0-3 the sphere's index, 4 the state last
    // reported, 5 the state just computed, 6-7 unused. A state holds the
    // visibility in bit 7 and the distance band (0 nearest) in bits 0-6.
    struct CullingGroupEvent
    {
        VU2RID_STRUCT(CullingGroupEvent);
        int32_t m_Index;
        uint8_t m_PrevState;
        uint8_t m_ThisState;

        int32_t get_index() const { return m_Index; }
        bool get_isVisible() const { return (m_ThisState & kIsVisibleMask) != 0; }
        bool get_wasVisible() const { return (m_PrevState & kIsVisibleMask) != 0; }
        bool get_hasBecomeVisible() const { return get_isVisible() && !get_wasVisible(); }
        bool get_hasBecomeInvisible() const { return !get_isVisible() && get_wasVisible(); }
        int32_t get_currentDistance() const { return m_ThisState & kDistanceMask; }
        int32_t get_previousDistance() const { return m_PrevState & kDistanceMask; }

        static constexpr uint8_t kIsVisibleMask = 0x80;
        static constexpr uint8_t kDistanceMask = 0x7F;
    };
    static_assert(sizeof(CullingGroupEvent) == 8, "the engine's records are 8 bytes apart");

    class CullingGroup : public System::Object
    {
        VU2RID_CLASS(CullingGroup, System::Object)
    public:
        class StateChanged : public Vu2Rid::DelegateOf<void(CullingGroupEvent)>
        {
            VU2RID_CLASS(StateChanged, Vu2Rid::DelegateOf<void(CullingGroupEvent)>)
        };

        // The engine group; zero once disposed.
        void* m_Ptr;
        StateChanged* m_OnStateChanged;

        void Ctor();
        StateChanged* get_onStateChanged() { return m_OnStateChanged; }
        void set_onStateChanged(StateChanged* value) { m_OnStateChanged = value; }

        // Destroys the engine group; a second call does nothing.
        void Dispose();
        void Finalize() override;

        // Called by the engine with the address of count records: invokes the
        // listener once per record in order, reading the listener anew each
        // time (a listener cleared mid-batch raises NullReferenceException at
        // the next record). A null group raises NullReferenceException.
        static void SendEvents(CullingGroup* cullingGroup, void* eventsPtr, int32_t count);
    };
}
