#include "Game/Car/Car.h"

#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameHookLog.h"
#include "Game/GameLogic.h"
#include "Game/GameTags.h"
#include "Game/Road/LevelObjects.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ShopManager.h"
#include "Game/UI/MessageHowTo.h"

namespace Game
{
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    namespace
    {
        // A squared relative speed above this makes a contact audible.
        constexpr float kAudibleImpact = 10.0F;

        // In the menu and the shop the road ahead is live while the car is
        // parked: what the egg or a bomb meets there ends no run.
        bool EndReportsCount()
        {
            const int32_t state = GameLogic::instance->gameState;
            return state != kGameStateMenu && state != kGameStateShop;
        }

        void Still(ZuvevEngine::Rigidbody2D* body)
        {
            body->set_velocity(Vector2::get_zero());
            body->set_angularVelocity(0.0F);
        }
    }

    ZuvevEngine::ObjectRef<Car> Car::instance;

    // ---------------------------------------------------------------- CarWheel

    void CarWheel::Awake() { wheelRB = GetComponent<ZuvevEngine::Rigidbody2D>(); }

    void CarWheel::OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
    {
        if (isGrounded)
            return;
        isGrounded = true;
        if (!emitsLandingDust)
            return;
        if (collision->get_collider()->CompareTag(GameTags::Ground()))
            FXCarLanding::instance->Show(Vector3(collision->get_contacts()[0].get_point()));
        if (Vector2::SqrMagnitude(collision->get_relativeVelocity()) > kAudibleImpact)
            car->PlaySfx(car->clipWheelHitGround.Get());
    }

    void CarWheel::OnCollisionStay2D(ZuvevEngine::Collision2D* collision)
    {
        isGrounded = true;
        if (collision->get_collider()->CompareTag(GameTags::Ground()))
            isOnGround = true;
    }

    void CarWheel::OnCollisionExit2D(ZuvevEngine::Collision2D*)
    {
        isGrounded = false;
        isOnGround = false;
    }

    // --------------------------------------------------------------------- Egg

    void Egg::Awake()
    {
        tr = get_transform();
        rb = GetComponent<ZuvevEngine::Rigidbody2D>();
    }

    void Egg::OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
    {
        if (isFinished || !EndReportsCount())
            return;
        if (!collision->get_collider()->CompareTag(GameTags::Car()))
            TriggerGameOver(true);
    }

    void Egg::OnTriggerEnter2D(ZuvevEngine::Collider2D* other)
    {
        if (isFinished || !EndReportsCount())
            return;
        if (other->CompareTag(GameTags::Water()))
        {
            HitWater();
            TriggerGameOver(false);
        }
        else if (other->CompareTag(GameTags::KillZone()))
            TriggerGameOver(false);
    }

    void Egg::HitWater()
    {
        rb->set_mass(5.0F);
        Car::instance->OnEggHitWater();
    }

    void Egg::TriggerGameOver(bool burst)
    {
        if (isFinished || !EndReportsCount())
            return;
        isFinished = true;
        Car::instance->endPosition = tr->get_position();
        if (burst)
        {
            EggExplode::instance->OnEggExplode(Vector3(rb->get_position()), rb->get_velocity());
            tr->set_position(Vector3(-200.0F, 500.0F, 0.0F));
            rb->set_isKinematic(true);
        }
        GameLogic::instance->GameOver();
    }

    void Egg::OnGameInit(Vector3 position)
    {
        NoteHook("Egg.OnGameInit");
        const bool special = ShopManager::instance->SelectedEgg().design == 1;
        shellSpecial->SetActive(special);
        shellNormal->SetActive(!special);
        rb->set_isKinematic(true);
        tr->set_position(position);
        tr->set_rotation(Quaternion::get_identity());
        isFinished = false;
    }

    void Egg::OnGameStart()
    {
        NoteHook("Egg.OnGameStart");
        rb->set_isKinematic(false);
        Still(rb.Get());
    }

    void Egg::OnGameOver()
    {
        NoteHook("Egg.OnGameOver");
        isFinished = true;
    }

    // --------------------------------------------------------------------- Car

    void Car::Ctor()
    {
        Super::Ctor();
        carMass = 2.0F;
        eggMass = 1.0F;
    }

