#pragma once
// The road of the game's tests and benchmarks, built in code: a start section (kind 0,
// 20 long) and three templates (kinds 1, 2 and 3; 30, 40 and 50 long), each
// with a checkpoint, two score gates, two coins, a letter point, an
// active-content object and one kind of obstacle (a bomb, an ice ramp, a
// bumper), under a road manager with three copies per template. The
// templates stay active far from the play area, as scene objects do.
//
// The road reports to the score's and the bonus word's managers of the
// game's scene (ScoreSceneTestSupport.h). Build it after the game fixture's scene
// (BuildScene) and before the first frame, whose menu entry lays the road
// out; Destroy it before the fixture's objects go.

#include <string>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Game/Road/LevelSection.h"
#include "UIFramework/MadeGameObjects.h"
#include "Game/GameTags.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/PointEffector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Misc/DestroyObject.h"

namespace GameTests
{
    class RoadScene : protected UIFrameworkTest::MadeGameObjects
    {
    public:
        static constexpr int kTemplates = 3;
        static constexpr int kStartKind = 0;
        static float Length(int kind) { return 20.0F + 10.0F * float(kind); }

        enum class Obstacle
        {
            None,
            Bomb,
            Ramp,
            Bumper,
        };

        // The templates and the manager, awake (its pool made).
        void Build(int poolCount = 3)
        {
            namespace ZE = ZuvevEngine;
            m_StartTemplate = MakeSection(kStartKind, Obstacle::None);
            for (int kind = 1; kind <= kTemplates; ++kind)
                m_Templates[kind - 1] = MakeSection(kind, Obstacle(kind));
            ZE::GameObject* road = Make("Road");
            road->SetActive(false);
            m_Manager = road->AddComponent<Game::LevelSectionManager>();
            m_Manager->prefabSectionStart = m_StartTemplate;
            m_Manager->prefabSectionsPoolCount = poolCount;
            m_Manager->prefabSections = Vu2Rid::ArrayOf<ZE::GameObject*>::New(kTemplates);
            for (int i = 0; i < kTemplates; ++i)
                m_Manager->prefabSections[uintptr_t(i)] = m_Templates[i];
            road->SetActive(true);
        }

        void Destroy()
        {
            if (m_Manager != nullptr && m_Manager->sectionStart)
                m_Made.push_back(m_Manager->sectionStart->get_gameObject()->GetInstanceID());
            DestroyMade();
        }

        template<class N, class Wrapper>
        static N& Native(Wrapper* wrapper)
        {
            return *static_cast<N*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }

        // One section object with its parts; active unless asked otherwise.
        ZuvevEngine::GameObject* MakeSection(int kind, Obstacle obstacle, bool activate = true)
        {
            namespace ZE = ZuvevEngine;
            const float length = Length(kind);
            ZE::GameObject* root = Make(("Section" + std::to_string(kind)).c_str());
            root->SetActive(false);
            root->get_transform()->set_position(ZE::Vector3(3000.0F + 200.0F * float(kind), 3000.0F, 0.0F));
            Game::LevelSection* section = root->AddComponent<Game::LevelSection>();
            section->sectionID = kind;
            section->sectionStartPoint = Child("StartPoint", root, ZE::Vector3(0.0F, 0.0F, 0.0F))->get_transform();
            section->sectionEndPoint = Child("EndPoint", root, ZE::Vector3(length, 0.0F, 0.0F))->get_transform();
            ZE::GameObject* checkpoint = Child("Checkpoint", root, ZE::Vector3(length / 2.0F, 2.0F, 0.0F));
            AddBox(checkpoint, 1.0F, 4.0F, true);
            section->checkpoint = checkpoint->AddComponent<Game::Checkpoint>();
            section->triggerScores = Vu2Rid::ArrayOf<Game::TriggerScore*>::New(2);
            for (int i = 0; i < 2; ++i)
            {
                ZE::GameObject* gate = Child(("Gate" + std::to_string(i + 1)).c_str(), root, ZE::Vector3(length * (i == 0 ? 0.25F : 0.75F), 2.0F, 0.0F));
                AddBox(gate, 1.0F, 4.0F, true);
                Game::TriggerScore* score = gate->AddComponent<Game::TriggerScore>();
                score->flag = Make("Flag", gate)->get_transform();
                score->label = MakeWith<ZE::UI::Text>("Label", gate);
                section->triggerScores[uintptr_t(i)] = score;
            }
            section->coins = Vu2Rid::ArrayOf<Game::Coin*>::New(2);
            for (int i = 0; i < 2; ++i)
            {
                ZE::GameObject* coinObject = Child(("Coin" + std::to_string(i + 1)).c_str(), root, ZE::Vector3(length * float(i + 1) / 3.0F, 3.0F, 0.0F));
                coinObject->set_tag(Game::GameTags::Coin());
                AddCircle(coinObject, 0.5F, true);
                Game::Coin* coin = coinObject->AddComponent<Game::Coin>();
                coin->visual = Make("Visual", coinObject)->get_transform();
                section->coins[uintptr_t(i)] = coin;
            }
            section->bonusLetterSpawnPoint = Child("LetterPoint", root, ZE::Vector3(length / 2.0F, 4.0F, 0.0F))->get_transform();
            section->activeContent = Make("Content", root);
            AddObstacle(section, obstacle, length);
            if (activate)
                root->SetActive(true);
            return root;
        }

