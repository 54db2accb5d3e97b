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
// Built without scripts, the scene has every object and engine component
// but none of the game's script components, and the egg is cloned at its
// spawn point at once (what the benchmarks compare the game against).
//
// Objects with scripts are built inactive and activated once their
// references are set, so that every Awake sees a configured scene. The
// fixture (GameTest) prepares the world before its managers' use, builds this
// before the game object wakes, and destroys it after each test.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/AnimationCurve.h"
#include "EngineScriptingAPI/Math/Keyframe.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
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
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioDataFolderForTests.h"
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
            auto* tags = static_cast<TagManager*>(GetManagerPtrFromContext(ManagerContext::kTagManager));
            if (tags == nullptr)
            {
                tags = static_cast<TagManager*>(::Object::Produce(TagManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
                SetManagerPtrInContext(ManagerContext::kTagManager, tags);
            }
            tags->Reset();
            uint32_t tag = TagManager::kFirstUserTag;
            for (const char* name : Game::kTagNames)
                tags->RegisterTag(tag++, name);
        }

        void Build(bool withScripts = true)
        {
            m_WithScripts = withScripts;
            MakeBox("Ground", nullptr, ZE::Vector3(0.0F, -0.5F, 0.0F), ZE::Vector2(2000.0F, 1.0F), Game::GameTags::Ground(), false);
            m_Water = MakeBox("Water", nullptr, ZE::Vector3(kWaterX, 0.0F, 0.0F), ZE::Vector2(10.0F, 10.0F), Game::GameTags::Water(), true);
            m_KillZone = MakeBox("KillZone", nullptr, ZE::Vector3(kKillZoneX, 0.0F, 0.0F), ZE::Vector2(10.0F, 10.0F), Game::GameTags::KillZone(), true);

            BuildCar();
            BuildEggTemplate();
            BuildEffects();
            BuildCameraRig();
            m_Background = BuildStrip<Game::BackgroundCycle, Game::Mountain>("Background", kBackgroundStep, 40.0F);
            m_Foreground = BuildStrip<Game::ForegroundCycle, Game::CycledObject>("Foreground", kForegroundStep, -5.0F);
            for (ZE::GameObject* root : m_Inactive)
                root->SetActive(true);
            m_Inactive.clear();
            for (ZE::Rigidbody2D* body : m_Kinematic)
                body->set_isKinematic(true);
            m_Kinematic.clear();
            if (!withScripts)
            {
                ZE::Object* egg = ZE::Object::Instantiate(m_EggTemplate, m_SpawnPoint->get_position(), ZE::Quaternion::get_identity());
                m_Made.push_back(egg->GetInstanceID());
                m_EggBody = Vu2Rid::Cast<ZE::GameObject>(egg)->GetComponent<ZE::Rigidbody2D>();
                m_EggBody->set_isKinematic(false);
            }
        }

        // The scene's objects, the egg the car made and a shown explosion included.
        void Destroy()
        {
            if (m_Car != nullptr && m_Car->egg)
                m_Made.push_back(m_Car->egg->get_gameObject()->GetInstanceID());
            if (m_Explosion != nullptr && m_Explosion->currentExplosion)
                m_Made.push_back(m_Explosion->currentExplosion->GetInstanceID());
            DestroyMade();
            *this = CarScene();
        }

        template<class N, class Wrapper>
        static N& Native(Wrapper* wrapper)
        {
            return *static_cast<N*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }
        static ::Rigidbody2D& Body(ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> body) { return Native<::Rigidbody2D>(body.Get()); }
        static ::AudioSource& Source(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source) { return Native<::AudioSource>(source.Get()); }
        static ::AudioClip* Clip(ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip) { return &Native<::AudioClip>(clip.Get()); }
        // The plays of the source's clip so far.
        static int PlaysOn(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source) { return ChannelsOf(Source(source).GetAudioClip()); }

        // An audio clip, destroyed with the scene.
        ZuvevEngine::AudioClip* MakeClip()
        {
            ::Object* clip = ::Object::Produce(::AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            m_Made.push_back(clip->GetInstanceID());
            // A tone the kit plays, where a test gives a data folder.
            if (ScopedAudioDataFolder* data = ScopedAudioDataFolder::Current())
                data->LoadTone(*static_cast<::AudioClip*>(clip));
            return reinterpret_cast<ZuvevEngine::AudioClip*>(Scripting::ScriptingWrapperFor(clip));
        }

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
        // Built without scripts: the egg's body and the car's wheels.
        ZE::Rigidbody2D* m_EggBody = nullptr;
        ZE::Rigidbody2D* m_Wheels[2] = {};

    private:
        static ::Zuvev::GameObject& NativeObject(ZuvevEngine::GameObject* gameObject) { return Native<::Zuvev::GameObject>(gameObject); }

        template<class T>
        static T* AddNative(ZuvevEngine::GameObject* gameObject, const char* className)
        {
            std::string error;
            Zuvev::Component* added = AddComponent(NativeObject(gameObject), className, &error);
            Check(added != nullptr, className, error);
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
        // A scene-building error is a broken test program: it stops at once.
        static void Check(bool ok, const char* what, const std::string& error = std::string())
        {
            if (ok)
                return;
            fprintf(stderr, "the car's scene cannot be built: %s %s\n", what, error.c_str());
            abort();
        }
        template<class T>
        T* Part(const char* name, ZE::GameObject* parent)
        {
            T* component = Make(name, parent)->AddComponent<T>();
            Check(component != nullptr, name);
            return component;
        }

        // A root built inactive, activated once the whole scene is configured.
        ZE::GameObject* MakeInactive(const char* name)
        {
            ZE::GameObject* made = Make(name);
            made->SetActive(false);
            m_Inactive.push_back(made);
            return made;
        }
        template<class T>
        T* AddScript(ZE::GameObject* gameObject)
        {
            return m_WithScripts ? gameObject->AddComponent<T>() : nullptr;
        }

        void BuildCar()
        {
            ZE::GameObject* car = MakeInactive("Car");
            car->set_tag(Game::GameTags::Car());
            car->get_transform()->set_position(ZE::Vector3(0.0F, kStartY, 0.0F));
            car->AddComponent<ZE::Rigidbody2D>();
            AddBox(car, ZE::Vector2(3.0F, 0.5F), Vector2f(0.0F, 0.0F), false);
            AddBox(car, ZE::Vector2(0.2F, 0.8F), Vector2f(-0.6F, 0.6F), false);
            AddBox(car, ZE::Vector2(0.2F, 0.8F), Vector2f(0.6F, 0.6F), false);
            m_CenterOfMass = Make("CenterOfMass", car)->get_transform();
            m_CenterOfMass->set_localPosition(ZE::Vector3(0.0F, -0.2F, 0.0F));
            ZE::Transform* coinAnchor = Make("CoinAnchor", car)->get_transform();
            coinAnchor->set_localPosition(ZE::Vector3(0.0F, 2.0F, 0.0F));
            m_SpawnPoint = Make("EggSpawn", car)->get_transform();
            m_SpawnPoint->set_localPosition(ZE::Vector3(0.0F, kSpawnY, 0.0F));
            ZE::GameObject* decal = Make("Decal", car);
            ZE::AudioSource* sources[] = {Part<ZE::AudioSource>("EngineSound", car), Part<ZE::AudioSource>("Sfx", car),
                                          Part<ZE::AudioSource>("JumpSound", car)};
            ZE::ParticleSystem* dust = Part<ZE::ParticleSystem>("Dust", car);
            Game::CarWheel* wheels[2] = {};
            for (int side = 0; side < 2; ++side)
            {
                const float x = side == 0 ? kWheelX : -kWheelX;
                ZE::GameObject* wheel = Make(side == 0 ? "Wheel1" : "Wheel2", car);
                wheel->set_tag(Game::GameTags::Car());
                wheel->get_transform()->set_localPosition(ZE::Vector3(x, -0.5F, 0.0F));
                m_Wheels[side] = wheel->AddComponent<ZE::Rigidbody2D>();
                AddCircle(wheel, 0.4F);
                wheels[side] = AddScript<Game::CarWheel>(wheel);
                if (wheels[side] != nullptr)
                    wheels[side]->emitsLandingDust = side == 0;
                WheelJoint2D* joint = AddNative<WheelJoint2D>(car, "WheelJoint2D");
                joint->m_Anchor = Vector2f(x, -0.5F);
                joint->SetConnectedBody(&Native<::Rigidbody2D>(m_Wheels[side]));
            }
            m_Car = AddScript<Game::Car>(car);
            if (m_Car == nullptr)
                return;
            m_Car->moveDirection = kMoveDirection;
            m_Car->centerOfMassPoint = m_CenterOfMass;
            m_Car->coinFxAnchor = coinAnchor;
            m_Car->eggSpawnPoint = m_SpawnPoint;
            m_Car->carDecal = decal;
            // The engine and the jump play their own clips.
            for (int i : {0, 2})
                sources[i]->set_clip(MakeClip());
            m_Car->carEngineAudioSource = sources[0];
            m_Car->sfxAudioSource = sources[1];
            m_Car->jumpAudioSource = sources[2];
            m_Car->clipWheelHitGround = MakeClip();
            m_Car->clipCollision = MakeClip();
            m_Car->clipWater = MakeClip();
            m_Car->clipExplosion = MakeClip();
            m_Car->dustParticles = dust;
            m_Car->wheel1 = wheels[0];
            m_Car->wheel2 = wheels[1];
        }

        void BuildEggTemplate()
        {
            // Kinematic far from everything, so that it stays where it is.
            m_EggTemplate = MakeInactive("Egg");
            m_EggTemplate->set_tag(Game::GameTags::Egg());
            m_EggTemplate->get_transform()->set_position(ZE::Vector3(-1000.0F, 1000.0F, 0.0F));
            m_Kinematic.push_back(m_EggTemplate->AddComponent<ZE::Rigidbody2D>());
            AddCircle(m_EggTemplate, 0.3F);
            ZE::GameObject* shellNormal = Make("ShellNormal", m_EggTemplate);
            ZE::GameObject* shellSpecial = Make("ShellSpecial", m_EggTemplate);
            if (Game::Egg* egg = AddScript<Game::Egg>(m_EggTemplate))
            {
                egg->shellNormal = shellNormal;
                egg->shellSpecial = shellSpecial;
                m_Car->eggPrefab = m_EggTemplate;
            }
        }

        void BuildEffects()
        {
            ZE::GameObject* burst = MakeInactive("EggExplode");
            ZE::GameObject* normalRoot = Make("PiecesNormal", burst);
            ZE::GameObject* specialRoot = Make("PiecesSpecial", burst);
            Vu2Rid::ArrayOf<ZE::Rigidbody2D*> normal = Pieces(normalRoot), special = Pieces(specialRoot);
            if ((m_Burst = AddScript<Game::EggExplode>(burst)) != nullptr)
            {
                m_Burst->piecesNormalRoot = normalRoot;
                m_Burst->piecesSpecialRoot = specialRoot;
                m_Burst->piecesNormal = normal;
                m_Burst->piecesSpecial = special;
            }

            ZE::GameObject* explosion = MakeInactive("FXExplosion");
            ZE::GameObject* explosionTemplate = Make("Explosion");
            explosionTemplate->get_transform()->set_position(ZE::Vector3(-1000.0F, -1000.0F, 0.0F));
            if ((m_Explosion = AddScript<Game::FXExplosion>(explosion)) != nullptr)
                m_Explosion->explosionPrefab = explosionTemplate;

            ZE::GameObject* landing = MakeInactive("FXCarLanding");
            ZE::ParticleSystem* landingDust = landing->AddComponent<ZE::ParticleSystem>();
            if ((m_Landing = AddScript<Game::FXCarLanding>(landing)) != nullptr)
                m_Landing->particles = landingDust;

            ZE::GameObject* coin = MakeInactive("FXCollectCoin");
            ZE::GameObject* coinRoot = Make("CoinRoot", coin);
            ZE::UI::Text* label = Part<ZE::UI::Text>("CoinLabel", coinRoot);
            if ((m_Coin = AddScript<Game::FXCollectCoin>(coin)) != nullptr)
            {
                m_Coin->root = coinRoot;
                m_Coin->label = label;
            }
        }
        // Four kinematic pieces, as the burst keeps them until it throws them.
        Vu2Rid::ArrayOf<ZE::Rigidbody2D*> Pieces(ZE::GameObject* root)
        {
            auto pieces = Vu2Rid::ArrayOf<ZE::Rigidbody2D*>::New(4);
            for (uintptr_t i = 0; i < pieces.Length(); ++i)
            {
                pieces[i] = Part<ZE::Rigidbody2D>(("Piece" + std::to_string(i + 1)).c_str(), root);
                m_Kinematic.push_back(pieces[i]);
            }
            return pieces;
        }

        void BuildCameraRig()
        {
            ZE::GameObject* rig = MakeInactive("CameraRig");
            ZE::Camera* camera = Part<ZE::Camera>("Camera", rig);
            camera->get_transform()->set_localPosition(ZE::Vector3(0.0F, 0.0F, kNearZ));
            if ((m_Rig = AddScript<Game::GameCamera>(rig)) == nullptr)
                return;
            m_Rig->cam = camera;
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
            ZE::GameObject* strip = MakeInactive(name);
            Cycle* cycle = AddScript<Cycle>(strip);
            for (int i = 0; i < 3; ++i)
            {
                ZE::Transform* piece = Make(("Piece" + std::to_string(i + 1)).c_str(), strip)->get_transform();
                piece->set_position(ZE::Vector3(step * float(i), 10.0F, z));
                if (cycle != nullptr)
                {
                    Element* element = Vu2Rid::New<Element>();
                    element->tr = piece;
                    cycle->elements->Add(element);
                }
            }
            ZE::GameObject* theme0 = Make("Theme0", strip);
            ZE::GameObject* theme1 = Make("Theme1", strip);
            if (cycle != nullptr)
            {
                cycle->themeObjects0 = Vu2Rid::ArrayOf<ZE::GameObject*>::New(1);
                cycle->themeObjects0[0] = theme0;
                cycle->themeObjects1 = Vu2Rid::ArrayOf<ZE::GameObject*>::New(1);
                cycle->themeObjects1[0] = theme1;
            }
            return cycle;
        }

        bool m_WithScripts = true;
        std::vector<ZE::GameObject*> m_Inactive;
        std::vector<ZE::Rigidbody2D*> m_Kinematic;
        ZE::Transform* m_SpawnPoint = nullptr;
    };
}
