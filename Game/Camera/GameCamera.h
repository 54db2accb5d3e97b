#pragma once
// The camera rig that moves with the car: it follows the car body's x with a
// lag of about six frames, holds a height and depth offset that glides from
// the menu framing to the run framing, and pulls the camera back as the car
// climbs. Main thread, in LateUpdate and the run hooks.

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"

namespace Game
{
    class GameCamera : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GameCamera, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<GameCamera> instance;

        // Not used by the camera; the screenshot's camera takes the second as its base size.
        Vu2Rid::ArrayOf<float> viewSizes;
        // A child of the rig.
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> cam;
        // The camera's wanted local z, from distanceCurve.
        float targetDistanceZ;
        ZuvevEngine::Vector3 camLocalPosition;
        // Local z by the car's height over [0, 5], normalised.
        ZuvevEngine::AnimationCurve* distanceCurve;
        // An offset change is in progress.
        bool changeCameraOffset;
        // Units per second.
        float offsetSpeed;
        ZuvevEngine::Vector3 offsetMenu;
        ZuvevEngine::Vector3 offsetGame;
        ZuvevEngine::Vector3 offsetCurrent;
        ZuvevEngine::Vector3 offsetTarget;
        bool isFollowing;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> target;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> targetBody;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        // The camera's transform, found at Start.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> camTransform;
        // Kept by the two smooth-damp filters.
        ZuvevEngine::Vector3 rigVelocity;
        ZuvevEngine::Vector3 camVelocity;

        void Ctor();
        void Awake();
        void Start();
        void LateUpdate();

        // Snaps the rig to the car at the menu offset, the camera at local z -40.
        void OnGameInit();
        // Follows the car and glides to the run offset.
        void OnGameStart();
        // The rig stops where it is.
        void OnGameOver();
        // The camera's background colour of the theme in use.
        void OnThemeChange();

        // Turns transform so that its forward and up axes are the game camera's.
        static void FaceCamera(ZuvevEngine::Transform* transform);

    private:
        void TakeTarget();
    };

    // Registers GameCamera.
    void RegisterGameCamera(Vu2RidImage* image, const char* nameSpace);
}
