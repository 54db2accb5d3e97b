#include "Game/Layout/ScreenScaler.h"

#include "EngineScriptingAPI/Math/Bounds.h"
#include "Game/Layout/LayoutTestSupport.h"

namespace GameTests
{

    class ScreenScalerTest : public LayoutTest
    {
    };

    TEST_F(ScreenScalerTest, RendererBounds_FollowAMoveOrScaleOfItsTransformOrAParents_WithNoCallerMarkingThem)
    {
        GameObject* parent = Make("Parent");
        GameObject* sprite = MakeSprite("Sprite", Vector3(1.0F, 2.0F, 0.1F), Vector3(), parent);
        sprite->SetActive(true);
        Renderer* renderer = sprite->GetComponent<Renderer>();
        auto expectBounds = [&](Vector3 center, Vector3 extents) {
            const Bounds bounds = renderer->get_bounds();
            ExpectVector(center, bounds.center);
            ExpectVector(extents, bounds.extents);
        };
        expectBounds(Vector3(0.0F, 0.0F, 0.0F), Vector3(1.0F, 2.0F, 0.1F));
        sprite->get_transform()->set_localPosition(Vector3(5.0F, 0.0F, 0.0F));
        expectBounds(Vector3(5.0F, 0.0F, 0.0F), Vector3(1.0F, 2.0F, 0.1F));
        sprite->get_transform()->set_localScale(Vector3(2.0F, 1.0F, 1.0F));
        expectBounds(Vector3(5.0F, 0.0F, 0.0F), Vector3(2.0F, 2.0F, 0.1F));
        parent->get_transform()->set_position(Vector3(0.0F, 10.0F, 0.0F));
        expectBounds(Vector3(5.0F, 10.0F, 0.0F), Vector3(2.0F, 2.0F, 0.1F));
        parent->get_transform()->set_localScale(Vector3(1.0F, 3.0F, 1.0F));
        expectBounds(Vector3(5.0F, 10.0F, 0.0F), Vector3(2.0F, 6.0F, 0.1F));
    }

    TEST_F(ScreenScalerTest, ScreenScaler_GrowsByTenthsToOneStepPastTheTarget_ShrinksByTenthsToAtOrBelowIt_AndEndsOnWhatItCannotMeasure)
    {
        // 640 x 1024: the sprite is 128 pixels high at scale 1 (half extent
        // 64), the target percent x 10.24 pixels. It starts at (2, 1, 1).
        SetScreen(640, 1024);
        MakePixelCamera();
        struct Case
        {
            const char* name;
            float percent;
            Vector3 halfExtents;
            Vector3 scale;
        };
        const Case cases[] = {
            // 542.72: measured 550.4 at y 4.3, then one more step; z becomes 0.
            {"grows", 53.0F, Vector3(16.0F, 64.0F, 1.0F), Vector3(8.8F, 4.4F, 0.0F)},
            // 61.44: measured 61.22 at 0.9^7, then one more tenth off.
            {"shrinks", 6.0F, Vector3(16.0F, 64.0F, 1.0F), Vector3(2.0F * 0.43046721F, 0.43046721F, 1.0F)},
            {"equal", 12.5F, Vector3(16.0F, 64.0F, 1.0F), Vector3(2.0F, 1.0F, 1.0F)},
            // Mended: these looped for ever.
            {"no renderer", 53.0F, Vector3(), Vector3(2.0F, 1.0F, 1.0F)},
            // Height 0 at any scale: the step to 1.1 leaves it at 0 and ends it.
            {"flat", 53.0F, Vector3(16.0F, 0.0F, 1.0F), Vector3(2.2F, 1.1F, 0.0F)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            GameObject* sprite = c.halfExtents.x != 0.0F ? MakeSprite(c.name, c.halfExtents, Vector3(320.0F, 512.0F, 0.0F)) : MakeInactive(c.name);
            sprite->get_transform()->set_localScale(Vector3(2.0F, 1.0F, 1.0F));
            Game::ScreenScaler* scaler = sprite->AddComponent<Game::ScreenScaler>();
            scaler->percentOfScreenHeight = c.percent;
            sprite->SetActive(true);  // Awake scales, only at start by default
            ExpectVector(c.scale, sprite->get_transform()->get_localScale());
        }
    }

    TEST_F(ScreenScalerTest, ScreenScaler_NotOnlyAtStart_ScalesAgainEachFrame)
    {
        SetScreen(640, 1024);
        MakePixelCamera();
        GameObject* sprite = MakeSprite("Sprite", Vector3(16.0F, 64.0F, 1.0F), Vector3(320.0F, 512.0F, 0.0F));
        Game::ScreenScaler* scaler = sprite->AddComponent<Game::ScreenScaler>();
        scaler->onlyAtStart = false;
        scaler->percentOfScreenHeight = 12.5F;
        sprite->SetActive(true);
        Tick();
        ExpectVector(Vector3(1.0F, 1.0F, 1.0F), sprite->get_transform()->get_localScale());
        scaler->percentOfScreenHeight = 6.0F;
        Tick();
        EXPECT_NEAR(0.43046721F, sprite->get_transform()->get_localScale().y, 1e-4F);
    }

    TEST_F(ScreenScalerTest, XScaleModifayer_ScalesToTheTargetWidth_ShrinkOnlyLeavesNarrowerObjects_AndSkipsObjectsWithoutWidth)
    {
        MakePixelCamera();  // 640 wide: 10 % is 64 pixels
        struct Case
        {
            const char* name;
            bool shrinkOnly;
            float halfWidth;
            float scale;
        };
        const Case cases[] = {
            {"shrink only, narrower", true, 16.0F, 1.0F},
            {"shrink only, wider", true, 64.0F, 0.5F},
            {"narrower grows", false, 16.0F, 2.0F},
            // Mended: the ratio to a zero width made the scale infinite.
            {"no renderer", false, 0.0F, 1.0F},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            GameObject* sprite = c.halfWidth != 0.0F ? MakeSprite(c.name, Vector3(c.halfWidth, 8.0F, 1.0F), Vector3(320.0F, 568.0F, 0.0F)) : MakeInactive(c.name);
            Game::XScaleModifayer* modifier = sprite->AddComponent<Game::XScaleModifayer>();
            modifier->shrinkOnly = c.shrinkOnly;
            sprite->SetActive(true);
            ExpectVector(Vector3(c.scale, c.scale, c.scale), sprite->get_transform()->get_localScale());
        }
    }
}
