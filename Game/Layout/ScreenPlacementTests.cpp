#include "Game/Layout/ScreenPlacement.h"

#include "Game/Layout/LayoutTestSupport.h"

namespace GameTests
{
    using Game::ScreenPlacementExtension;

    class ScreenPlacementTest : public LayoutTest
    {
    protected:
        // A placed sprite 40 x 60 pixels (half extents 20, 30) at z = 3.
        Game::ScreenPlacement* MakePlaced(int32_t anchor, float offsetX, float offsetY, bool percent = false, bool onlyAtStart = true)
        {
            GameObject* sprite = MakeSprite("Placed", Vector3(20.0F, 30.0F, 1.0F), Vector3(5.0F, 5.0F, 3.0F));
            Game::ScreenPlacement* placement = sprite->AddComponent<Game::ScreenPlacement>();
            placement->anchor = anchor;
            placement->offsetX = offsetX;
            placement->offsetY = offsetY;
            placement->percent = percent;
            placement->onlyAtStart = onlyAtStart;
            sprite->SetActive(true);
            return placement;
        }
    };

    TEST_F(ScreenPlacementTest, DoScreenPlacement_OnAnOddScreen_PutsCentredAnchorsOnTheIntegerHalf_AndOtherAnchorsAtTheOrigin)
    {
        SetScreen(641, 1136);
        MakePixelCamera();
        struct Case
        {
            int32_t anchor;
            Vector3 expected;
        };
        // Offsets (10, 20): inwards from the anchor's edges; W / 2 = 320, H / 2 = 568.
        const Case cases[] = {
            {0, Vector3(10.0F, 1116.0F, 3.0F)},  {1, Vector3(330.0F, 1116.0F, 3.0F)}, {2, Vector3(631.0F, 1116.0F, 3.0F)},
            {3, Vector3(10.0F, 548.0F, 3.0F)},   {4, Vector3(330.0F, 548.0F, 3.0F)},  {5, Vector3(631.0F, 548.0F, 3.0F)},
            {6, Vector3(10.0F, 20.0F, 3.0F)},    {7, Vector3(330.0F, 20.0F, 3.0F)},   {8, Vector3(631.0F, 20.0F, 3.0F)},
            {9, Vector3(0.0F, 0.0F, 0.0F)},      {-1, Vector3(0.0F, 0.0F, 0.0F)},
        };
        ZE::Transform* object = Make("Object")->get_transform();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.anchor);
            object->set_position(Vector3(5.0F, 5.0F, 3.0F));
            ScreenPlacementExtension::DoScreenPlacement(object, c.anchor, m_Camera, 10.0F, 20.0F);
            ExpectVector(c.expected, object->get_position());
        }

        // The free functions: the main camera and no offsets unless given.
        object->set_position(Vector3(5.0F, 5.0F, 3.0F));
        ScreenPlacementExtension::ScreenPlacement(object->get_gameObject(), 8);
        ExpectVector(Vector3(641.0F, 0.0F, 3.0F), object->get_position());
        ScreenPlacementExtension::ScreenPlacement(static_cast<ZE::Component*>(object), 0, 1.0F, 2.0F);
        ExpectVector(Vector3(1.0F, 1134.0F, 3.0F), object->get_position());
        ScreenPlacementExtension::ScreenPlacement(static_cast<ZE::Component*>(object), 4, m_Camera);
        ExpectVector(Vector3(320.0F, 568.0F, 3.0F), object->get_position());
    }

    TEST_F(ScreenPlacementTest, ComputedOffsets_FollowTheAnchorGroups_PuttingTheBoundsEdgeOnTheScreenEdgePlusTheOffset)
    {
        MakePixelCamera();
        struct Case
        {
            int32_t anchor;
            Vector2 offset;
            Vector3 position;
        };
        // 640 x 1136; offsets (10, 20), half sizes (20, 30): centred anchors
        // keep the other axis at 0, so their x (or y) offset is not used.
        const Case cases[] = {
            {0, Vector2(30.0F, 50.0F), Vector3(30.0F, 1086.0F, 3.0F)},  {1, Vector2(0.0F, 50.0F), Vector3(320.0F, 1086.0F, 3.0F)},
            {2, Vector2(30.0F, 50.0F), Vector3(610.0F, 1086.0F, 3.0F)}, {3, Vector2(30.0F, 0.0F), Vector3(30.0F, 568.0F, 3.0F)},
            {4, Vector2(0.0F, 0.0F), Vector3(320.0F, 568.0F, 3.0F)},    {5, Vector2(30.0F, 0.0F), Vector3(610.0F, 568.0F, 3.0F)},
            {6, Vector2(30.0F, 50.0F), Vector3(30.0F, 50.0F, 3.0F)},    {7, Vector2(0.0F, 50.0F), Vector3(320.0F, 50.0F, 3.0F)},
            {8, Vector2(30.0F, 50.0F), Vector3(610.0F, 50.0F, 3.0F)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.anchor);
            Game::ScreenPlacement* placement = MakePlaced(c.anchor, 10.0F, 20.0F);
            Tick();
            EXPECT_NEAR(c.offset.x, placement->computedOffset.x, 1e-3F);
            EXPECT_NEAR(c.offset.y, placement->computedOffset.y, 1e-3F);
            ExpectVector(c.position, placement->get_transform()->get_position());
        }
    }

    TEST_F(ScreenPlacementTest, Percent_UsesWholeHundredthsOfTheScreen_AndAReferenceIsMeasuredInsteadOfTheObject)
    {
        SetScreen(750, 1136);
        MakePixelCamera();
        // 10 % of 750 is 10 x 7, not 75; 5 % of 1136 is 5 x 11.
        Game::ScreenPlacement* placement = MakePlaced(6, 10.0F, 5.0F, true);
        Tick();
        ExpectVector(Vector3(70.0F + 20.0F, 55.0F + 30.0F, 3.0F), placement->get_transform()->get_position());

        // Measured through a reference 100 x 10 (half extents 50, 5).
        GameObject* reference = MakeSprite("Reference", Vector3(50.0F, 5.0F, 1.0F));
        placement->reference = reference->get_transform();
        placement->percent = false;
        placement->placementCalculation();
        ExpectVector(Vector3(10.0F + 50.0F, 5.0F + 5.0F, 3.0F), placement->get_transform()->get_position());
    }

    TEST_F(ScreenPlacementTest, OnlyAtStart_PlacesOnce_OtherwiseAtEveryFixedUpdate)
    {
        MakePixelCamera();
        for (bool onlyAtStart : {true, false})
        {
            SCOPED_TRACE(onlyAtStart);
            Game::ScreenPlacement* placement = MakePlaced(6, 0.0F, 0.0F, false, onlyAtStart);
            Tick();
            ZE::Transform* transform = placement->get_transform();
            ExpectVector(Vector3(20.0F, 30.0F, 3.0F), transform->get_position());
            transform->set_position(Vector3(100.0F, 100.0F, 3.0F));
            Ticks(2);
            ExpectVector(onlyAtStart ? Vector3(100.0F, 100.0F, 3.0F) : Vector3(20.0F, 30.0F, 3.0F), transform->get_position());
        }
    }
}
