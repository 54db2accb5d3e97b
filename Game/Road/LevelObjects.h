#pragma once
// The furniture of the road sections: obstacles that move under 2D physics
// and the pickups. Every obstacle that must look the same each time its
// section comes back derives from LevelDynamicObject, which remembers its
// authored local pose at wake and restores it when the section starts and
// when it is parked. Awake, OnGameStart and RemoveFromGame are registered
// virtuals, so the engine's Awake and the section's calls reach the
// subclasses' overrides. Bumpers push their platforms in timed pulses, a
// lift moves up and down between two heights, coins spin and hide when
// picked up, and a bonus letter plays its collect clip and leaves.
//
// Main thread: the section's calls, the engine's frame and fixed-step
// callbacks, the 2D physics reports after each step and delayed calls by
// name (always cancelled and scheduled again, in scaled game time).

#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"

namespace Game
{
    class LevelDynamicObject : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LevelDynamicObject, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::Vector3 startLocalPosition;
        ZuvevEngine::Quaternion startLocalRotation;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        // None for a trigger without a body.
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> rb;

        // A present body is made kinematic; the local pose is remembered.
        virtual void Awake();
        // The authored pose; a kinematic body turns dynamic and still, a
        // dynamic one keeps its motion.
        virtual void OnGameStart();
        // A dynamic body goes back to the authored pose, still and kinematic;
        // a kinematic one stays where it is until the next start.
        virtual void RemoveFromGame();

    protected:
        void RestoreLocalPose();
    };

    // A balancing plank on a second piece, both put back with the section.
    class Balance : public LevelDynamicObject
    {
        VU2RID_CLASS(Balance, LevelDynamicObject)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> plank;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> secondPiece;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> plankRB;
        ZuvevEngine::Vector3 plankStartLocalPosition;
        ZuvevEngine::Quaternion plankStartLocalRotation;
        ZuvevEngine::Vector3 secondPieceStartLocalPosition;
        ZuvevEngine::Quaternion secondPieceStartLocalRotation;

        void Awake() override;
        void OnGameStart() override;
        void RemoveFromGame() override;

    private:
        void RestorePieces();
    };

    // Explodes once on contact with the car or the egg and ends the run; its
    // point effector pushes the bodies around it for 0.2 s.
    class Bomb : public LevelDynamicObject
    {
        VU2RID_CLASS(Bomb, LevelDynamicObject)
    public:
        bool startKinematic;
        bool isHit;
        float forceMagnitude;
        ZuvevEngine::ObjectRef<ZuvevEngine::PointEffector2D> pointEffector;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> visualIntact;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> visualExploded;

        static constexpr float kImpulse = 50.0F;
        static constexpr float kTorque = 50.0F;
        static constexpr float kEffectorSeconds = 0.2F;

        void Ctor();
        void Awake() override;
        void OnGameStart() override;
        // The effector off, then the base.
        void RemoveFromGame() override;
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision);
        void Hit();
        void DisablePointEffector();
    };

    // An ice ramp: solid for 0.8 s after the car first touches it, then it
    // falls for 0.8 s, then it is put far away as a trigger until its section
    // starts again. Starting and parking cancel a pending break, so a copy
    // started again soon after parking is not broken by a touch of the past.
    class RampIce : public LevelDynamicObject
    {
        VU2RID_CLASS(RampIce, LevelDynamicObject)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> visualIntact;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> visualBroken;
        bool isHit;
        ZuvevEngine::ObjectRef<ZuvevEngine::BoxCollider2D> boxCollider;

        static constexpr float kBreakDelay = 0.8F;
        static constexpr float kFallSeconds = 0.8F;

        void Awake() override;
        void OnGameStart() override;
        void RemoveFromGame() override;
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision);
        void HitByCar();
        void Explode();
        void Hide();

    private:
        void CancelBreaking();
    };

    // A platform pushed by a constant force in pulses: on for bumpDuration,
    // off for pauseDuration, both drawn at each start of the section, with a
    // random first delay. Parking stops the pulses.
    class Bumper : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Bumper, ZuvevEngine::MonoBehaviour)
    public:
        bool isBumping;
        float firstBumpMaxDelay;
        ZuvevEngine::Vector2 bumpDurationRange;
        ZuvevEngine::Vector2 pauseRange;
        float pauseDuration;
        float bumpDuration;
        ZuvevEngine::Vector2 bumpForce;
        ZuvevEngine::ObjectRef<ZuvevEngine::ConstantForce2D> constantForce;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> platform;

        void Ctor();
        void OnGameStart();
        void BumpStart();
        void BumpStop();
        void RemoveFromGame();
    };

    // The same pulse with fixed durations, from scene start for as long as it exists.
    class GameElementDynamicBumper1 : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(GameElementDynamicBumper1, ZuvevEngine::MonoBehaviour)
    public:
        bool isBumping;
        float firstBumpMaxDelay;
        float pauseDuration;
        float bumpDuration;
        ZuvevEngine::Vector2 bumpForce;
        ZuvevEngine::ObjectRef<ZuvevEngine::ConstantForce2D> constantForce;

        void Ctor();
        void Start();
        void BumpStart();
        void BumpStop();
    };

    // A kinematic platform moving up and down between two local heights.
    class Lift : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Lift, ZuvevEngine::MonoBehaviour)
    public:
        float speed;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> rb;
        // +1 up, -1 down, 0 stopped.
        float moveDir;
        float minY;
        float maxY;

        void Ctor();
        void OnGameStart();
        void RemoveFromGame();
        void FixedUpdate();
    };

    // A coin pickup: spins while shown, jumps far away when picked up and
    // comes back when its section next starts.
    class Coin : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Coin, ZuvevEngine::MonoBehaviour)
    public:
        bool isShown;
        // Degrees per second.
        float rotationSpeed;
        ZuvevEngine::ObjectRef<ZuvevEngine::CircleCollider2D> coinCollider;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> visual;
        ZuvevEngine::Vector3 startLocalPosition;
        ZuvevEngine::Quaternion startLocalRotation;

        void Ctor();
        void Awake();
        void Update();
        void Show();
        void Hide();
    };

    // Far away from every road: a picked-up coin (local) and a broken ramp (world).
    inline ZuvevEngine::Vector3 CoinHiddenLocalPosition() { return ZuvevEngine::Vector3(-2000.0F, -2000.0F, 0.0F); }
    inline ZuvevEngine::Vector3 RampHiddenPosition() { return ZuvevEngine::Vector3(-2400.0F, -500.0F, 0.0F); }

    // Registers the classes above, bases first.
    void RegisterLevelObjectClasses(Vu2RidImage* image, const char* nameSpace);
}
