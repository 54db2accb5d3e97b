#pragma once
// Keeps the rig's camera in front of geometry between the pivot and the
// camera: each late update casts from the pivot back toward the camera's rest
// distance, pulls the camera in to the nearest solid hit quickly (clip move
// time) and lets it return slowly (return time), within [closest distance,
// rest distance]. Triggers and colliders of bodies with the don't-clip tag
// never count. Main thread.

#include "EngineScriptingAPI/Math/Ray.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Physics/Physics.h"

namespace CameraRigsAndInput
{
    class ProtectCameraFromWallClip : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ProtectCameraFromWallClip, ZuvevEngine::MonoBehaviour)
    public:
        // Orders two boxed hits by distance.
        class RayHitComparer : public System::Object
        {
            VU2RID_CLASS(RayHitComparer, System::Object)
        public:
            int32_t Compare(System::Object* x, System::Object* y);
            static int32_t Compare(const ZuvevEngine::RaycastHit& x, const ZuvevEngine::RaycastHit& y);
        };

        float clipMoveTime;
        float returnTime;
        float sphereCastRadius;
        float closestDistance;
        System::String* dontClipTag;

        void Ctor();
        void Start();
        // Nothing without a child camera under a pivot.
        void LateUpdate();
        // Something was hit this frame.
        bool get_protecting() { return m_Protecting; }

        // Run-time state.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> m_Cam;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> m_Pivot;
        float m_OriginalDist;
        float m_MoveVelocity;
        float m_CurrentDist;
        ZuvevEngine::Ray m_Ray;
        Vu2Rid::ArrayOf<ZuvevEngine::RaycastHit> m_Hits;
        RayHitComparer* m_RayHitComparer;
        bool m_Protecting;

    private:
        // Neither a trigger nor on a body bearing the don't-clip tag.
        bool Blocks(ZuvevEngine::Collider* collider);
    };

    void RegisterWallClipClasses(Vu2RidImage* image, const char* nameSpace);
}
