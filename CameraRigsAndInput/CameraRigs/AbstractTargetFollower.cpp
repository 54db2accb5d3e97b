#include "CameraRigsAndInput/CameraRigs/AbstractTargetFollower.h"

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Time.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace CameraRigsAndInput
{
    System::String* AbstractTargetFollower::s_PlayerTag;

    System::String* AbstractTargetFollower::PlayerTag()
    {
        if (s_PlayerTag == nullptr)
            s_PlayerTag = Vu2Rid::NewString("Player");
        return s_PlayerTag;
    }

    void AbstractTargetFollower::Ctor()
    {
        Super::Ctor();
        m_AutoTargetPlayer = true;
        m_UpdateType = UpdateType::FixedUpdate;
    }

    void AbstractTargetFollower::Start()
    {
        if (m_AutoTargetPlayer)
            FindAndTargetPlayer();
        if (m_Target)
            followedBody = m_Target->GetComponent<ZuvevEngine::Rigidbody>();
    }

    void AbstractTargetFollower::Step(UpdateType callback)
    {
        if (m_AutoTargetPlayer && (!m_Target || !m_Target->get_gameObject()->get_activeSelf()))
            FindAndTargetPlayer();
        if (m_UpdateType == callback)
            FollowTarget(ZuvevEngine::Time::get_deltaTime());
    }

    void AbstractTargetFollower::FixedUpdate() { Step(UpdateType::FixedUpdate); }
    void AbstractTargetFollower::LateUpdate() { Step(UpdateType::LateUpdate); }
    void AbstractTargetFollower::ManualUpdate() { Step(UpdateType::ManualUpdate); }

    void AbstractTargetFollower::FollowTarget(float) {}

    void AbstractTargetFollower::SetTarget(ZuvevEngine::Transform* newTransform) { m_Target = newTransform; }

    void AbstractTargetFollower::FindAndTargetPlayer()
    {
        ZuvevEngine::GameObject* player = ZuvevEngine::GameObject::FindGameObjectWithTag(PlayerTag());
        if (player != nullptr)
            SetTarget(player->get_transform());
    }

    ZuvevEngine::Transform* FirstChildCamera(ZuvevEngine::Component* component)
    {
        ZuvevEngine::Camera* camera = component->GetComponentInChildren<ZuvevEngine::Camera>();
        return camera != nullptr ? camera->get_transform() : nullptr;
    }

    void PivotBasedCameraRig::Awake()
    {
        rigCamera = FirstChildCamera(this);
        rigPivot = rigCamera ? rigCamera->get_parent() : nullptr;
    }
}

VU2RID_DESCRIBE(CameraRigsAndInput::AbstractTargetFollower)
{
    VU2RID_FIELD(m_Target);
    VU2RID_FIELD(m_AutoTargetPlayer);
    VU2RID_FIELD(m_UpdateType);
    VU2RID_PRIVATE_FIELD(followedBody);
    VU2RID_STATIC_FIELD(s_PlayerTag);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Start);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(ManualUpdate);
    VU2RID_VIRTUAL(FollowTarget);
    VU2RID_VIRTUAL(SetTarget);
    VU2RID_METHOD(get_Target);
}

VU2RID_DESCRIBE(CameraRigsAndInput::PivotBasedCameraRig)
{
    VU2RID_PRIVATE_FIELD(rigCamera);
    VU2RID_PRIVATE_FIELD(rigPivot);
    VU2RID_VIRTUAL(Awake);
}

namespace CameraRigsAndInput
{
    void RegisterTargetFollowerClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<UpdateType>(image, nameSpace, "UpdateType",
                                         {{"FixedUpdate", UpdateType::FixedUpdate},
                                          {"LateUpdate", UpdateType::LateUpdate},
                                          {"ManualUpdate", UpdateType::ManualUpdate}});
        Vu2Rid::RegisterClass<AbstractTargetFollower>(image, nameSpace, "AbstractTargetFollower");
        Vu2Rid::RegisterClass<PivotBasedCameraRig>(image, nameSpace, "PivotBasedCameraRig");
    }
}
