#include <gtest/gtest.h>

#include "UIFramework/Graphics/ClipperRegistry.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"

namespace GraphicsTests
{
    using ZuvevEngine::Rect;
    using ZuvevEngine::UI::CanvasUpdateRegistry;
    using ZuvevEngine::UI::ClipperRegistry;
    using ZuvevEngine::UI::Clipping;

    class CanvasUpdateRegistryTests : public GraphicsTest
    {
    protected:
        void RunUpdate() { CanvasUpdateRegistry::get_instance()->PerformUpdate(); }
    };

    TEST_F(CanvasUpdateRegistryTests, AnElementQueuedTwice_IsRebuiltOnce_AndTheSecondQueuingAnswersFalse)
    {
        TestElement* element = MakeWith<TestElement>("A");
        EXPECT_TRUE(CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element));
        EXPECT_FALSE(CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element));
        EXPECT_TRUE(CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(element));
        EXPECT_FALSE(CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(element));
        RunUpdate();
        EXPECT_EQ("A:R0, A:R1, A:R2, A:LC, A:R3, A:R4, A:GC", TakeCalls());
        RunUpdate();
        EXPECT_EQ("", TakeCalls()) << "both queues were emptied";
    }

    TEST_F(CanvasUpdateRegistryTests, QueuingFromInsideARebuild_LayoutJoinsTheRunningStage_GraphicIsRefusedDuringTheGraphicPass)
    {
        TestElement* a = MakeWith<TestElement>("A");
        TestElement* b = MakeWith<TestElement>("B");
        a->m_QueueInStage = 1;
        a->m_Other = b;
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(a);
        RunUpdate();
        EXPECT_EQ("A:R0, A:R1, B:R1, A:R2, B:R2, A:LC, B:LC", TakeCalls());

        a->m_QueueInStage = 3;
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(a);
        LogCapture log;
        RunUpdate();
        EXPECT_FALSE(a->m_LastQueueAnswer);
        EXPECT_EQ("A:R3, A:R4, A:GC", TakeCalls()) << "B is not rebuilt this frame";
        EXPECT_TRUE(log.Contains("cannot be queued for a graphic rebuild")) << log.Text();
        RunUpdate();
        EXPECT_EQ("", TakeCalls()) << "nor the next";
    }

    TEST_F(CanvasUpdateRegistryTests, InEveryLayoutStage_TheParentIsRebuiltBeforeItsChild)
    {
        TestElement* parent = MakeWith<TestElement>("Parent", Make("Root"));
        TestElement* child = MakeWith<TestElement>("Child", parent->get_gameObject());
        TestElement* grandChild = MakeWith<TestElement>("GrandChild", child->get_gameObject());
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(grandChild);
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(child);
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(parent);
        RunUpdate();
        EXPECT_EQ("Parent:R0, Child:R0, GrandChild:R0, Parent:R1, Child:R1, GrandChild:R1, Parent:R2, Child:R2, GrandChild:R2, "
                  "Parent:LC, Child:LC, GrandChild:LC",
                  TakeCalls());
    }

    TEST_F(CanvasUpdateRegistryTests, AnElementDestroyedWhileQueued_LeavesAtTheNextUpdateWithItsCompletionCall)
    {
        TestElement* element = MakeWith<TestElement>("A");
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
        ZuvevEngine::Object::DestroyImmediate(element, false);
        RunUpdate();
        EXPECT_EQ("destroyed:LC, destroyed:GC", TakeCalls()) << "the completion calls run on the destroyed script object";
        RunUpdate();
        EXPECT_EQ("", TakeCalls());
    }

    TEST_F(CanvasUpdateRegistryTests, AThrowInStage0_IsLoggedWithTheTransform_AndStages1And2AndTheCompletionStillRun)
    {
        TestElement* element = MakeWith<TestElement>("A");
        element->m_ThrowInStage = 0;
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
        LogCapture log;
        RunUpdate();
        EXPECT_EQ("A:R0, A:R1, A:R2, A:LC", TakeCalls());
        ASSERT_EQ(1U, log.Count("rebuild failed")) << log.Text();
        bool withTransform = false;
        for (const LogCapture::Entry& entry : log.Entries())
            withTransform |= entry.text.find("rebuild failed") != std::string::npos && entry.instanceID == element->get_transform()->GetInstanceID();
        EXPECT_TRUE(withTransform) << "logged with the element's transform as context";
    }

    TEST_F(CanvasUpdateRegistryTests, AnExceptionOutOfLayoutComplete_LeavesTheUpdate_AndTheNextFrameRebuildsNormally)
    {
        TestElement* element = MakeWith<TestElement>("A");
        element->m_ThrowInLayoutComplete = true;
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
        EXPECT_THROW(RunUpdate(), Vu2Rid::ManagedException);
        EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
        EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingGraphics());
        TakeCalls();
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
        RunUpdate();
        EXPECT_EQ("A:R0, A:R1, A:R2, A:LC, A:R3, A:R4, A:GC", TakeCalls());
    }

    TEST_F(CanvasUpdateRegistryTests, Removal_GivesBothCompletionCalls_AndLeavesBothQueues)
    {
        TestElement* element = MakeWith<TestElement>("A");
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(element);
        EXPECT_EQ("A:LC, A:GC", TakeCalls()) << "the completion calls come whether or not it was queued";
        RunUpdate();
        EXPECT_EQ("", TakeCalls());
    }

    TEST_F(CanvasUpdateRegistryTests, TheClippersAreAskedBetweenTheLayoutAndTheGraphicPass)
    {
        TestElement* element = MakeWith<TestElement>("A");
        TestClipper* clipper = MakeWith<TestClipper>("Clipper");
        ClipperRegistry::Register(clipper);
        ClipperRegistry::Register(clipper);
        ClipperRegistry::Register(nullptr);
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
        RunUpdate();
        ClipperRegistry::Unregister(clipper);
        EXPECT_EQ("A:R0, A:R1, A:R2, A:LC, Clipper:Clip, A:R3, A:R4, A:GC", TakeCalls());
    }

    TEST(ClippingTests, RectIntersect_AndTheCompoundRect)
    {
        struct Case
        {
            Rect a, b, expected;
            bool valid;
        };
        const Case cases[] = {
            {Rect(0, 0, 100, 100), Rect(50, 50, 100, 100), Rect(50, 50, 50, 50), true},
            {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect(0, 0, 0, 0), false},
            {Rect(0, 0, 10, 10), Rect(20, 20, 10, 10), Rect(0, 0, 0, 0), false},
        };
        for (const Case& c : cases)
        {
            Rect r = Clipping::RectIntersect(c.a, c.b);
            bool valid = r.width > 0.0F && r.height > 0.0F;
            EXPECT_EQ(c.valid, valid);
            if (c.valid)
                EXPECT_TRUE(r == c.expected) << r.x << " " << r.y << " " << r.width << " " << r.height;
            else
                EXPECT_EQ(0.0F, r.width * r.height);
        }
        EXPECT_TRUE(Clipping::RectIntersect(Rect(0, 0, 10, 10), Rect(10, 0, 10, 10)) == Rect(10, 0, 0, 10)) << "touching: a zero width at the edge";
    }
}
