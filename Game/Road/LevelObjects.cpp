#include "Game/Road/LevelObjects.h"

#include "EngineScriptingAPI/Math/Random.h"
#include "EngineScriptingAPI/Time.h"
#include "Game/Car/Car.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameTags.h"

namespace Game
{
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    namespace
    {
        void Still(ZuvevEngine::Rigidbody2D* body)
        {
            body->set_velocity(Vector2::get_zero());
            body->set_angularVelocity(0.0F);
        }

        // Cancels a pending delayed call of the method and schedules it again.
        void Reschedule(ZuvevEngine::MonoBehaviour* self, const char* method, float delay)
        {
            System::String* name = Vu2Rid::NewString(method);
            self->CancelInvoke(name);
            self->Invoke(name, delay);
        }

        void Cancel(ZuvevEngine::MonoBehaviour* self, const char* method) { self->CancelInvoke(Vu2Rid::NewString(method)); }

        // Both bumpers' pulse: the force on for bumpDuration, off for pauseDuration.
        template<class B>
        void PulseOn(B& bumper)
        {
            if (bumper.isBumping)
                return;
            bumper.isBumping = true;
            bumper.constantForce->set_force(bumper.bumpForce);
            Reschedule(&bumper, "BumpStop", bumper.bumpDuration);
        }
        template<class B>
        void PulseOff(B& bumper)
        {
            if (!bumper.isBumping)
                return;
            bumper.isBumping = false;
            bumper.constantForce->set_force(Vector2::get_zero());
            Reschedule(&bumper, "BumpStart", bumper.pauseDuration);
        }

        float Draw(Vector2 range) { return ZuvevEngine::Random::Range(range.x, range.y); }

        bool IsCarOrEgg(ZuvevEngine::Collision2D* collision)
        {
            ZuvevEngine::Collider2D* other = collision->get_collider();
            return other->CompareTag(GameTags::Car()) || other->CompareTag(GameTags::Egg());
        }
    }

    // -------------------------------------------------------- LevelDynamicObject

    void LevelDynamicObject::Awake()
    {
        tr = get_transform();
        rb = GetComponent<ZuvevEngine::Rigidbody2D>();
        if (rb)
            rb->set_isKinematic(true);
        startLocalPosition = tr->get_localPosition();
        startLocalRotation = tr->get_localRotation();
    }

    void LevelDynamicObject::RestoreLocalPose()
    {
        tr->set_localPosition(startLocalPosition);
        tr->set_localRotation(startLocalRotation);
    }

    void LevelDynamicObject::OnGameStart()
    {
        RestoreLocalPose();
        if (rb && rb->get_isKinematic())
        {
            rb->set_isKinematic(false);
            Still(rb.Get());
        }
    }

    void LevelDynamicObject::RemoveFromGame()
    {
        if (rb && !rb->get_isKinematic())
        {
            RestoreLocalPose();
            Still(rb.Get());
            rb->set_isKinematic(true);
        }
    }

    // ------------------------------------------------------------------ Balance

    void Balance::Awake()
    {
        Super::Awake();
        plankStartLocalPosition = plank->get_localPosition();
        plankStartLocalRotation = plank->get_localRotation();
        secondPieceStartLocalPosition = secondPiece->get_localPosition();
        secondPieceStartLocalRotation = secondPiece->get_localRotation();
        plankRB = plank->GetComponent<ZuvevEngine::Rigidbody2D>();
    }

    void Balance::RestorePieces()
    {
        plank->set_localPosition(plankStartLocalPosition);
        plank->set_localRotation(plankStartLocalRotation);
    }

    void Balance::OnGameStart()
    {
        Super::OnGameStart();
        RestorePieces();
        plankRB->set_isKinematic(false);
        Still(plankRB.Get());
        secondPiece->set_localPosition(secondPieceStartLocalPosition);
        secondPiece->set_localRotation(secondPieceStartLocalRotation);
    }

