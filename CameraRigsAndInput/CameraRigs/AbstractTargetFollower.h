#pragma once
// The camera rigs' base: a component that follows a target transform in the
// one frame callback its update type names (fixed update, late update, or a
// ManualUpdate call the scene makes), finding the player-tagged object when
// it has no live, active target. PivotBasedCameraRig adds the rig's camera
// and the pivot between them. Main thread, in the engine's frame callbacks.

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"

namespace CameraRigsAndInput
{
    // Degrees per radian, for the rigs' angles.
    inline constexpr float kRadToDeg = 57.29578F;

    enum class UpdateType : int32_t
    {
        FixedUpdate = 0,
        LateUpdate = 1,
        // Only when something calls ManualUpdate.
        ManualUpdate = 2,
    };

    class AbstractTargetFollower : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AbstractTargetFollower, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> m_Target;
        bool m_AutoTargetPlayer;
        UpdateType m_UpdateType;

        void Ctor();
        virtual void Start();
        void FixedUpdate();
        void LateUpdate();
        void ManualUpdate();

        // One step of following, over deltaTime seconds.
        virtual void FollowTarget(float deltaTime);
        virtual void SetTarget(ZuvevEngine::Transform* newTransform);
        ZuvevEngine::Transform* get_Target() { return m_Target.Get(); }

        // The engine tag of the object a rig follows when it has no target,
        // and that the wall-clip protector ignores by default.
        static System::String* PlayerTag();

        // The target's 3D body (null without one), taken at Start.
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody> followedBody;

    private:
        void FindAndTargetPlayer();
        // Retargets when needed, then follows if this callback is the update type's.
        void Step(UpdateType callback);

        static System::String* s_PlayerTag;
    };

    class PivotBasedCameraRig : public AbstractTargetFollower
    {
        VU2RID_CLASS(PivotBasedCameraRig, AbstractTargetFollower)
    public:
        // The first camera among the children takes the rig's camera; its parent is the pivot.
        virtual void Awake();

        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> rigCamera;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> rigPivot;
    };

    // The first camera's transform among the component's children (itself included), or null.
    ZuvevEngine::Transform* FirstChildCamera(ZuvevEngine::Component* component);

    void RegisterTargetFollowerClasses(Vu2RidImage* image, const char* nameSpace);
}
