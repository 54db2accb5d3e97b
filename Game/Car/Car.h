#pragma once
// The player's car (a body and two wheels joined to it in the scene), its
// wheels' ground reports and the egg it carries. Car drives the wheels while
// the game logic says the screen is held, plays the engine and effect sounds,
// emits dust and takes pickups; CarWheel reports each wheel's contacts; Egg
// decides from its contacts and triggers when the run ends. Main thread, in
// the engine's frame callbacks and the 2D physics reports after each step.

#include "EngineScriptingAPI/Audio/AudioSource.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Particles/ParticleSystem.h"
#include "EngineScriptingAPI/Physics2D/Collision2D.h"

namespace Game
{
    class Car;

    class CarWheel : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(CarWheel, ZuvevEngine::MonoBehaviour)
    public:
        // The wheel touches something.
        bool isGrounded;
        // Only such a wheel shows landing dust and plays the landing sound.
        bool emitsLandingDust;
        // The wheel touches a ground-tagged collider this step.
        bool isOnGround;
        // Set by Car::Awake.
        ZuvevEngine::ObjectRef<Car> car;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> wheelRB;

        void Awake();
        // A landing from the air: landing dust on ground, the wheel sound above
        // a squared relative speed of 10.
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision);
        void OnCollisionStay2D(ZuvevEngine::Collision2D* collision);
        // Whatever collider was left.
        void OnCollisionExit2D(ZuvevEngine::Collision2D* collision);
    };

    class Egg : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Egg, ZuvevEngine::MonoBehaviour)
    public:
        // The egg has ended the run: no further contact counts.
        bool isFinished;
        // The looks of egg designs of design value 0 and 1.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> shellNormal;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> shellSpecial;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> rb;

        void Awake();
        // Anything not car-tagged ends the run with the shell burst.
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision);
        // Water ends the run without the burst (and makes egg and car heavier),
        // a kill zone without the burst; other triggers are ignored.
        void OnTriggerEnter2D(ZuvevEngine::Collider2D* other);
        void HitWater();
        // Ends the run once. Reports in the menu and the shop are ignored: the
        // road ahead is live there, and an egg finished before its run starts
        // could never end that run.
        void TriggerGameOver(bool burst);
        // The look of the selected design, a kinematic body at position, not finished.
        void OnGameInit(ZuvevEngine::Vector3 position);
        // A dynamic body at rest.
        void OnGameStart();
        void OnGameOver();
    };

    class Car : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Car, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<Car> instance;

        // Given to the car and egg bodies by OnGameInit.
        float carMass;
        float eggMass;
        // The point the coin display follows.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> coinFxAnchor;
        // Its local position becomes the body's centre of mass at wake.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> centerOfMassPoint;
        bool isPlaying;
        // Where the run ended: the egg's position, or the car's when the player ends it.
        ZuvevEngine::Vector3 endPosition;
        // 1 in a frame in which the car is driven, else 0.
        float accelerate;
        // Degrees per second given to both wheels while driving; its sign sets the direction.
        float moveDirection;
        // wheel1 also decides the dust.
        ZuvevEngine::ObjectRef<CarWheel> wheel1;
        ZuvevEngine::ObjectRef<CarWheel> wheel2;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggPrefab;
        // Made from eggPrefab at the first OnGameInit and reused for every run.
        ZuvevEngine::ObjectRef<Egg> egg;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> eggSpawnPoint;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> carRB;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> carEngineAudioSource;
        // The wheel, collision, water and explosion sounds: a new one cuts the previous one.
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> sfxAudioSource;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> jumpAudioSource;
        float enginePitch;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipWheelHitGround;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipCollision;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipWater;
        // A wheel touched something since the last jump sound.
        bool jumpArmed;
        float timeSinceJumpSound;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipExplosion;
        ZuvevEngine::ObjectRef<ZuvevEngine::ParticleSystem> dustParticles;
        // Shown only for two-tone car designs.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> carDecal;

        void Ctor();
        void Awake();
        // Drives the wheels, emits dust, moves the engine pitch, plays the jump sound.
        void Update();
        void OnCollisionEnter2D(ZuvevEngine::Collision2D* collision);
        void OnTriggerEnter2D(ZuvevEngine::Collider2D* other);

        // Parks the car kinematic at position with still wheels and resets the egg.
        void OnGameInit(ZuvevEngine::Vector3 position);
        // Bodies dynamic, still and asleep; engine on.
        void OnGameStart();
        void OnGameOver();
        // Car mass times 1.2.
        void OnEggHitWater();
        // Ends the run with the shell burst and the explosion sound; ignored
        // in the menu and the shop, as the egg's own reports are.
        void OnBombHit();
        // The wheel sound when impact is above 10.
        void OnWheelHitGround(float impact);
        void PlayAudioCarWaterNow();
        // Puts clip on the effect source and plays it from the start.
        void PlaySfx(ZuvevEngine::AudioClip* clip);
    };

    // Registers CarWheel, Egg and Car.
    void RegisterCarClasses(Vu2RidImage* image, const char* nameSpace);
}
