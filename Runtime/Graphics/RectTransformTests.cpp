#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Texture2D.h"

using namespace SceneTest;
using UI::RectTransform;
using Zuvev::GameObject;

namespace
{
class RectTransformTest : public SceneFixture
{
protected:
    RectTransform& NewRect(const char* name, Transform* parent = nullptr)
    {
        return static_cast<RectTransform&>(NewGameObject(name, parent, RectTransform::GetClassIDStatic()).GetComponentTransform());
    }

    size_t DimensionChanges(const char* name) const
    {
        const std::string expected = std::string(name) + ".MonoBehaviour:OnRectTransformDimensionsChange";
        size_t count = 0;
        for (const std::string& event : Events())
            count += event == expected ? 1 : 0;
        return count;
    }
};

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

TEST_F(RectTransformTest, Rect_FollowsAnchorsPivotAndSizeDelta)
{
    RectTransform& parent = NewRect("Parent");
    ExpectRect(Rectf(-50.0F, -50.0F, 100.0F, 100.0F), parent.GetRect());
    RectTransform& child = NewRect("Child", &parent);
    child.SetLocalPosition(Vector3f(child.GetLocalPosition().x, child.GetLocalPosition().y, 7.0F));
    ExpectRect(Rectf(-50.0F, -50.0F, 100.0F, 100.0F), child.GetRect());
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 7.0F), child.GetLocalPosition());

    parent.SetSizeDelta(Vector2f(200.0F, 100.0F));
    ExpectRect(Rectf(-100.0F, -50.0F, 200.0F, 100.0F), parent.GetRect());
    child.SetAnchorMin(Vector2f(0.0F, 0.0F));
    child.SetAnchorMax(Vector2f(1.0F, 1.0F));
    child.SetSizeDelta(Vector2f(0.0F, 0.0F));
    ExpectRect(Rectf(-100.0F, -50.0F, 200.0F, 100.0F), child.GetRect());
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 7.0F), child.GetLocalPosition());

    // Pivot in the lower-left corner, moved by the anchored position.
    child.SetPivot(Vector2f(0.0F, 0.0F));
    child.SetAnchoredPosition(Vector2f(10.0F, 5.0F));
    EXPECT_EQ(Vector3f(-90.0F, -45.0F, 7.0F), child.GetLocalPosition());
    ExpectRect(Rectf(0.0F, 0.0F, 200.0F, 100.0F), child.GetRect());
}

TEST_F(RectTransformTest, Setters_IgnoreChangesWithinTheTolerance)
{
    RectTransform& rect = NewRect("Rect");
    struct Case { float from; float to; bool changes; };
    const Case cases[] = { { 10.0F, 10.0000005F, false }, { 0.0F, 0.00005F, false }, { 0.0F, 0.0001F, true } };
    for (const Case& c : cases)
    {
        rect.SetAnchoredPosition(Vector2f(c.from, 0.0F));
        rect.SetAnchoredPosition(Vector2f(c.to, 0.0F));
        EXPECT_EQ(c.changes ? c.to : c.from, rect.GetAnchoredPosition().x) << c.from << " -> " << c.to;
        EXPECT_NEAR(c.changes ? c.to : c.from, rect.GetLocalPosition().x, 1e-5F);
    }
    EXPECT_TRUE(RectTransform::CompareIgnoreLeastSignificantBits(Vector2f(1e6F, 0.0F), Vector2f(1e6F + 0.5F, 0.0F)));
    EXPECT_FALSE(RectTransform::CompareIgnoreLeastSignificantBits(Vector2f(1e6F, 0.0F), Vector2f(1e6F + 2.0F, 0.0F)));
}

TEST_F(RectTransformTest, SetLocalPosition_MovesTheAnchoredPosition)
{
    RectTransform& parent = NewRect("Parent");
    RectTransform& child = NewRect("Child", &parent);
    RectTransform& grandchild = NewRect("Grandchild", &child);
    child.SetLocalPosition(Vector3f(5.0F, 0.0F, 0.0F));
    EXPECT_EQ(Vector2f(5.0F, 0.0F), child.GetAnchoredPosition());
    EXPECT_EQ(Vector3f(5.0F, 0.0F, 0.0F), child.GetLocalPosition());
    // Moved only by its parent: unchanged.
    EXPECT_EQ(Vector2f(0.0F, 0.0F), grandchild.GetAnchoredPosition());
}