    void Car::Awake()
    {
        instance = this;
        tr = get_transform();
        carRB = GetComponent<ZuvevEngine::Rigidbody2D>();
        carRB->set_centerOfMass(Vector2(centerOfMassPoint->get_localPosition()));
        wheel1->car = this;
        wheel2->car = this;
    }

    void Car::Update()
    {
        const float frameTime = ZuvevEngine::Time::get_deltaTime();
        if (isPlaying)
        {
            accelerate = 0.0F;
            if (GameLogic::instance->isAccelerating)
            {
                accelerate = 1.0F;
                if (wheel1->isOnGround)
                {
                    const float speed = Vector2::SqrMagnitude(carRB->get_velocity());
                    if (speed > 150.0F)
                        dustParticles->Emit(15);
                    else if (speed > 50.0F)
                        dustParticles->Emit(5);
                }
            }
            const bool grounded = wheel1->isGrounded || wheel2->isGrounded;
            if (grounded)
            {
                jumpArmed = true;
                if (accelerate != 0.0F)
                {
                    wheel1->wheelRB->set_angularVelocity(accelerate * moveDirection);
                    wheel2->wheelRB->set_angularVelocity(accelerate * moveDirection);
                }
            }
            enginePitch = ZuvevEngine::Mathf::Clamp(enginePitch + frameTime * (accelerate != 0.0F ? 1.5F : -2.0F), 1.0F, 2.0F);
            if (!grounded && jumpArmed && carRB->get_velocity().y > 2.0F && timeSinceJumpSound > 0.5F)
            {
                jumpArmed = false;
                timeSinceJumpSound = 0.0F;
                jumpAudioSource->Play();
            }
        }
        else
            enginePitch = 0.5F;
        carEngineAudioSource->set_pitch(enginePitch);
        timeSinceJumpSound += frameTime;
    }

    void Car::OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
    {
        if (Vector2::SqrMagnitude(collision->get_relativeVelocity()) > kAudibleImpact && collision->get_collider()->CompareTag(GameTags::Ground()))
            PlaySfx(clipCollision.Get());
    }

    void Car::OnTriggerEnter2D(ZuvevEngine::Collider2D* other)
    {
        if (isPlaying && other->CompareTag(GameTags::Coin()))
        {
            FXCollectCoin::instance->Show();
            ZuvevEngine::ObjectRef<Coin>(other->GetComponent<Coin>())->Hide();
            ScoreManager::instance->OnCollectCoin();
        }
        else if (isPlaying && other->CompareTag(GameTags::BonusLetter()))
            WordBonusManager::instance->OnCollectLetter(other->GetComponent<BonusLetter>());
        if (other->CompareTag(GameTags::Water()))
        {
            System::String* name = Vu2Rid::NewString("PlayAudioCarWaterNow");
            CancelInvoke(name);
            Invoke(name, 0.2F);
        }
    }

    void Car::OnGameInit(Vector3 position)
    {
        NoteHook("Car.OnGameInit");
        carDecal->SetActive(ShopManager::instance->SelectedCar().twoTone);
        carEngineAudioSource->Stop();
        enginePitch = 1.0F;
        Still(wheel1->wheelRB.Get());
        Still(wheel2->wheelRB.Get());
        carRB->set_isKinematic(true);
        carRB->set_mass(carMass);
        tr->set_position(position);
        tr->set_rotation(Quaternion::get_identity());
        if (!egg)
        {
            ZuvevEngine::Object* clone = ZuvevEngine::Object::Instantiate(eggPrefab.Get(), eggSpawnPoint->get_position(), Quaternion::get_identity());
            egg = Vu2Rid::Cast<ZuvevEngine::GameObject>(clone)->GetComponent<Egg>();
        }
        egg->OnGameInit(eggSpawnPoint->get_position());
        egg->rb->set_mass(eggMass);
    }

    void Car::OnGameStart()
    {
        NoteHook("Car.OnGameStart");
        carEngineAudioSource->Play();
        ZuvevEngine::Rigidbody2D* const bodies[] = {wheel1->wheelRB.Get(), wheel2->wheelRB.Get(), carRB.Get()};
        for (ZuvevEngine::Rigidbody2D* body : bodies)
        {
            body->set_isKinematic(false);
            Still(body);
            body->Sleep();
        }
        egg->OnGameStart();
        isPlaying = true;
        MessageHowTo::instance->OnGameStart();
    }

