#pragma once
// The car's part of the game's test scene, built in code over a fresh 2D
// world: flat ground (2,000 wide, its top at y 0), a water trigger and a
// kill-zone trigger behind the start, the car (a body with a cup of two walls
// around the egg, and two wheels on wheel joints, every collider car-tagged)
// with its sources, clips, dust and decal, the egg template, the shell burst
// with four pieces per design, the explosion with its template, the landing
// dust, the coin display, the camera rig with its camera, and the two
// scenery strips of three pieces with a theme object per theme.
//
// Objects with scripts are built inactive and activated once their
// references are set, so that every Awake sees a configured scene. The
// fixture (GameTest) prepares the world before its managers' use, builds this
// before the game object wakes, and destroys it after each test.

#include <string>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Keyframe.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/SceneryCycle.h"
#include "Game/Car/Car.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameTags.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Scripting/Bindings/AudioBindingsStandIn.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/MadeGameObjects.h"

namespace GameTests
{
    namespace ZE = ZuvevEngine;

    // One fixed step of the 2D world, where the player loop takes it.
    inline void StepPhysics2D()
    {
        if (Physics2DManager* physics = GetPhysicsManager2D())
            physics->FixedUpdate();
    }

    class CarScene : protected UIFrameworkTest::MadeGameObjects
    {
    public:
        static constexpr float kWaterX = -60.0F;
        static constexpr float kKillZoneX = -120.0F;
        // The car's start (the game's start point) and its egg's spawn point above it.
        static constexpr float kStartY = 1.0F;
        static constexpr float kSpawnY = 0.75F;
        static constexpr float kMoveDirection = -720.0F;
        static constexpr float kWheelX = 1.0F;
        // The scenery pieces' spacing along x and the x of the first.
        static constexpr float kBackgroundStep = 100.0F;
        static constexpr float kForegroundStep = 160.0F;
        // The camera rig's offsets and the distance curve's ends.
        static constexpr float kMenuOffsetX = 3.0F, kGameOffsetX = 8.0F;
        static constexpr float kNearZ = -40.0F, kFarZ = -64.0F;

