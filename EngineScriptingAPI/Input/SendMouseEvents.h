#pragma once
// ZuvevEngine.SendMouseEvents: the legacy per-object mouse messages. Once a
// frame the player loop calls DoSendMouseEvents(1); it finds, for every
// camera under the mouse, what its GUI layer, its 3D ray and its 2D ray hit
// (slots 0, 1 and 2; later cameras override earlier ones), and sends each
// slot's target "OnMouseDown", "OnMouseDrag", "OnMouseUp",
// "OnMouseUpAsButton", "OnMouseEnter", "OnMouseOver" and "OnMouseExit" by
// name, without requiring a receiver. Each target is tested before every
// message: one destroyed by an earlier receiver gets no more messages.
//
// Threads: main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class Camera;
    class GameObject;

    class SendMouseEvents : public System::Object
    {
        VU2RID_CLASS(SendMouseEvents, System::Object)
    public:
        // What one slot hit: set when both are alive; equal when both are the same objects.
        struct HitInfo
        {
            VU2RID_STRUCT(HitInfo);
            ObjectRef<GameObject> target;
            ObjectRef<Camera> camera;

            bool IsSet() const;
            static bool Compare(const HitInfo& a, const HitInfo& b);
            // By name, no argument, no receiver required; nothing to a destroyed target.
            void SendMessage(System::String* name) const;
        };

        // The immediate-mode GUI used the mouse this frame: the next hit test finds nothing.
        static void SetMouseMoved();
        // The frame's hit test and messages; skipRT not 0 skips cameras drawing into textures.
        static void DoSendMouseEvents(int32_t skipRT);

        static bool s_MouseUsed;
        static Vu2Rid::ArrayOf<HitInfo> s_LastHit;
        static Vu2Rid::ArrayOf<HitInfo> s_MouseDownHit;
        static Vu2Rid::ArrayOf<HitInfo> s_CurrentHit;
        // Reused while the number of cameras stays the same.
        static Vu2Rid::ArrayOf<Camera*> s_Cameras;
        // The seven message names, made once so that a send allocates nothing.
        static Vu2Rid::ArrayOf<System::String*> s_MessageNames;

    private:
        static void SendEvents(int32_t slot, HitInfo hit);
    };

    void RegisterSendMouseEventsClasses(Vu2RidImage* image, const char* ns);
}
