#include "UIFramework/Controls/ScrollRect.h"

#include <cmath>

#include "UIFramework/Controls/ControlsTestSupport.h"

namespace GraphicsTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using Movement = CT::ScrollRect::MovementType;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;

    class ScrollRectTests : public ControlsTest
    {
    protected:
        // A scroll rect whose own rect is the view, over screen pixels from
        // (100, 100), and a content of the given size anchored and pivoted at
        // pivot (so it rests there), its value events recorded as "Scroll".
        CT::ScrollRect* MakeScroll(float viewW, float viewH, float contentW, float contentH, Vector2 pivot, Movement movement = Movement::Elastic)
        {
            RectTransform* view = MakeRect("Scroll", nullptr, 100.0F, 100.0F, viewW, viewH);
            m_Content = MakeRect("Content", view->get_gameObject());
            m_Content->set_anchorMin(pivot);
            m_Content->set_anchorMax(pivot);
            m_Content->set_pivot(pivot);
            m_Content->set_sizeDelta(Vector2(contentW, contentH));
            CT::ScrollRect* scroll = view->get_gameObject()->AddComponent<CT::ScrollRect>();
            scroll->set_content(m_Content);
            scroll->set_movementType(movement);
            scroll->get_onValueChanged()->AddListener(OnVector2(Listener("Scroll")));
            UIFrame();
            Calls().clear();
            return scroll;
        }
        static ES::PointerEventData* Wheel(float x, float y)
        {
            ES::PointerEventData* data = Pointer(300.0F, 300.0F);
            data->set_scrollDelta(Vector2(x, y));
            return data;
        }
        void Frames(int count, double seconds = kFrameSeconds)
        {
            for (int i = 0; i < count; ++i)
                UIFrame(seconds);
        }
        Vector2 At() { return m_Content->get_anchoredPosition(); }

        RectTransform* m_Content = nullptr;
    };

    TEST_F(ScrollRectTests, ASmallContentRubberBandsWhileDragged_AndComesToRestAtItsPivot)
    {
        for (Vector2 pivot : {Vector2(0.5F, 1.0F), Vector2(0.5F, 0.5F)})
        {
            SCOPED_TRACE(pivot.y);
            CT::ScrollRect* scroll = MakeScroll(500.0F, 500.0F, 300.0F, 200.0F, pivot);
            ES::PointerEventData* drag = Pointer(300.0F, 400.0F);
            scroll->OnBeginDrag(drag);
            drag->set_position(Vector2(300.0F, 300.0F));
            scroll->OnDrag(drag);
            EXPECT_NEAR(-(1.0F - 1.0F / (100.0F * 0.55F / 500.0F + 1.0F)) * 500.0F, At().y, 1e-3F) << "pulled 100 past the edge";
            scroll->OnEndDrag(drag);
            Frames(25);
            EXPECT_NEAR(0.0F, At().y, 0.5F) << "at rest after 0.5 s";
            DestroyMade();
            m_Canvas = MakeCanvas()->get_gameObject();
            UIFrame();
        }
    }

    TEST_F(ScrollRectTests, Inertia_LeavesTheDecelerationRatePerSecond_AndStopsBelowOneUnitASecond)
    {
        CT::ScrollRect* scroll = MakeScroll(500.0F, 500.0F, 500.0F, 5000.0F, Vector2(0.0F, 1.0F));
        scroll->set_velocity(Vector2(0.0F, 1000.0F));
        Frames(60, 1.0 / 60.0);
        EXPECT_NEAR(135.0F, scroll->get_velocity().y, 1.0F);
        float moved = At().y;
        EXPECT_GT(moved, 400.0F);
        Frames(200, 1.0 / 60.0);
        EXPECT_EQ(0.0F, scroll->get_velocity().y);
        float rest = At().y;
        Frames(2);
        EXPECT_EQ(rest, At().y);
    }

    TEST_F(ScrollRectTests, WheelByMovementType_ClampedStopsAtTheEdge_UnrestrictedLeavesTheView_HorizontalTakesTheLargerVerticalDelta)
    {
        struct Case
        {
            const char* what;
            Movement movement;
            bool horizontal, vertical;
            Vector2 wheel;
            Vector2 expected;
        };
        const Case cases[] = {
            {"clamped", Movement::Clamped, true, true, Vector2(0.0F, -800.0F), Vector2(0.0F, 500.0F)},
            {"unrestricted", Movement::Unrestricted, true, true, Vector2(0.0F, -800.0F), Vector2(0.0F, 800.0F)},
            {"elastic does not limit the wheel", Movement::Elastic, true, true, Vector2(0.0F, -800.0F), Vector2(0.0F, 800.0F)},
            {"horizontal only", Movement::Elastic, true, false, Vector2(10.0F, 100.0F), Vector2(-100.0F, 0.0F)},
            {"vertical only", Movement::Elastic, false, true, Vector2(-100.0F, 10.0F), Vector2(0.0F, -100.0F)},
        };
        for (const Case& c : cases)
        {
            CT::ScrollRect* scroll = MakeScroll(500.0F, 500.0F, 1000.0F, 1000.0F, Vector2(0.0F, 1.0F), c.movement);
            scroll->set_horizontal(c.horizontal);
            scroll->set_vertical(c.vertical);
            scroll->OnScroll(Wheel(c.wheel.x, c.wheel.y));
            EXPECT_EQ(c.expected, At()) << c.what;
            DestroyMade();
            m_Canvas = MakeCanvas()->get_gameObject();
            UIFrame();
        }

        CT::ScrollRect* coasting = MakeScroll(500.0F, 500.0F, 500.0F, 1000.0F, Vector2(0.0F, 1.0F), Movement::Clamped);
        coasting->set_velocity(Vector2(0.0F, 3000.0F));
        Frames(30);
        EXPECT_EQ(500.0F, At().y) << "a clamped content coasts to the edge and stays";
    }

    TEST_F(ScrollRectTests, VerticalNormalizedPosition_PlacesTheContent_AndIgnoresMovesOfAHundredthOrLess)
    {
        CT::ScrollRect* scroll = MakeScroll(400.0F, 400.0F, 400.0F, 1000.0F, Vector2(0.0F, 1.0F));
        scroll->set_verticalNormalizedPosition(0.5F);
        // The content's bottom 300 below the view's: its top 300 above.
        EXPECT_FLOAT_EQ(300.0F, At().y);
        EXPECT_FLOAT_EQ(0.5F, scroll->get_verticalNormalizedPosition());
        scroll->set_verticalNormalizedPosition(0.5F - 0.009F / 600.0F);
        EXPECT_FLOAT_EQ(300.0F, At().y);
        scroll->set_verticalNormalizedPosition(0.4F);
        EXPECT_FLOAT_EQ(360.0F, At().y);
    }

    TEST_F(ScrollRectTests, TheValueEventFiresOncePerFrameOfMovement_AfterTheScrollbarTookThePosition)
    {
        CT::ScrollRect* scroll = MakeScroll(500.0F, 500.0F, 500.0F, 5000.0F, Vector2(0.0F, 1.0F));
        RectTransform* barRect = MakeRect("Bar", scroll->get_gameObject(), 0.0F, 0.0F, 20.0F, 500.0F);
        CT::Scrollbar* bar = barRect->get_gameObject()->AddComponent<CT::Scrollbar>();
        bar->set_direction(CT::Scrollbar::Direction::BottomToTop);
        bar->get_onValueChanged()->AddListener(OnFloat(barRect->get_gameObject()->AddComponent<ValueListener>()));
        scroll->set_verticalScrollbar(bar);
        UIFrame();
        Calls().clear();
        scroll->set_velocity(Vector2(0.0F, 1000.0F));
        Frames(3);
        ASSERT_EQ(6u, Calls().size()) << TakeCalls();
        for (size_t i = 0; i < 6; i += 2)
        {
            const std::string& barCall = Calls()[i];
            const std::string& scrollCall = Calls()[i + 1];
            ASSERT_EQ(0u, barCall.rfind("Bar:float ", 0)) << barCall;
            ASSERT_EQ(0u, scrollCall.rfind("Scroll:vector ", 0)) << scrollCall;
            EXPECT_EQ(barCall.substr(10), scrollCall.substr(scrollCall.find(',') + 1)) << "the same position";
        }
        Calls().clear();
        scroll->StopMovement();
        Frames(2);
        EXPECT_EQ("", TakeCalls()) << "at rest";
    }

    TEST_F(ScrollRectTests, AViewportAssignedLate_ATouchWhileCoasting_APausedFrame_AndNoContent)
    {
        CT::ScrollRect* scroll = MakeScroll(500.0F, 500.0F, 500.0F, 5000.0F, Vector2(0.0F, 1.0F));
        RectTransform* own = scroll->get_viewRect();
        scroll->set_viewport(MakeRect("Late Viewport", scroll->get_gameObject(), 0.0F, 0.0F, 10.0F, 10.0F));
        EXPECT_EQ(own, scroll->get_viewRect());

        scroll->set_velocity(Vector2(0.0F, 1000.0F));
        Frames(2);
        scroll->OnInitializePotentialDrag(Pointer(300.0F, 300.0F));
        float stopped = At().y;
        Frames(2);
        EXPECT_EQ(stopped, At().y);

        // A frame without unscaled time, dragging and coasting.
        ES::PointerEventData* drag = Pointer(300.0F, 300.0F);
        scroll->OnBeginDrag(drag);
        UIFrame(0.0);
        drag->set_position(Vector2(300.0F, 350.0F));
        scroll->OnDrag(drag);
        UIFrame(0.0);
        EXPECT_TRUE(std::isfinite(scroll->get_velocity().y));
        scroll->OnEndDrag(drag);
        scroll->set_velocity(Vector2(0.0F, 500.0F));
        UIFrame(0.0);
        EXPECT_TRUE(std::isfinite(scroll->get_velocity().y));
        EXPECT_TRUE(std::isfinite(At().y));

        scroll->set_content(nullptr);
        Calls().clear();
        Frames(1);
        EXPECT_EQ("", TakeCalls());
        EXPECT_FALSE(scroll->IsActive());
    }

    // Auto-hide and expand: a viewport and two bars 20 thick (spacing 5),
    // all children of the scroll rect, with a content of the given size.
    TEST_F(ScrollRectTests, AutoHideAndExpand_ShowsABarOnlyWhenNeeded_NarrowsTheViewForIt_AndKeepsTheCornerFree)
    {
        struct Case
        {
            float w, h;
            bool vBar, hBar;
            Vector2 viewDelta;
        };
        const Case cases[] = {
            {300.0F, 300.0F, false, false, Vector2(0.0F, 0.0F)},
            {300.0F, 1000.0F, true, false, Vector2(-25.0F, 0.0F)},
            {1000.0F, 1000.0F, true, true, Vector2(-25.0F, -25.0F)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.h);
            RectTransform* root = MakeRect("Scroll", nullptr, 100.0F, 100.0F, 400.0F, 400.0F);
            RectTransform* viewport = MakeRect("Viewport", root->get_gameObject());
            Stretch(viewport);
            viewport->set_pivot(Vector2(0.0F, 1.0F));
            RectTransform* content = MakeRect("Content", viewport->get_gameObject());
            content->set_anchorMin(Vector2(0.0F, 1.0F));
            content->set_anchorMax(Vector2(0.0F, 1.0F));
            content->set_pivot(Vector2(0.0F, 1.0F));
            content->set_sizeDelta(Vector2(c.w, c.h));
            RectTransform* vRect = MakeRect("Vertical", root->get_gameObject());
            vRect->set_anchorMin(Vector2(1.0F, 0.0F));
            vRect->set_anchorMax(Vector2(1.0F, 1.0F));
            vRect->set_pivot(Vector2(1.0F, 1.0F));
            vRect->set_sizeDelta(Vector2(20.0F, 0.0F));
            RectTransform* hRect = MakeRect("Horizontal", root->get_gameObject());
            hRect->set_anchorMin(Vector2(0.0F, 0.0F));
            hRect->set_anchorMax(Vector2(1.0F, 0.0F));
            hRect->set_sizeDelta(Vector2(0.0F, 20.0F));
            CT::ScrollRect* scroll = root->get_gameObject()->AddComponent<CT::ScrollRect>();
            scroll->set_content(content);
            scroll->set_viewport(viewport);
            scroll->set_verticalScrollbar(vRect->get_gameObject()->AddComponent<CT::Scrollbar>());
            scroll->set_horizontalScrollbar(hRect->get_gameObject()->AddComponent<CT::Scrollbar>());
            scroll->set_verticalScrollbarSpacing(5.0F);
            scroll->set_horizontalScrollbarSpacing(5.0F);
            scroll->set_verticalScrollbarVisibility(CT::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
            scroll->set_horizontalScrollbarVisibility(CT::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
            Frames(3);
            EXPECT_EQ(c.vBar, vRect->get_gameObject()->get_activeSelf());
            EXPECT_EQ(c.hBar, hRect->get_gameObject()->get_activeSelf());
            EXPECT_EQ(c.viewDelta, viewport->get_sizeDelta());
            if (c.vBar && c.hBar)
            {
                EXPECT_EQ(-25.0F, hRect->get_sizeDelta().x) << "the horizontal bar stops short of the vertical one";
                EXPECT_EQ(-25.0F, vRect->get_sizeDelta().y) << "and the vertical one short of the horizontal one";
            }
            DestroyMade();
            m_Canvas = MakeCanvas()->get_gameObject();
            UIFrame();
        }
    }
}