        // The 2D module and a new world, and the game's tags; after the
        // fixture's managers are made, before the scene is built.
        static void Prepare()
        {
            InitializeModule_Physics2D();
            CleanupPhysicsManager2D();
            InitializePhysicsManager2D();
            auto* tags = static_cast<TagManager*>(::Object::Produce(TagManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            tags->Reset();
            SetManagerPtrInContext(ManagerContext::kTagManager, tags);
            uint32_t tag = TagManager::kFirstUserTag;
            for (const char* name : Game::kTagNames)
                tags->RegisterTag(tag++, name);
        }

        void Build()
        {
            MakeBox("Ground", nullptr, ZE::Vector3(0.0F, -0.5F, 0.0F), ZE::Vector2(2000.0F, 1.0F), Game::GameTags::Ground(), false);
            m_Water = MakeBox("Water", nullptr, ZE::Vector3(kWaterX, 0.0F, 0.0F), ZE::Vector2(10.0F, 10.0F), Game::GameTags::Water(), true);
            m_KillZone = MakeBox("KillZone", nullptr, ZE::Vector3(kKillZoneX, 0.0F, 0.0F), ZE::Vector2(10.0F, 10.0F), Game::GameTags::KillZone(), true);

            BuildCar();
            BuildEggTemplate();
            BuildEffects();
            BuildCameraRig();
            m_Background = BuildStrip<Game::BackgroundCycle, Game::Mountain>("Background", kBackgroundStep, 40.0F);
            m_Foreground = BuildStrip<Game::ForegroundCycle, Game::CycledObject>("Foreground", kForegroundStep, -5.0F);
            for (ZE::GameObject* root : {m_Car->get_gameObject(), m_Burst->get_gameObject(), m_Explosion->get_gameObject(), m_Landing->get_gameObject(),
                                     m_Coin->get_gameObject(), m_Rig->get_gameObject(), m_Background->get_gameObject(), m_Foreground->get_gameObject()})
                root->SetActive(true);
        }

        // The scene's objects, the egg the car made and a shown explosion included.
        void Destroy()
        {
            if (m_Car != nullptr && m_Car->egg)
                m_Made.push_back(m_Car->egg->get_gameObject()->GetInstanceID());
            if (m_Explosion != nullptr && m_Explosion->currentExplosion)
                m_Made.push_back(m_Explosion->currentExplosion->GetInstanceID());
            DestroyMade();
        }

        template<class N, class Wrapper>
        static N& Native(Wrapper* wrapper)
        {
            return *static_cast<N*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }
        static ::Rigidbody2D& Body(ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> body) { return Native<::Rigidbody2D>(body.Get()); }
        static ::AudioSource& Source(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source) { return Native<::AudioSource>(source.Get()); }
        static ::AudioClip* Clip(ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip) { return &Native<::AudioClip>(clip.Get()); }

        Game::Car* m_Car = nullptr;
        ZuvevEngine::Transform* m_CenterOfMass = nullptr;
        ZuvevEngine::GameObject* m_EggTemplate = nullptr;
        ZuvevEngine::Collider2D* m_Water = nullptr;
        ZuvevEngine::Collider2D* m_KillZone = nullptr;
        Game::EggExplode* m_Burst = nullptr;
        Game::FXExplosion* m_Explosion = nullptr;
        Game::FXCarLanding* m_Landing = nullptr;
        Game::FXCollectCoin* m_Coin = nullptr;
        Game::GameCamera* m_Rig = nullptr;
        Game::BackgroundCycle* m_Background = nullptr;
        Game::ForegroundCycle* m_Foreground = nullptr;

    private:
        static ::Zuvev::GameObject& NativeObject(ZuvevEngine::GameObject* gameObject) { return Native<::Zuvev::GameObject>(gameObject); }

        template<class T>
        static T* AddNative(ZuvevEngine::GameObject* gameObject, const char* className)
        {
            std::string error;
            Zuvev::Component* added = AddComponent(NativeObject(gameObject), className, &error);
            EXPECT_NE(nullptr, added) << className << ": " << error;
            return static_cast<T*>(added);
        }

        // A box collider on a new object (a static one unless the object gets a body).
        ZuvevEngine::Collider2D* MakeBox(const char* name, ZuvevEngine::GameObject* parent, ZuvevEngine::Vector3 position, ZuvevEngine::Vector2 size,
                                         System::String* tag, bool trigger)
        {
            ZuvevEngine::GameObject* made = Make(name, parent);
            made->get_transform()->set_position(position);
            made->set_tag(tag);
            return AddBox(made, size, Vector2f(0.0F, 0.0F), trigger);
        }
        static ZuvevEngine::Collider2D* AddBox(ZuvevEngine::GameObject* gameObject, ZuvevEngine::Vector2 size, Vector2f offset, bool trigger)
        {
            BoxCollider2D* box = AddNative<BoxCollider2D>(gameObject, "BoxCollider2D");
            box->m_Size = Vector2f(size.x, size.y);
            box->m_Offset = offset;
            box->SetIsTrigger(trigger);
            box->RecreateCollider(false, nullptr);
            return reinterpret_cast<ZuvevEngine::Collider2D*>(Scripting::ScriptingWrapperFor(box));
        }
        static void AddCircle(ZuvevEngine::GameObject* gameObject, float radius)
        {
            CircleCollider2D* circle = AddNative<CircleCollider2D>(gameObject, "CircleCollider2D");
            circle->m_Radius = radius;
            circle->RecreateCollider(false, nullptr);
        }
        template<class T>
        T* Part(const char* name, ZuvevEngine::GameObject* parent)
        {
            return MakeWith<T>(name, parent);
        }
        ZuvevEngine::AudioClip* MakeClip()
        {
            ::Object* clip = ::Object::Produce(::AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            m_Made.push_back(clip->GetInstanceID());
            return reinterpret_cast<ZuvevEngine::AudioClip*>(Scripting::ScriptingWrapperFor(clip));
        }

        void BuildCar()
        {
            ZE::GameObject* car = Make("Car");
            car->SetActive(false);
            car->set_tag(Game::GameTags::Car());
            car->get_transform()->set_position(ZE::Vector3(0.0F, kStartY, 0.0F));
            car->AddComponent<ZE::Rigidbody2D>();
            AddBox(car, ZE::Vector2(3.0F, 0.5F), Vector2f(0.0F, 0.0F), false);
            AddBox(car, ZE::Vector2(0.2F, 0.8F), Vector2f(-0.6F, 0.6F), false);
            AddBox(car, ZE::Vector2(0.2F, 0.8F), Vector2f(0.6F, 0.6F), false);
            m_Car = car->AddComponent<Game::Car>();
            m_Car->moveDirection = kMoveDirection;
            m_CenterOfMass = Make("CenterOfMass", car)->get_transform();
            m_CenterOfMass->set_localPosition(ZE::Vector3(0.0F, -0.2F, 0.0F));
            m_Car->centerOfMassPoint = m_CenterOfMass;
            m_Car->coinFxAnchor = Make("CoinAnchor", car)->get_transform();
            m_Car->coinFxAnchor->set_localPosition(ZE::Vector3(0.0F, 2.0F, 0.0F));
            m_Car->eggSpawnPoint = Make("EggSpawn", car)->get_transform();
            m_Car->eggSpawnPoint->set_localPosition(ZE::Vector3(0.0F, kSpawnY, 0.0F));
            m_Car->carDecal = Make("Decal", car);
            m_Car->carEngineAudioSource = Part<ZE::AudioSource>("EngineSound", car);
            m_Car->sfxAudioSource = Part<ZE::AudioSource>("Sfx", car);
            m_Car->jumpAudioSource = Part<ZE::AudioSource>("JumpSound", car);
            m_Car->clipWheelHitGround = MakeClip();
            m_Car->clipCollision = MakeClip();
            m_Car->clipWater = MakeClip();
            m_Car->clipExplosion = MakeClip();
            m_Car->dustParticles = Part<ZE::ParticleSystem>("Dust", car);
            for (int side = 0; side < 2; ++side)
            {
                const float x = side == 0 ? kWheelX : -kWheelX;
                ZE::GameObject* wheel = Make(side == 0 ? "Wheel1" : "Wheel2", car);
                wheel->set_tag(Game::GameTags::Car());
                wheel->get_transform()->set_localPosition(ZE::Vector3(x, -0.5F, 0.0F));
                wheel->AddComponent<ZE::Rigidbody2D>();
                AddCircle(wheel, 0.4F);
                Game::CarWheel* carWheel = wheel->AddComponent<Game::CarWheel>();
                carWheel->emitsLandingDust = side == 0;
                (side == 0 ? m_Car->wheel1 : m_Car->wheel2) = carWheel;
                WheelJoint2D* joint = AddNative<WheelJoint2D>(car, "WheelJoint2D");
                joint->m_Anchor = Vector2f(x, -0.5F);
                joint->SetConnectedBody(&Native<::Rigidbody2D>(wheel->GetComponent<ZE::Rigidbody2D>()));
            }
        }

        void BuildEggTemplate()
        {
            // Kinematic far from everything, so that it stays where it is.
            m_EggTemplate = Make("Egg");
            m_EggTemplate->SetActive(false);
            m_EggTemplate->set_tag(Game::GameTags::Egg());
            m_EggTemplate->get_transform()->set_position(ZE::Vector3(-1000.0F, 1000.0F, 0.0F));
            m_EggTemplate->AddComponent<ZE::Rigidbody2D>()->set_isKinematic(true);
            AddCircle(m_EggTemplate, 0.3F);
            Game::Egg* egg = m_EggTemplate->AddComponent<Game::Egg>();
            egg->shellNormal = Make("ShellNormal", m_EggTemplate);
            egg->shellSpecial = Make("ShellSpecial", m_EggTemplate);
            m_EggTemplate->SetActive(true);
            m_Car->eggPrefab = m_EggTemplate;
        }

        void BuildEffects()
        {
            ZE::GameObject* burst = Make("EggExplode");
            burst->SetActive(false);
            m_Burst = burst->AddComponent<Game::EggExplode>();
            m_Burst->piecesNormalRoot = Make("PiecesNormal", burst);
            m_Burst->piecesSpecialRoot = Make("PiecesSpecial", burst);
            m_Burst->piecesNormal = Pieces(m_Burst->piecesNormalRoot.Get());
            m_Burst->piecesSpecial = Pieces(m_Burst->piecesSpecialRoot.Get());

            ZE::GameObject* explosion = Make("FXExplosion");
            explosion->SetActive(false);
            m_Explosion = explosion->AddComponent<Game::FXExplosion>();
            ZE::GameObject* explosionTemplate = Make("Explosion");
            explosionTemplate->get_transform()->set_position(ZE::Vector3(-1000.0F, -1000.0F, 0.0F));
            m_Explosion->explosionPrefab = explosionTemplate;

            ZE::GameObject* landing = Make("FXCarLanding");
            landing->SetActive(false);
            m_Landing = landing->AddComponent<Game::FXCarLanding>();
            m_Landing->particles = landing->AddComponent<ZE::ParticleSystem>();

            ZE::GameObject* coin = Make("FXCollectCoin");
            coin->SetActive(false);
            m_Coin = coin->AddComponent<Game::FXCollectCoin>();
            m_Coin->root = Make("CoinRoot", coin);
            m_Coin->label = Part<ZE::UI::Text>("CoinLabel", m_Coin->root.Get());
        }
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> Pieces(ZuvevEngine::GameObject* root)
        {
            auto pieces = Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*>::New(4);
            for (uintptr_t i = 0; i < pieces.Length(); ++i)
                pieces[i] = Part<ZuvevEngine::Rigidbody2D>(("Piece" + std::to_string(i + 1)).c_str(), root);
            return pieces;
        }

        void BuildCameraRig()
        {
            ZE::GameObject* rig = Make("CameraRig");
            rig->SetActive(false);
            m_Rig = rig->AddComponent<Game::GameCamera>();
            m_Rig->cam = Part<ZE::Camera>("Camera", rig);
            auto keys = Vu2Rid::ArrayOf<ZE::Keyframe>::New(2);
            keys[0] = ZE::Keyframe(0.0F, kNearZ);
            keys[1] = ZE::Keyframe(1.0F, kFarZ);
            m_Rig->distanceCurve = Vu2Rid::New<ZE::AnimationCurve>(keys);
            m_Rig->offsetMenu = ZE::Vector3(kMenuOffsetX, 4.0F, 0.0F);
            m_Rig->offsetGame = ZE::Vector3(kGameOffsetX, 5.0F, 0.0F);
        }

        template<class Cycle, class Element>
        Cycle* BuildStrip(const char* name, float step, float z)
        {
            ZE::GameObject* strip = Make(name);
            strip->SetActive(false);
            Cycle* cycle = strip->AddComponent<Cycle>();
            for (int i = 0; i < 3; ++i)
            {
                Element* element = Vu2Rid::New<Element>();
                element->tr = Make(("Piece" + std::to_string(i + 1)).c_str(), strip)->get_transform();
                element->tr->set_position(ZE::Vector3(step * float(i), 10.0F, z));
                cycle->elements->Add(element);
            }
            cycle->themeObjects0 = Vu2Rid::ArrayOf<ZE::GameObject*>::New(1);
            cycle->themeObjects0[0] = Make("Theme0", strip);
            cycle->themeObjects1 = Vu2Rid::ArrayOf<ZE::GameObject*>::New(1);
            cycle->themeObjects1[0] = Make("Theme1", strip);
            return cycle;
        }
    };
}