    void Balance::RemoveFromGame()
    {
        Super::RemoveFromGame();
        RestorePieces();
        Still(plankRB.Get());
        plankRB->set_isKinematic(true);
        secondPiece->set_localPosition(secondPieceStartLocalPosition);
        secondPiece->set_localRotation(secondPieceStartLocalRotation);
    }

    // --------------------------------------------------------------------- Bomb

    void Bomb::Ctor()
    {
        Super::Ctor();
        forceMagnitude = 100.0F;
    }

    void Bomb::Awake()
    {
        Super::Awake();
        pointEffector = GetComponent<ZuvevEngine::PointEffector2D>();
        pointEffector->set_forceMagnitude(forceMagnitude);
    }

    void Bomb::OnGameStart()
    {
        Super::OnGameStart();
        rb->set_isKinematic(startKinematic);
        visualIntact->SetActive(true);
        visualExploded->SetActive(false);
        isHit = false;
        pointEffector->set_enabled(false);
    }

    void Bomb::RemoveFromGame()
    {
        pointEffector->set_enabled(false);
        Super::RemoveFromGame();
    }

    void Bomb::OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
    {
        if (IsCarOrEgg(collision))
            Hit();
    }

    void Bomb::Hit()
    {
        if (isHit)
            return;
        isHit = true;
        rb->set_isKinematic(false);
        visualIntact->SetActive(false);
        visualExploded->SetActive(true);
        pointEffector->set_enabled(true);
        FXExplosion::instance->Show(tr->get_position());
        rb->AddRelativeForce(ZuvevEngine::Random::get_insideUnitCircle() * kImpulse, ZuvevEngine::ForceMode2D::Impulse);
        rb->AddTorque(Vector2::SqrMagnitude(ZuvevEngine::Random::get_insideUnitCircle()) * kTorque);
        Car::instance->OnBombHit();
        Reschedule(this, "DisablePointEffector", kEffectorSeconds);
    }

    void Bomb::DisablePointEffector() { pointEffector->set_enabled(false); }

    // ------------------------------------------------------------------ RampIce

    void RampIce::Awake()
    {
        Super::Awake();
        boxCollider = GetComponent<ZuvevEngine::BoxCollider2D>();
    }

    void RampIce::CancelBreaking()
    {
        Cancel(this, "Explode");
        Cancel(this, "Hide");
    }

    void RampIce::OnGameStart()
    {
        Super::OnGameStart();
        CancelBreaking();
        isHit = false;
        boxCollider->set_isTrigger(false);
        rb->set_isKinematic(true);
        visualIntact->SetActive(true);
        visualBroken->SetActive(false);
    }

    void RampIce::RemoveFromGame()
    {
        Super::RemoveFromGame();
        CancelBreaking();
    }

    void RampIce::OnCollisionEnter2D(ZuvevEngine::Collision2D* collision)
    {
        if (collision->get_collider()->CompareTag(GameTags::Car()))
            HitByCar();
    }

    void RampIce::HitByCar()
    {
        if (isHit)
            return;
        isHit = true;
        Reschedule(this, "Explode", kBreakDelay);
    }

    void RampIce::Explode()
    {
        rb->set_isKinematic(false);
        visualIntact->SetActive(false);
        visualBroken->SetActive(true);
        Reschedule(this, "Hide", kFallSeconds);
    }

    void RampIce::Hide()
    {
        tr->set_position(RampHiddenPosition());
        boxCollider->set_isTrigger(true);
        rb->set_isKinematic(true);
        visualIntact->SetActive(false);
        visualBroken->SetActive(false);
    }

    // ------------------------------------------------------------------- Bumper

    void Bumper::Ctor()
    {
        Super::Ctor();
        bumpDurationRange = Vector2(1.0F, 1.5F);
        pauseRange = Vector2(1.0F, 1.2F);
        pauseDuration = 1.0F;
        bumpDuration = 1.0F;
    }

