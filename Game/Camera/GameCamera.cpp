#include "Game/Camera/GameCamera.h"

#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Game/Shop/ThemeManager.h"

namespace Game
{
    using ZuvevEngine::Mathf;
    using ZuvevEngine::Vector3;

    ZuvevEngine::ObjectRef<GameCamera> GameCamera::instance;

    namespace
    {
        // The camera's local z at the start of every run's framing.
        constexpr float kStartDistanceZ = -40.0F;
        // Car heights over this range pick the distance along the curve.
        constexpr float kClimbHeight = 5.0F;
        // The smooth-damp time in frames: tied to the frame time, the lag is
        // about six frames whatever the frame rate.
        constexpr float kLagFrames = 6.0F;
    }

    void GameCamera::Ctor()
    {
        Super::Ctor();
        viewSizes = Vu2Rid::ArrayOf<float>::New(4);
        viewSizes[0] = 12.0F;
        viewSizes[1] = 18.0F;
        viewSizes[2] = 12.0F;
        viewSizes[3] = 18.0F;
        distanceCurve = Vu2Rid::New<ZuvevEngine::AnimationCurve>();
        offsetSpeed = 10.0F;
        isFollowing = true;
    }

    void GameCamera::Awake()
    {
        instance = this;
        tr = get_transform();
    }

    void GameCamera::Start()
    {
        camTransform = cam->get_transform();
        OnGameInit();
    }

    void GameCamera::TakeTarget()
    {
        target = Car::instance->tr;
        targetBody = Car::instance->carRB;
        isFollowing = true;
    }

    void GameCamera::OnGameInit()
    {
        NoteHook("GameCamera.OnGameInit");
        TakeTarget();
        ZuvevEngine::Transform* camera = cam->get_transform();
        camLocalPosition = camera->get_localPosition();
        targetDistanceZ = kStartDistanceZ;
        camLocalPosition.z = kStartDistanceZ;
        camera->set_localPosition(camLocalPosition);
        offsetCurrent = offsetMenu;
        offsetTarget = offsetMenu;
        changeCameraOffset = false;
        tr->set_position(Vector3(targetBody->get_position().x + offsetCurrent.x, offsetCurrent.y, offsetCurrent.z));
    }

    void GameCamera::OnGameStart()
    {
        NoteHook("GameCamera.OnGameStart");
        TakeTarget();
        offsetTarget = offsetGame;
        changeCameraOffset = true;
    }

    void GameCamera::OnGameOver()
    {
        NoteHook("GameCamera.OnGameOver");
        isFollowing = false;
        target = nullptr;
    }

    void GameCamera::LateUpdate()
    {
        const float frameTime = ZuvevEngine::Time::get_deltaTime();
        // Only x decides whether the offset still moves.
        if (changeCameraOffset && offsetCurrent.x != offsetTarget.x)
        {
            if (Mathf::Abs(offsetCurrent.x - offsetTarget.x) > 0.1F)
                offsetCurrent = Vector3::MoveTowards(offsetCurrent, offsetTarget, offsetSpeed * frameTime);
            else
            {
                offsetCurrent = offsetTarget;
                changeCameraOffset = false;
            }
        }
        if (!isFollowing || !targetBody)
            return;
        const float height = Mathf::Clamp01(Mathf::Clamp(target->get_position().y, 0.0F, kClimbHeight) / kClimbHeight);
        targetDistanceZ = distanceCurve->Evaluate(height);
        const float smoothTime = kLagFrames * frameTime;
        camLocalPosition = Vector3::SmoothDamp(camLocalPosition, Vector3(camLocalPosition.x, camLocalPosition.y, targetDistanceZ), camVelocity, smoothTime);
        camTransform->set_localPosition(camLocalPosition);
        const Vector3 rigTarget(targetBody->get_position().x + offsetCurrent.x, offsetCurrent.y, offsetCurrent.z);
        tr->set_position(Vector3::SmoothDamp(tr->get_position(), rigTarget, rigVelocity, smoothTime));
    }

    void GameCamera::OnThemeChange() { cam->set_backgroundColor(ThemeManager::instance->CurrentTheme().cameraBackground); }

    void GameCamera::FaceCamera(ZuvevEngine::Transform* transform)
    {
        const ZuvevEngine::Quaternion rotation = instance->cam->get_transform()->get_rotation();
        transform->LookAt(transform->get_position() + rotation * Vector3::get_forward(), rotation * Vector3::get_up());
    }
}

VU2RID_DESCRIBE(Game::GameCamera)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(viewSizes);
    VU2RID_FIELD(cam);
    VU2RID_PRIVATE_FIELD(targetDistanceZ).Attribute<ZuvevEngine::HeaderAttribute>("DISTANCE Z");
    VU2RID_PRIVATE_FIELD(camLocalPosition);
    VU2RID_FIELD(distanceCurve);
    VU2RID_PRIVATE_FIELD(changeCameraOffset).Attribute<ZuvevEngine::HeaderAttribute>("OFFSET");
    VU2RID_FIELD(offsetSpeed);
    VU2RID_FIELD(offsetMenu);
    VU2RID_FIELD(offsetGame);
    VU2RID_PRIVATE_FIELD(offsetCurrent);
    VU2RID_PRIVATE_FIELD(offsetTarget);
    VU2RID_PRIVATE_FIELD(isFollowing);
    VU2RID_PRIVATE_FIELD(target);
    VU2RID_PRIVATE_FIELD(targetBody);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(rigVelocity);
    VU2RID_PRIVATE_FIELD(camVelocity);
    VU2RID_PRIVATE_FIELD(camTransform);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(OnThemeChange);
    VU2RID_METHOD(FaceCamera);
}

namespace Game
{
    void RegisterGameCamera(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<GameCamera>(image, nameSpace, "GameCamera"); }
}
