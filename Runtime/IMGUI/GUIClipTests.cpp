#include "Runtime/IMGUI/GUIClip.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    InputEvent MouseEvent(int type, Vector2f position, Vector2f delta = Vector2f(0, 0))
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = position;
        event.delta = delta;
        return event;
    }

    Vector2f Mapped(const Matrix4x4f& m, float x, float y)
    {
        return Vector2f(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3), m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3));
    }
}

TEST(GUIClip, PushedClips_MapTheMouseIntoLocalCoordinates_AndTellWhetherItIsInside)
{
    struct Case
    {
        const char* name;
        std::vector<Rectf> pushes;  // below the root, in order
        Vector2f mouse;
        Vector2f local;
        bool inside;
        float physicalX;
    };
    const Case cases[] = {
        { "a group inside the root", { Rectf(10, 10, 100, 50) }, Vector2f(15, 20), Vector2f(5, 10), true, 10 },
        { "the same group, the mouse right of it", { Rectf(10, 10, 100, 50) }, Vector2f(200, 20), Vector2f(190, 10), false, 10 },
        { "a child starting 30 left of its parent keeps its local coordinates", { Rectf(10, 10, 100, 50), Rectf(-30, 0, 50, 20) },
          Vector2f(15, 20), Vector2f(35, 10), true, 10 },
        { "a child entirely outside its parent has no inside", { Rectf(10, 10, 100, 50), Rectf(200, 0, 50, 20) }, Vector2f(215, 15),
          Vector2f(5, 5), false, 210 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GUIClipState clips;
        InputEvent event = MouseEvent(IMGUI::kMouseDown, test.mouse);
        clips.BeginOnGUI(event);
        for (const Rectf& rect : test.pushes)
            clips.Push(event, rect, Vector2f(0, 0), Vector2f(0, 0), false);
        EXPECT_FLOAT_EQ(test.local.x, event.mousePosition.x);
        EXPECT_FLOAT_EQ(test.local.y, event.mousePosition.y);
        EXPECT_EQ(test.inside, clips.IsMouseInsideClip());
        EXPECT_FLOAT_EQ(test.physicalX, clips.GetTop()->m_PhysicalRect.x);
    }
}

TEST(GUIClip, ScrollWheelKeepsItsDelta_OtherEventsGetALocalOne)
{
    for (int type : { IMGUI::kScrollWheel, IMGUI::kMouseDrag })
    {
        GUIClipState clips;
        InputEvent event = MouseEvent(type, Vector2f(50, 50), Vector2f(0, 3));
        clips.BeginOnGUI(event);
        clips.Push(event, Rectf(10, 10, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        clips.SetMatrix(event, Matrix4x4f().SetScale(Vector3f(2, 2, 1)));
        EXPECT_FLOAT_EQ(type == IMGUI::kScrollWheel ? 3.0f : 1.5f, event.delta.y) << type;
    }
}

TEST(GUIClip, UnbalancedStacks_AreReportedAtTheEndOfOnGUI_ExceptForIgnoredAndUsedEvents)
{
    struct Case
    {
        int type;
        int pushes;
        int pops;
        const char* message;  // null: nothing logged
    };
    const Case cases[] = {
        { IMGUI::kRepaint, 3, 2, "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)" },
        { IMGUI::kUsed, 3, 2, nullptr },
        { IMGUI::kIgnore, 3, 2, nullptr },
        { IMGUI::kMouseDown, 1, 1, nullptr },
    };
    for (const Case& test : cases)
    {
        LogCapture log;
        GUIClipState clips;
        InputEvent event = MouseEvent(IMGUI::kMouseDown, Vector2f(1, 1));
        clips.BeginOnGUI(event);
        for (int i = 0; i < test.pushes; ++i)
            clips.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        for (int i = 0; i < test.pops; ++i)
            clips.Pop(event);
        event.type = test.type;
        clips.EndOnGUI(event);
        EXPECT_EQ(test.message != nullptr ? 1u : 0u, log.Count("GUI Error")) << test.type;
        if (test.message != nullptr)
            EXPECT_TRUE(log.Contains(test.message));
    }

    LogCapture log;
    GUIClipState clips;
    InputEvent event = MouseEvent(IMGUI::kRepaint, Vector2f(1, 1));
    clips.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_TRUE(log.Contains("GUIClip pushing empty stack not allowed."));
    EXPECT_EQ(0, clips.GetCount());
    clips.BeginOnGUI(event);
    clips.Pop(event);
    EXPECT_TRUE(log.Contains("Invalid GUIClip stack popping"));
    EXPECT_EQ(1, clips.GetCount()) << "the root stays";
    clips.EndThroughException();
    clips.EndOnGUI(event);
    EXPECT_TRUE(log.Contains("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"));
}

TEST(GUIClip, ASingularMatrixIsRefused_AndThePreviousOneStays)
{
    LogCapture log;
    GUIClipState clips;
    InputEvent event = MouseEvent(IMGUI::kMouseDown, Vector2f(40, 40));
    clips.BeginOnGUI(event);
    clips.SetMatrix(event, Matrix4x4f().SetScale(Vector3f(2, 2, 1)));
    clips.SetMatrix(event, Matrix4x4f().SetScale(Vector3f(3, 3, 0)));
    EXPECT_TRUE(log.Contains("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 on Z-axis?"));
    EXPECT_FLOAT_EQ(2.0f, clips.GetMatrix().Get(0, 0));
    EXPECT_FLOAT_EQ(20.0f, event.mousePosition.x);
}

TEST(GUIClip, ClipTextureMatrix_MapsTheRectIntoTheOpaqueTexels_AndAnEmptyRectWhollyOntoTheBorder)
{
    const Rectf rect(10, 20, 100, 50);
    const Matrix4x4f inside = CalculateGUIClipTextureMatrix(rect);
    const Vector2f low = Mapped(inside, 10, 20);
    const Vector2f high = Mapped(inside, 110, 70);
    EXPECT_FLOAT_EQ(0.0625f, low.x);
    EXPECT_FLOAT_EQ(0.0625f, low.y);
    EXPECT_FLOAT_EQ(0.9375f, high.x);
    EXPECT_FLOAT_EQ(0.9375f, high.y);
    EXPECT_LT(Mapped(inside, 0, 0).x, 0.0625f);

    for (const Rectf& empty : { Rectf(5, 5, 0, 10), Rectf(5, 5, 10, -1) })
    {
        const Matrix4x4f border = CalculateGUIClipTextureMatrix(empty);
        for (const Vector2f& point : { Vector2f(5, 5), Vector2f(6, 6), Vector2f(-1000, 1000) })
        {
            const Vector2f uv = Mapped(border, point.x, point.y);
            EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
            EXPECT_LT(uv.x, 0.0f);
            EXPECT_LT(uv.y, 0.0f);
        }
    }
}

namespace
{
    class GUIClipDeviceTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneTest::SceneFixture::SetUp();
            m_Screen.SetSize(320, 240);
        }
        void TearDown() override
        {
            builtintex::ForgetBuiltinTexturesForTests();
            CleanupGlobalGUIState();
            SceneTest::SceneFixture::TearDown();
        }

        // Current for the test, able to make render textures.
        RecordingRenderTextureDevice m_Target;
        RecordingGfxDevice& m_Device = m_Target.device;
        ScopedTestScreenManager m_Screen;
    };
}

TEST_F(GUIClipDeviceTest, TheClipTexture_Is16By16Alpha8_OpaqueInsideAZeroBorder)
{
    Texture2D* texture = builtintex::GetGUIClipTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture, builtintex::GetGUIClipTexture()) << "built once";
    EXPECT_EQ(std::string("ZuvevGUIClip"), texture->GetName());
    EXPECT_EQ(16, texture->GetDataWidth());
    EXPECT_EQ(16, texture->GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetDataFormat());
    EXPECT_EQ(kTexFilterNearest, texture->GetSettings().m_FilterMode);
    EXPECT_EQ(kTexWrapClamp, texture->GetSettings().m_WrapMode);
    const uint8_t* texels = texture->GetRawImageData(0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            ASSERT_EQ(border ? 0 : 255, texels[y * 16 + x]) << x << "," << y;
        }
}

