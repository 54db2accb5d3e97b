// A bomb hit on the built game data, in process (GameSceneForTests.h) with
// the play-through's screen and seed: the open screen tapped, then, once the
// run plays, the road's nearest bomb hit as the car's touch hits it. Over
// every frame of the explosion's life its sparks, which collide with the 2D
// world, stay on the road: none ends a frame more than its collision radius
// below the top of the road's boxes at its x. Each spark that dies starts a
// puff: the clone's "Puff" system receives particles as the sparks die.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/GameSceneTestSupport.h"
#include "Game/Car/Car.h"
#include "Game/Car/CarEffects.h"
#include "Game/GameLogic.h"
#include "Game/Road/LevelObjects.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Physics2D/BoxCollider2D.h"

namespace
{
    // A box of the road as the 2D world holds it: world x range and top.
    struct RoadBox
    {
        float left, right, top;
    };

    // The road: the static solid boxes of the scene (the sections' grounds
    // and pits), not triggers, on no body.
    std::vector<RoadBox> RoadBoxes()
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindObjectsOfType(BoxCollider2D::GetClassIDStatic(), found);
        std::vector<RoadBox> boxes;
        for (Object* object : found)
        {
            const BoxCollider2D& box = *static_cast<BoxCollider2D*>(object);
            if (!box.IsActive() || !box.GetEnabled() || box.GetIsTrigger() ||
                box.GetAttachedRigidbody(true) != nullptr)
                continue;
            const Transform& transform = box.GetGameObject().GetComponentTransform();
            RoadBox road = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
            for (const float sx : {-0.5F, 0.5F})
                for (const float sy : {-0.5F, 0.5F})
                {
                    const Vector2f local = box.GetOffset() + Vector2f(box.GetSize().x * sx, box.GetSize().y * sy);
                    const Vector3f corner = transform.TransformPoint(Vector3f(local.x, local.y, 0.0F));
                    road.left = std::min(road.left, corner.x);
                    road.right = std::max(road.right, corner.x);
                    road.top = std::max(road.top, corner.y);
                }
            boxes.push_back(road);
        }
        return boxes;
    }

    // The road's top at x, or false where no box of it lies.
    bool RoadTopAt(const std::vector<RoadBox>& boxes, float x, float& top)
    {
        bool found = false;
        for (const RoadBox& box : boxes)
            if (x >= box.left && x <= box.right && (!found || box.top > top))
            {
                top = box.top;
                found = true;
            }
        return found;
    }

    template<class Native, class Wrapper>
    Native& NativeOf(Wrapper* wrapper)
    {
        return *static_cast<Native*>(::Object::IDToPointer(wrapper->GetInstanceID()));
    }

    int GameState()
    {
        ZuvevEngine::ObjectRef<Game::GameLogic> logic = Game::GameLogic::instance;
        return logic ? logic->gameState : -1;
    }

    class GameSceneExplosionTest : public GameSceneTest
    {
    protected:
        static void SetUpTestSuite()
        {
            StartScene("");
            // The play-through's tap on the open screen once the menu's fade is over.
            if (s_Scene != nullptr)
            {
                s_Scene->Touches().Add(40, 0, display::TouchScript::kDown, 160.0F, 300.0F);
                s_Scene->Touches().Add(42, 0, display::TouchScript::kUp, 160.0F, 300.0F);
            }
        }
    };

    TEST_F(GameSceneExplosionTest, ABombHit_TheSparksStayOnTheRoadAllTheirLife_AndThePuffStartsAsTheyDie)
    {
        GameScene& scene = *s_Scene;
        while (GameState() != Game::kGameStatePlaying && scene.Ticks() < 120)
            scene.Tick();
        ASSERT_EQ(Game::kGameStatePlaying, GameState()) << "the tap started no run";
        scene.Tick();

        // The road's bomb nearest the car, hit as the car hits it.
        const float carX = Game::Car::instance->get_transform()->get_position().x;
        Vu2Rid::ArrayOf<Game::Bomb*> bombs = ZuvevEngine::Object::FindObjectsOfType<Game::Bomb>();
        Game::Bomb* bomb = nullptr;
        for (uintptr_t i = 0; bombs && i < bombs.Length(); ++i)
            if (bomb == nullptr || std::fabs(bombs[i]->tr->get_position().x - carX) < std::fabs(bomb->tr->get_position().x - carX))
                bomb = bombs[i];
        ASSERT_NE(nullptr, bomb) << "the road streams a section with a bomb";
        const std::vector<RoadBox> road = RoadBoxes();
        float top = 0.0F;
        ASSERT_TRUE(RoadTopAt(road, bomb->tr->get_position().x, top)) << "the bomb stands on the road";
        bomb->Hit();
        ASSERT_TRUE(Game::FXExplosion::instance->currentExplosion);
        Zuvev::GameObject& clone = NativeOf<Zuvev::GameObject>(Game::FXExplosion::instance->currentExplosion.Get());
        ParticleSystem* sparks = clone.QueryComponentExactType<ParticleSystem>();
        ASSERT_NE(nullptr, sparks);
        ParticleSystem* puff = nullptr;
        const Transform& cloneTransform = clone.GetComponentTransform();
        for (int i = 0; i < cloneTransform.GetChildrenCount(); ++i)
            if (std::string(cloneTransform.GetChild(i).GetGameObject().GetName()) == "Puff")
                puff = cloneTransform.GetChild(i).GetGameObject().QueryComponentExactType<ParticleSystem>();
        ASSERT_NE(nullptr, puff) << "the clone's puff";
        const float radiusScale = sparks->GetCollisionModule().radiusScale;

        size_t burst = 0, alive = 0, died = 0, puffed = 0, onTheRoad = 0;
        int frames = 0;
        for (; frames < 3000 && (frames == 0 || alive > 0); ++frames)
        {
            scene.Tick();
            ASSERT_EQ(&clone, &NativeOf<Zuvev::GameObject>(Game::FXExplosion::instance->currentExplosion.Get())) << "frame " << frames;
            const ParticleSystemParticles& ps = sparks->GetParticles();
            const size_t count = sparks->GetParticleCount();
            if (frames == 0)
                burst = count;
            else
            {
                ASSERT_LE(count, alive) << "frame " << frames << ": no spark after the burst";
                const size_t dying = alive - count;
                died += dying;
                // The sub-emitter's commands play in the frame of the deaths:
                // each death's burst of 2 or 3 (none of the puffs old enough
                // to die when the first sparks do).
                if (dying > 0 && puffed == 0)
                {
                    EXPECT_GE(puff->GetParticleCount(), 2 * dying) << "frame " << frames << ": " << dying << " sparks died";
                }
                puffed = std::max(puffed, puff->GetParticleCount());
            }
            alive = count;
            const Matrix4x4f toWorld = sparks->GetReadOnlyState().moveWithTransform ? cloneTransform.GetLocalToWorldMatrix() : Matrix4x4f::identity;
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f at = toWorld.MultiplyPoint3(ps.position[i]);
                if (!RoadTopAt(road, at.x, top))
                    continue;
                ++onTheRoad;
                const float radius = ps.size[i] * 0.5F * radiusScale;
                EXPECT_GE(at.y, top - radius) << "frame " << frames << ", spark " << i << " at (" << at.x << ", " << at.y << ")";
            }
        }
        EXPECT_GE(burst, 30u) << "the template's burst of 30 to 40";
        EXPECT_LE(burst, 40u);
        EXPECT_EQ(0u, alive) << "the sparks died within " << frames << " frames";
        EXPECT_EQ(burst, died);
        EXPECT_GE(puffed, 2u) << "the puff received particles";
        EXPECT_GT(onTheRoad, burst * 10) << "the sparks spent frames over the road";
    }
}