    void Bumper::OnGameStart()
    {
        Cancel(this, "BumpStop");
        Cancel(this, "BumpStart");
        isBumping = false;
        platform->set_localPosition(Vector3::get_zero());
        bumpDuration = Draw(bumpDurationRange);
        pauseDuration = Draw(pauseRange);
        Invoke(Vu2Rid::NewString("BumpStart"), ZuvevEngine::Random::Range(0.0F, firstBumpMaxDelay));
    }

    void Bumper::BumpStart() { PulseOn(*this); }

    void Bumper::BumpStop() { PulseOff(*this); }

    void Bumper::RemoveFromGame()
    {
        isBumping = false;
        constantForce->set_force(Vector2::get_zero());
        platform->set_localPosition(Vector3::get_zero());
        Cancel(this, "BumpStart");
        Cancel(this, "BumpStop");
    }

    // ------------------------------------------------ GameElementDynamicBumper1

    void GameElementDynamicBumper1::Ctor()
    {
        Super::Ctor();
        pauseDuration = 1.0F;
        bumpDuration = 1.0F;
    }

    void GameElementDynamicBumper1::Start() { Reschedule(this, "BumpStart", ZuvevEngine::Random::Range(0.0F, firstBumpMaxDelay)); }

    void GameElementDynamicBumper1::BumpStart() { PulseOn(*this); }

    void GameElementDynamicBumper1::BumpStop() { PulseOff(*this); }

    // --------------------------------------------------------------------- Lift

    void Lift::Ctor()
    {
        Super::Ctor();
        speed = 5.0F;
    }

    void Lift::OnGameStart() { moveDir = 1.0F; }

    void Lift::RemoveFromGame() { moveDir = 0.0F; }

    void Lift::FixedUpdate()
    {
        if (moveDir == 0.0F)
            return;
        rb->MovePosition(rb->get_position() + Vector2(Vector3::get_up()) * (moveDir * speed * ZuvevEngine::Time::get_fixedDeltaTime()));
        const float y = tr->get_localPosition().y;
        if ((moveDir > 0.0F && y > maxY) || (moveDir < 0.0F && y < minY))
            moveDir = -moveDir;
    }

    // --------------------------------------------------------------------- Coin

    void Coin::Ctor()
    {
        Super::Ctor();
        rotationSpeed = 180.0F;
    }

    void Coin::Awake()
    {
        coinCollider = GetComponent<ZuvevEngine::CircleCollider2D>();
        ZuvevEngine::Transform* own = get_transform();
        startLocalPosition = own->get_localPosition();
        startLocalRotation = own->get_localRotation();
    }

    void Coin::Update()
    {
        if (isShown)
            visual->Rotate(0.0F, 0.0F, rotationSpeed * ZuvevEngine::Time::get_deltaTime());
    }

    void Coin::Show()
    {
        ZuvevEngine::Transform* own = get_transform();
        own->set_localPosition(startLocalPosition);
        own->set_localRotation(startLocalRotation);
        isShown = true;
    }

    void Coin::Hide()
    {
        ZuvevEngine::Transform* own = get_transform();
        own->set_localPosition(CoinHiddenLocalPosition());
        own->set_localRotation(startLocalRotation);
        isShown = false;
    }
}

VU2RID_DESCRIBE(Game::LevelDynamicObject)
{
    VU2RID_PRIVATE_FIELD(startLocalPosition);
    VU2RID_PRIVATE_FIELD(startLocalRotation);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(rb);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_VIRTUAL(RemoveFromGame);
}

VU2RID_DESCRIBE(Game::Balance)
{
    VU2RID_FIELD(plank);
    VU2RID_FIELD(secondPiece);
    VU2RID_PRIVATE_FIELD(plankRB);
    VU2RID_PRIVATE_FIELD(plankStartLocalPosition);
    VU2RID_PRIVATE_FIELD(plankStartLocalRotation);
    VU2RID_PRIVATE_FIELD(secondPieceStartLocalPosition);
    VU2RID_PRIVATE_FIELD(secondPieceStartLocalRotation);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_VIRTUAL(RemoveFromGame);
}

