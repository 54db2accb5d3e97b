#include "Game/Car/CarEffects.h"

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Random.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Game/Shop/ShopManager.h"
#include "Game/SoundManager.h"

namespace Game
{
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    ZuvevEngine::ObjectRef<EggExplode> EggExplode::instance;
    ZuvevEngine::ObjectRef<FXExplosion> FXExplosion::instance;
    ZuvevEngine::ObjectRef<FXCarLanding> FXCarLanding::instance;
    ZuvevEngine::ObjectRef<FXCollectCoin> FXCollectCoin::instance;

    namespace
    {
        constexpr int kPieces = 4;
    }

    // -------------------------------------------------------------- EggExplode

    void EggExplode::Awake()
    {
        instance = this;
        tr = get_transform();
        OnGameInit();
    }

    void EggExplode::OnGameInit()
    {
        NoteHook("EggExplode.OnGameInit");
        tr->set_position(Vector3(-3000.0F, 500.0F, 0.0F));
        useSpecialShell = ShopManager::instance->SelectedEgg().design == 1;
        piecesNormalRoot->SetActive(!useSpecialShell);
        piecesSpecialRoot->SetActive(useSpecialShell);
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> pieces = Pieces();
        for (int i = 0; i < kPieces; ++i)
        {
            ZuvevEngine::ObjectRef<ZuvevEngine::Transform> piece = pieces[i]->get_transform();
            piece->set_localPosition(Vector3::get_zero());
            piece->set_localRotation(Quaternion::get_identity());
        }
        for (int i = 0; i < kPieces; ++i)
            ZuvevEngine::ObjectRef(pieces[i])->set_isKinematic(true);
    }

    void EggExplode::OnEggExplode(Vector3 position, Vector2 velocity)
    {
        SoundManager::instance->PlayEggExplosion();
        tr->set_position(position);
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> pieces = Pieces();
        for (int i = 0; i < kPieces; ++i)
            ZuvevEngine::ObjectRef(pieces[i])->set_isKinematic(false);
        Vector2 r = ZuvevEngine::Random::get_insideUnitCircle() * velocity.get_magnitude();
        r.x = ZuvevEngine::Mathf::Abs(r.x);
        static constexpr float kSpeeds[kPieces] = {1.5F, 2.5F, 2.0F, 1.2F};
        static constexpr float kSpins[kPieces] = {50.0F, -80.0F, -60.0F, 120.0F};
        for (int i = 0; i < kPieces; ++i)
        {
            ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> piece = pieces[i];
            piece->set_velocity(r * kSpeeds[i]);
            piece->set_angularVelocity(kSpins[i]);
        }
    }

    // ------------------------------------------------------------- FXExplosion

    void FXExplosion::Awake()
    {
        instance = this;
        tr = get_transform();
    }

    void FXExplosion::OnGameInit()
    {
        NoteHook("FXExplosion.OnGameInit");
        DestroyCurrent();
    }

    void FXExplosion::DestroyCurrent()
    {
        if (currentExplosion)
            ZuvevEngine::Object::Destroy(currentExplosion.Get());
    }

    void FXExplosion::Show(Vector3 position)
    {
        tr->set_position(position);
        DestroyCurrent();
        ZuvevEngine::Object* clone = ZuvevEngine::Object::Instantiate(explosionPrefab.Get(), position, Quaternion::get_identity());
        currentExplosion = Vu2Rid::Cast<ZuvevEngine::GameObject>(clone);
    }

    // ------------------------------------------------------------ FXCarLanding

    void FXCarLanding::Awake()
    {
        instance = this;
        tr = get_transform();
    }

    void FXCarLanding::Show(Vector3 position)
    {
        if (!particles)
            return;
        tr->set_position(position);
        ++counter;
        particles->set_time(0.0F);
        particles->Emit(counter % 3 == 2 ? 22 : 12);
    }

    // ----------------------------------------------------------- FXCollectCoin

    void FXCollectCoin::Awake()
    {
        instance = this;
        tr = get_transform();
        Hide();
    }

    void FXCollectCoin::Show()
    {
        GameCamera::FaceCamera(tr.Get());
        ++coinCount;
        SoundManager::instance->PlayCoin(coinCount);
        label->set_text(System::String::Concat(Vu2Rid::NewString("+"), Vu2Rid::ToString(coinCount)));
        root->SetActive(true);
        System::String* hide = Vu2Rid::NewString("Hide");
        CancelInvoke(hide);
        Invoke(hide, 0.7F);
    }

    void FXCollectCoin::Hide()
    {
        coinCount = 0;
        root->SetActive(false);
    }

    void FXCollectCoin::LateUpdate() { tr->set_position(Car::instance->coinFxAnchor->get_position()); }
}

VU2RID_DESCRIBE(Game::EggExplode)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(useSpecialShell);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_FIELD(piecesNormalRoot);
    VU2RID_FIELD(piecesSpecialRoot);
    VU2RID_FIELD(piecesNormal);
    VU2RID_FIELD(piecesSpecial);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnEggExplode);
}

VU2RID_DESCRIBE(Game::FXExplosion)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(currentExplosion);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_FIELD(explosionPrefab);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(Show);
}

VU2RID_DESCRIBE(Game::FXCarLanding)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(particles);
    VU2RID_PRIVATE_FIELD(counter);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Show);
}

VU2RID_DESCRIBE(Game::FXCollectCoin)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(root);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_FIELD(label);
    VU2RID_PRIVATE_FIELD(coinCount);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
    VU2RID_METHOD(LateUpdate);
}

namespace Game
{
    void RegisterCarEffectClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<EggExplode>(image, nameSpace, "EggExplode");
        Vu2Rid::RegisterClass<FXExplosion>(image, nameSpace, "FXExplosion");
        Vu2Rid::RegisterClass<FXCarLanding>(image, nameSpace, "FXCarLanding");
        Vu2Rid::RegisterClass<FXCollectCoin>(image, nameSpace, "FXCollectCoin");
    }
}
