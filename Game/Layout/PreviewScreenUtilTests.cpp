#include "Game/Layout/PreviewScreenUtil.h"

#include <set>

#include "Game/Layout/LayoutTestSupport.h"
#include "Runtime/SceneManager/SceneManager.h"

namespace GameTests
{
    // Counts the notifications it hears.
    class ResizeCounter : public System::Object
    {
        VU2RID_CLASS(ResizeCounter, System::Object)
    public:
        int32_t heard;
        void OnResized() { ++heard; }
    };
}

VU2RID_DESCRIBE(GameTests::ResizeCounter)
{
    VU2RID_FIELD(heard);
    VU2RID_METHOD(OnResized);
}

namespace GameTests
{
    using Game::PreviewScreenUtil;

    void RegisterPreviewScreenUtilTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("PreviewScreenUtilTests.dll");
        Vu2Rid::RegisterClass<ResizeCounter>(image, "GameTests", "ResizeCounter");
    }

    class PreviewScreenUtilTest : public LayoutTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterPreviewScreenUtilTestImage);
            LayoutTest::SetUp();
        }
        void TearDown() override
        {
            // The instance outlives scene loads, not the test.
            if (m_Instance != nullptr)
                ZE::Object::DestroyImmediate(m_Instance->get_gameObject());
            LayoutTest::TearDown();
        }
        PreviewScreenUtil* Instance()
        {
            m_Instance = PreviewScreenUtil::get_instance();
            return m_Instance;
        }
        PreviewScreenUtil* m_Instance = nullptr;
    };

    TEST_F(PreviewScreenUtilTest, Instance_IsMadeOnDemandOnce_OnAnObjectKeptAcrossSceneLoads)
    {
        PreviewScreenUtil* first = Instance();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(first, PreviewScreenUtil::get_instance());
        GameObject* holder = first->get_gameObject();
        EXPECT_EQ(PreviewScreenUtil::kObjectName, holder->get_name()->ToUTF8());
        std::set<int> kept;
        GetSceneManager().CollectDontDestroyOnLoadObjects(kept);
        EXPECT_EQ(1u, kept.count(holder->GetInstanceID()));
    }

    TEST_F(PreviewScreenUtilTest, ActionScreenResized_IsRaisedOncePerSizeChange_AndStaysSafeWithoutListeners)
    {
        PreviewScreenUtil* util = Instance();
        ResizeCounter* counter = Vu2Rid::New<ResizeCounter>();
        auto* handler = Vu2Rid::NewDelegate<System::Action<>, &ResizeCounter::OnResized>(counter);
        util->add_ActionScreenResized(handler);
        Ticks(2);
        EXPECT_EQ(0, counter->heard);
        SetScreen(641, 1136);
        Ticks(3);
        EXPECT_EQ(1, counter->heard);
        SetScreen(641, 1000);
        Tick();
        EXPECT_EQ(2, counter->heard);
        util->remove_ActionScreenResized(handler);
        SetScreen(640, 1136);
        Tick();
        EXPECT_EQ(2, counter->heard);
    }

    TEST_F(PreviewScreenUtilTest, IsInScreenRect_FlipsTheCameraPointsY)
    {
        const Rect rect(10.0F, 100.0F, 50.0F, 20.0F);  // from the top-left
        struct Case
        {
            Vector2 point;
            bool inside;
        };
        const Case cases[] = {
            {Vector2(20.0F, 1136.0F - 110.0F), true},
            {Vector2(20.0F, 110.0F), false},  // inside only without the flip
            {Vector2(5.0F, 1136.0F - 110.0F), false},
            {Vector2(59.0F, 1136.0F - 119.0F), true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
            EXPECT_EQ(c.inside, PreviewScreenUtil::isInScreenRect(rect, c.point));
        }
    }

    TEST_F(PreviewScreenUtilTest, RendererBounds_TakeTheCornersAtZeroDepth_AndAnObjectWithoutRendererIsEmpty)
    {
        // Perspective, 90 degrees, 10 units before z = 0: 10 world units are
        // half the screen's height there (568 pixels), whatever the box's depth.
        ZE::Camera* camera = MakeWith<ZE::Camera>("Main Camera");
        camera->get_gameObject()->set_tag(Vu2Rid::NewString("MainCamera"));
        NativeOf<::Camera>(camera).SetFov(90.0F);
        camera->get_transform()->set_position(Vector3(0.0F, 0.0F, -10.0F));
        GameObject* sprite = MakeSprite("Sprite", Vector3(5.0F, 5.0F, 1.0F), Vector3(0.0F, 0.0F, 10.0F));
        sprite->SetActive(true);
        const Rect bounds = PreviewScreenUtil::getObjectBounds(sprite);
        EXPECT_NEAR(320.0F - 284.0F, bounds.x, 1e-2F);
        EXPECT_NEAR(568.0F - 284.0F, bounds.y, 1e-2F);
        EXPECT_NEAR(568.0F, bounds.width, 1e-2F);
        EXPECT_NEAR(568.0F, bounds.height, 1e-2F);

        const Rect none = PreviewScreenUtil::getObjectBounds(Make("Bare"));
        EXPECT_EQ(0.0F, none.x);
        EXPECT_EQ(0.0F, none.y);
        EXPECT_EQ(0.0F, none.width);
        EXPECT_EQ(0.0F, none.height);
    }
}