TEST_F(RectTransformTest, SetParent_KeepsTheWorldPositionAndTheSize)
{
    RectTransform& a = NewRect("A");
    RectTransform& b = NewRect("B");
    b.SetLocalPosition(Vector3f(30.0F, -20.0F, 0.0F));
    b.SetSizeDelta(Vector2f(300.0F, 50.0F));
    b.SetLocalScale(Vector3f(2.0F, 2.0F, 1.0F));
    RectTransform& child = NewRect("Child", &a);
    child.SetAnchorMin(Vector2f(0.0F, 0.0F));
    child.SetAnchorMax(Vector2f(1.0F, 0.5F));
    child.SetSizeDelta(Vector2f(-60.0F, 10.0F));
    child.SetAnchoredPosition(Vector2f(4.0F, 6.0F));
    const Vector3f position = child.GetPosition();
    const Rectf rect = child.GetRect();

    ASSERT_TRUE(child.SetParent(&b, Transform::kKeepWorldPose));
    EXPECT_NEAR(position.x, child.GetPosition().x, 1e-3F);
    EXPECT_NEAR(position.y, child.GetPosition().y, 1e-3F);
    EXPECT_NEAR(rect.width, child.GetRect().width, 1e-3F);
    EXPECT_NEAR(rect.height, child.GetRect().height, 1e-3F);
}

TEST_F(RectTransformTest, DimensionChange_StopsAtChildrenWhoseRectStays)
{
    RectTransform& root = NewRect("Root");
    RectTransform& stretched = NewRect("Stretched", &root);
    RectTransform& fixed = NewRect("Fixed", &root);
    RectTransform& below = NewRect("Below", &fixed);
    stretched.SetAnchorMin(Vector2f(0.0F, 0.0F));
    stretched.SetAnchorMax(Vector2f(1.0F, 1.0F));
    for (RectTransform* t : { &root, &stretched, &fixed, &below })
        Add(t->GetGameObject(), kMonoBehaviour);
    Events().clear();

    root.SetSizeDelta(Vector2f(400.0F, 400.0F));
    EXPECT_EQ(1u, DimensionChanges("Root"));
    EXPECT_EQ(1u, DimensionChanges("Stretched"));
    EXPECT_EQ(0u, DimensionChanges("Fixed"));
    EXPECT_EQ(0u, DimensionChanges("Below"));
    // Children are told before their parent.
    const std::vector<std::string>& events = Events();
    auto at = [&](const char* name) {
        return std::find(events.begin(), events.end(), std::string(name) + ".MonoBehaviour:OnRectTransformDimensionsChange") - events.begin();
    };
    EXPECT_LT(at("Stretched"), at("Root"));
}

TEST_F(RectTransformTest, SmartReset_TakesTheSpriteSizeAndPivot)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(64, 32, kTexFormatRGBA32, 0, 1, -1, 0));
    Sprite& sprite = *CreateObjectFromCode<Sprite>();
    struct Case { const Sprite* sprite; Vector2f pivot; Vector2f sizeDelta; Vector2f expectedPivot; };
    const Case cases[] = {
        { &sprite, Vector2f(0.5F, 0.5F), Vector2f(0.64F, 0.32F), Vector2f(0.5F, 0.5F) },
        { &sprite, Vector2f(0.25F, 1.0F), Vector2f(0.64F, 0.32F), Vector2f(0.25F, 1.0F) },
        { nullptr, Vector2f(), Vector2f(1.0F, 1.0F), Vector2f(0.5F, 0.5F) },
    };
    for (const Case& c : cases)
    {
        sprite.Initialize(&texture, Rectf(0.0F, 0.0F, 64.0F, 32.0F), c.pivot, 100.0F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
        GameObject& go = NewGameObject("Sprite");
        Add<SpriteRenderer>(go, SpriteRenderer::GetClassIDStatic()).SetSprite(c.sprite);
        RectTransform& rect = Add<RectTransform>(go, RectTransform::GetClassIDStatic());
        EXPECT_EQ(&rect, go.QueryComponentTransform());
        EXPECT_NEAR(c.sizeDelta.x, rect.GetSizeDelta().x, 1e-6F);
        EXPECT_NEAR(c.sizeDelta.y, rect.GetSizeDelta().y, 1e-6F);
        EXPECT_NEAR(c.expectedPivot.x, rect.GetPivot().x, 1e-6F);
        EXPECT_NEAR(c.expectedPivot.y, rect.GetPivot().y, 1e-6F);
    }
    // Without a sprite renderer the defaults stay.
    RectTransform& plain = NewRect("Plain");
    EXPECT_EQ(Vector2f(100.0F, 100.0F), plain.GetSizeDelta());
    DestroySingleObject(&sprite);
    DestroySingleObject(&texture);
}

int s_Reapplied = 0;
void CountReapply(RectTransform&)
{
    ++s_Reapplied;
}

TEST_F(RectTransformTest, ReapplyDrivenProperties_OnlyWithTheScriptingManager)
{
    RectTransform::SetReapplyDrivenPropertiesFunction(&CountReapply);
    s_Reapplied = 0;
    RectTransform& rect = NewRect("Rect");
    rect.GetGameObject().SetSelfActive(false);
    EXPECT_EQ(0, s_Reapplied);

    GameObject& manager = NewEmptyGameObject("Manager");
    SetManagerPtrInContext(ManagerContext::kMonoManager, &manager);
    rect.GetGameObject().SetSelfActive(true);    // awake
    rect.GetGameObject().SetSelfActive(false);   // deactivate
    SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
    RectTransform::SetReapplyDrivenPropertiesFunction(nullptr);
    EXPECT_EQ(2, s_Reapplied);
}
} // namespace