TEST_F(GUIClipDeviceTest, ARepaintClip_SetsTheViewportToTheTarget_ThePixelMatrix_AndTheClipTextureMatrix)
{
    InitGUIState(0);
    GUIClipState clips;
    InputEvent event = MouseEvent(IMGUI::kRepaint, Vector2f(0, 0));
    clips.BeginOnGUI(event);
    m_Device.ClearRecord();
    clips.Push(event, Rectf(10, 20, 100, 50), Vector2f(0, 0), Vector2f(0, 0), false);

    EXPECT_EQ(RectT<int>(0, 0, 320, 240), m_Device.GetViewport());
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kSetProjectionMatrix));
    // The group's local (0, 0) lands at its corner: pixel (10, 20) of 320 x 240.
    const Matrix4x4f& projection = m_Device.GetProjectionMatrix();
    const Vector3f corner = projection.MultiplyPoint3(Vector3f(0, 0, 0));
    EXPECT_NEAR(10.0f / 320.0f * 2.0f - 1.0f, corner.x, 1e-5f);
    EXPECT_EQ(Rectf(0, 0, 100, 50), GetGUIClipRect());
    const Matrix4x4f& clipMatrix = m_Device.GetBuiltinParamValues().GetMatrixParam(kShaderMatGUIClipTexture);
    EXPECT_FLOAT_EQ(0.9375f, Mapped(clipMatrix, 100, 50).x);

    // An active render texture is the target instead of the screen.
    RenderTexture* target = CreateObjectFromCode<RenderTexture>();
    target->SetWidth(64);
    target->SetHeight(32);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(RenderTexture::SetActive(target));
    clips.Push(event, Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(RectT<int>(0, 0, 64, 32), m_Device.GetViewport());
    RenderTexture::SetActive(nullptr);
    DestroySingleObject(target);

    event.type = IMGUI::kMouseDown;
    m_Device.ClearRecord();
    clips.Pop(event);
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kSetProjectionMatrix)) << "only repaints touch the device";
    CleanupGUIState(0);
}