    void Car::OnGameOver()
    {
        NoteHook("Car.OnGameOver");
        carEngineAudioSource->Stop();
        isPlaying = false;
    }

    void Car::OnEggHitWater() { carRB->set_mass(carRB->get_mass() * 1.2F); }

    void Car::OnBombHit()
    {
        if (!EndReportsCount())
            return;
        egg->TriggerGameOver(true);
        PlaySfx(clipExplosion.Get());
        GameLogic::instance->GameOver();
    }

    void Car::OnWheelHitGround(float impact)
    {
        if (impact > kAudibleImpact)
            PlaySfx(clipWheelHitGround.Get());
    }

    void Car::PlayAudioCarWaterNow() { PlaySfx(clipWater.Get()); }

    void Car::PlaySfx(ZuvevEngine::AudioClip* clip)
    {
        sfxAudioSource->set_clip(clip);
        sfxAudioSource->Play();
    }
}

VU2RID_DESCRIBE(Game::CarWheel)
{
    VU2RID_PRIVATE_FIELD(isGrounded);
    VU2RID_FIELD(emitsLandingDust);
    VU2RID_PRIVATE_FIELD(isOnGround);
    VU2RID_PRIVATE_FIELD(car);
    VU2RID_PRIVATE_FIELD(wheelRB);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnCollisionStay2D);
    VU2RID_METHOD(OnCollisionExit2D);
}

VU2RID_DESCRIBE(Game::Egg)
{
    VU2RID_PRIVATE_FIELD(isFinished);
    VU2RID_FIELD(shellNormal);
    VU2RID_FIELD(shellSpecial);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(rb);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnTriggerEnter2D);
    VU2RID_METHOD(HitWater);
    VU2RID_METHOD(TriggerGameOver);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
}

VU2RID_DESCRIBE(Game::Car)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(carMass);
    VU2RID_FIELD(eggMass);
    VU2RID_FIELD(coinFxAnchor);
    VU2RID_FIELD(centerOfMassPoint);
    VU2RID_PRIVATE_FIELD(isPlaying);
    VU2RID_PRIVATE_FIELD(endPosition);
    VU2RID_PRIVATE_FIELD(accelerate);
    VU2RID_FIELD(moveDirection).Attribute<ZuvevEngine::HeaderAttribute>("WHEELS");
    VU2RID_FIELD(wheel1);
    VU2RID_FIELD(wheel2);
    VU2RID_FIELD(eggPrefab).Attribute<ZuvevEngine::HeaderAttribute>("EGG");
    VU2RID_PRIVATE_FIELD(egg);
    VU2RID_FIELD(eggSpawnPoint);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(carRB);
    VU2RID_FIELD(carEngineAudioSource).Attribute<ZuvevEngine::HeaderAttribute>("SFX");
    VU2RID_FIELD(sfxAudioSource);
    VU2RID_FIELD(jumpAudioSource);
    VU2RID_PRIVATE_FIELD(enginePitch);
    VU2RID_FIELD(clipWheelHitGround);
    VU2RID_FIELD(clipCollision);
    VU2RID_FIELD(clipWater);
    VU2RID_PRIVATE_FIELD(jumpArmed);
    VU2RID_PRIVATE_FIELD(timeSinceJumpSound);
    VU2RID_FIELD(clipExplosion);
    VU2RID_FIELD(dustParticles);
    VU2RID_FIELD(carDecal).Attribute<ZuvevEngine::HeaderAttribute>("DECALS");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(OnTriggerEnter2D);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(OnEggHitWater);
    VU2RID_METHOD(OnBombHit);
    VU2RID_METHOD(OnWheelHitGround);
    VU2RID_METHOD(PlayAudioCarWaterNow);
    VU2RID_METHOD(PlaySfx);
}

namespace Game
{
    void RegisterCarClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<CarWheel>(image, nameSpace, "CarWheel");
        Vu2Rid::RegisterClass<Egg>(image, nameSpace, "Egg");
        Vu2Rid::RegisterClass<Car>(image, nameSpace, "Car");
    }
}