VU2RID_DESCRIBE(Game::Bomb)
{
    VU2RID_FIELD(startKinematic);
    VU2RID_PRIVATE_FIELD(isHit);
    VU2RID_FIELD(forceMagnitude);
    VU2RID_PRIVATE_FIELD(pointEffector);
    VU2RID_FIELD(visualIntact);
    VU2RID_FIELD(visualExploded);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_VIRTUAL(RemoveFromGame);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(Hit);
    VU2RID_METHOD(DisablePointEffector);
}

VU2RID_DESCRIBE(Game::RampIce)
{
    VU2RID_FIELD(visualIntact);
    VU2RID_FIELD(visualBroken);
    VU2RID_PRIVATE_FIELD(isHit);
    VU2RID_PRIVATE_FIELD(boxCollider);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_VIRTUAL(RemoveFromGame);
    VU2RID_METHOD(OnCollisionEnter2D);
    VU2RID_METHOD(HitByCar);
    VU2RID_METHOD(Explode);
    VU2RID_METHOD(Hide);
}

VU2RID_DESCRIBE(Game::Bumper)
{
    VU2RID_PRIVATE_FIELD(isBumping);
    VU2RID_FIELD(firstBumpMaxDelay);
    VU2RID_FIELD(bumpDurationRange);
    VU2RID_FIELD(pauseRange);
    VU2RID_PRIVATE_FIELD(pauseDuration);
    VU2RID_PRIVATE_FIELD(bumpDuration);
    VU2RID_FIELD(bumpForce);
    VU2RID_FIELD(constantForce);
    VU2RID_FIELD(platform);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(BumpStart);
    VU2RID_METHOD(BumpStop);
    VU2RID_METHOD(RemoveFromGame);
}

VU2RID_DESCRIBE(Game::GameElementDynamicBumper1)
{
    VU2RID_PRIVATE_FIELD(isBumping);
    VU2RID_FIELD(firstBumpMaxDelay);
    VU2RID_FIELD(pauseDuration);
    VU2RID_FIELD(bumpDuration);
    VU2RID_FIELD(bumpForce);
    VU2RID_FIELD(constantForce);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(BumpStart);
    VU2RID_METHOD(BumpStop);
}

VU2RID_DESCRIBE(Game::Lift)
{
    VU2RID_FIELD(speed);
    VU2RID_FIELD(tr);
    VU2RID_FIELD(rb);
    VU2RID_PRIVATE_FIELD(moveDir);
    VU2RID_FIELD(minY);
    VU2RID_FIELD(maxY);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(RemoveFromGame);
    VU2RID_METHOD(FixedUpdate);
}

VU2RID_DESCRIBE(Game::Coin)
{
    VU2RID_PRIVATE_FIELD(isShown);
    VU2RID_FIELD(rotationSpeed);
    VU2RID_PRIVATE_FIELD(coinCollider);
    VU2RID_FIELD(visual);
    VU2RID_PRIVATE_FIELD(startLocalPosition);
    VU2RID_PRIVATE_FIELD(startLocalRotation);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
}

namespace Game
{
    void RegisterLevelObjectClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<LevelDynamicObject>(image, nameSpace, "LevelDynamicObject");
        Vu2Rid::RegisterClass<Balance>(image, nameSpace, "Balance");
        Vu2Rid::RegisterClass<Bomb>(image, nameSpace, "Bomb");
        Vu2Rid::RegisterClass<RampIce>(image, nameSpace, "RampIce");
        Vu2Rid::RegisterClass<Bumper>(image, nameSpace, "Bumper");
        Vu2Rid::RegisterClass<GameElementDynamicBumper1>(image, nameSpace, "GameElementDynamicBumper1");
        Vu2Rid::RegisterClass<Lift>(image, nameSpace, "Lift");
        Vu2Rid::RegisterClass<Coin>(image, nameSpace, "Coin");
    }
}
