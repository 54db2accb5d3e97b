#include "Runtime/Graphics/Transform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UITestSupport.h"

namespace
{
    typedef UITest::CanvasTest RectTransformUtilityTest;
}

TEST_F(RectTransformUtilityTest, PointsSnapToTheCanvasPixels_AtItsScale_AndNotOnAWorldCanvas)
{
    UI::Canvas& canvas = MakeCanvas();
    canvas.SetScaleFactor(2.0F);
    canvas.UpdateCanvasRectTransform(true);
    Zuvev::GameObject& element = MakeRect("Element", &canvas.GetComponentTransform(), 0, 0, 10, 10);
    // The element's origin on the canvas rect's lower-left corner, so that canvas x is element x.
    static_cast<UI::RectTransform&>(element.GetComponentTransform()).SetAnchoredPosition(Vector2f(0.0F, 0.0F));
    const Rectf canvasRect = canvas.GetRectTransform()->GetRect();
    element.GetComponentTransform().SetLocalPosition(Vector3f(canvasRect.x, canvasRect.y, 0.0F));
    const Vector2f snapped = UI::PixelAdjustPoint(Vector2f(10.3F, 0.0F), &element.GetComponentTransform(), &canvas);
    EXPECT_FLOAT_EQ(10.5F, snapped.x);

    canvas.m_RenderMode = UI::kWorldSpace;
    EXPECT_FLOAT_EQ(10.3F, UI::PixelAdjustPoint(Vector2f(10.3F, 0.0F), &element.GetComponentTransform(), &canvas).x);
    EXPECT_FLOAT_EQ(10.3F, UI::PixelAdjustPoint(Vector2f(10.3F, 0.0F), &element.GetComponentTransform(), nullptr).x);
}

TEST_F(RectTransformUtilityTest, TheBorderCountsAsInside)
{
    const Vector2f corners[4] = {Vector2f(0, 0), Vector2f(0, 10), Vector2f(10, 10), Vector2f(10, 0)};
    struct Case
    {
        Vector2f point;
        float distance;
    };
    for (const Case& c : {Case{Vector2f(5, 5), 0.0F}, Case{Vector2f(0, 5), 0.0F}, Case{Vector2f(10, 10), 0.0F}, Case{Vector2f(13, 14), 5.0F},
                          Case{Vector2f(-2, 5), 2.0F}})
        EXPECT_FLOAT_EQ(c.distance, UI::DistanceToRectangle(corners, c.point)) << c.point.x << "," << c.point.y;
    Zuvev::GameObject& rect = MakeRect("Rect", nullptr, 0, 0, 10, 10);
    UI::RectTransform* transform = static_cast<UI::RectTransform*>(&rect.GetComponentTransform());
    EXPECT_TRUE(UI::PointInRectangle(transform, Vector2f(10.0F, 5.0F), nullptr));
    EXPECT_FALSE(UI::PointInRectangle(transform, Vector2f(10.5F, 5.0F), nullptr));
    EXPECT_FALSE(UI::PointInRectangle(nullptr, Vector2f(1.0F, 1.0F), nullptr));
}