        // A child at a local position.
        ZuvevEngine::GameObject* Child(const char* name, ZuvevEngine::GameObject* parent, ZuvevEngine::Vector3 local)
        {
            ZuvevEngine::GameObject* made = Make(name, parent);
            made->get_transform()->set_localPosition(local);
            return made;
        }
        static ::BoxCollider2D* AddBox(ZuvevEngine::GameObject* gameObject, float width, float height, bool trigger)
        {
            auto* box = AddNative<::BoxCollider2D>(gameObject, "BoxCollider2D");
            box->m_Size = Vector2f(width, height);
            box->SetIsTrigger(trigger);
            box->RecreateCollider(false, nullptr);
            return box;
        }
        static ::CircleCollider2D* AddCircle(ZuvevEngine::GameObject* gameObject, float radius, bool trigger)
        {
            auto* circle = AddNative<::CircleCollider2D>(gameObject, "CircleCollider2D");
            circle->m_Radius = radius;
            circle->SetIsTrigger(trigger);
            circle->RecreateCollider(false, nullptr);
            return circle;
        }
        template<class T>
        static T* AddNative(ZuvevEngine::GameObject* gameObject, const char* className)
        {
            std::string error;
            Zuvev::Component* added = AddComponent(Native<::Zuvev::GameObject>(gameObject), className, &error);
            if (added == nullptr)
            {
                // A scene-building error is a broken test program: it stops at once.
                fprintf(stderr, "the road's scene cannot be built: %s %s\n", className, error.c_str());
                abort();
            }
            return static_cast<T*>(added);
        }
        template<class Wrapper, class N>
        static Wrapper* Script(N* native)
        {
            return reinterpret_cast<Wrapper*>(Scripting::ScriptingWrapperFor(native));
        }

        // A bomb: a body with a circle and a point effector, and its two looks.
        Game::Bomb* MakeBomb(ZuvevEngine::GameObject* parent, ZuvevEngine::Vector3 local)
        {
            ZuvevEngine::GameObject* made = Child("Bomb", parent, local);
            made->AddComponent<ZuvevEngine::Rigidbody2D>();
            AddCircle(made, 0.5F, false);
            AddNative<::PointEffector2D>(made, "PointEffector2D");
            Game::Bomb* bomb = made->AddComponent<Game::Bomb>();
            bomb->visualIntact = Make("Intact", made);
            bomb->visualExploded = Make("Exploded", made);
            return bomb;
        }
        Game::RampIce* MakeRamp(ZuvevEngine::GameObject* parent, ZuvevEngine::Vector3 local)
        {
            ZuvevEngine::GameObject* made = Child("Ramp", parent, local);
            made->AddComponent<ZuvevEngine::Rigidbody2D>();
            AddBox(made, 4.0F, 0.5F, false);
            Game::RampIce* ramp = made->AddComponent<Game::RampIce>();
            ramp->visualIntact = Make("Intact", made);
            ramp->visualBroken = Make("Broken", made);
            return ramp;
        }
        Game::Bumper* MakeBumper(ZuvevEngine::GameObject* parent, ZuvevEngine::Vector3 local)
        {
            ZuvevEngine::GameObject* made = Child("Bumper", parent, local);
            ZuvevEngine::GameObject* platform = Child("Platform", made, ZuvevEngine::Vector3(0.0F, 0.0F, 0.0F));
            platform->AddComponent<ZuvevEngine::Rigidbody2D>()->set_isKinematic(true);
            AddBox(platform, 2.0F, 0.5F, false);
            Game::Bumper* bumper = made->AddComponent<Game::Bumper>();
            bumper->platform = platform->get_transform();
            bumper->constantForce = Script<ZuvevEngine::ConstantForce2D>(AddNative<::ConstantForce2D>(platform, "ConstantForce2D"));
            bumper->bumpForce = ZuvevEngine::Vector2(0.0F, 30.0F);
            return bumper;
        }

        // A component on a new object; the scene cannot go on without it, and
        // the benchmarks that build it run without a test framework.
        template<class T>
        T* MakeWith(const char* name, ZuvevEngine::GameObject* parent = nullptr)
        {
            T* component = Make(name, parent)->AddComponent<T>();
            if (component == nullptr)
            {
                fprintf(stderr, "the road's scene cannot be built: %s\n", name);
                abort();
            }
            return component;
        }

        Game::LevelSectionManager* m_Manager = nullptr;
        ZuvevEngine::GameObject* m_StartTemplate = nullptr;
        ZuvevEngine::GameObject* m_Templates[kTemplates] = {};

    private:

        void AddObstacle(Game::LevelSection* section, Obstacle obstacle, float length)
        {
            ZuvevEngine::GameObject* root = section->get_gameObject();
            const ZuvevEngine::Vector3 middle(length / 2.0F, 1.0F, 0.0F);
            switch (obstacle)
            {
            case Obstacle::None:
                return;
            case Obstacle::Bomb:
                section->levelDynamicObjects = Vu2Rid::ArrayOf<Game::LevelDynamicObject*>::New(1);
                section->levelDynamicObjects[0] = MakeBomb(root, middle);
                return;
            case Obstacle::Ramp:
                section->levelDynamicObjects = Vu2Rid::ArrayOf<Game::LevelDynamicObject*>::New(1);
                section->levelDynamicObjects[0] = MakeRamp(root, middle);
                return;
            case Obstacle::Bumper:
                section->bumpers = Vu2Rid::ArrayOf<Game::Bumper*>::New(1);
                section->bumpers[0] = MakeBumper(root, middle);
                return;
            }
        }
    };
}
