#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;
    typedef void (*RectTransformGetFunction)(RectTransformArgument, Vector2fIcall*);
    typedef void (*RectTransformSetFunction)(RectTransformArgument, const Vector2fIcall*);

    class RectTransformBindings : public TextureSpriteBindingsTest
    {
    protected:
        UI::RectTransform& MakeRectTransform(const char* name)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, "RectTransform", nullptr);
            Keep(&gameObject);
            return *static_cast<UI::RectTransform*>(gameObject.QueryComponentTransform());
        }
        void TearDown() override
        {
            for (int id : m_GameObjects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            TextureSpriteBindingsTest::TearDown();
        }
        void Keep(Zuvev::GameObject* gameObject) { m_GameObjects.push_back(gameObject->GetInstanceID()); }

    private:
        std::vector<int> m_GameObjects;
    };
}

TEST_F(RectTransformBindings, LayoutFields_ReadTheFields_AndSetThroughTheSetters)
{
    struct Field
    {
        const char* name;
        const Vector2f& (UI::RectTransform::*get)() const;
        Vector2f value;
    } fields[] = {
        {"anchorMin", &UI::RectTransform::GetAnchorMin, Vector2f(0.25F, 0.0F)},
        {"anchorMax", &UI::RectTransform::GetAnchorMax, Vector2f(0.75F, 1.0F)},
        {"anchoredPosition", &UI::RectTransform::GetAnchoredPosition, Vector2f(3.0F, -4.0F)},
        {"sizeDelta", &UI::RectTransform::GetSizeDelta, Vector2f(40.0F, 20.0F)},
        {"pivot", &UI::RectTransform::GetPivot, Vector2f(0.0F, 1.0F)},
    };
    UI::RectTransform& rect = MakeRectTransform("Panel");
    ScriptingObjectPtr wrapper = Wrap(rect);
    for (const Field& field : fields)
    {
        const std::string member = field.name;
        auto set = Vu2Rid::InternalCall<RectTransformSetFunction>(("ZuvevEngine.RectTransform::INTERNAL_set_" + member + "(ZuvevEngine.Vector2&)").c_str());
        auto get = Vu2Rid::InternalCall<RectTransformGetFunction>(("ZuvevEngine.RectTransform::INTERNAL_get_" + member + "(ZuvevEngine.Vector2&)").c_str());
        const Vector2fIcall value{field.value.x, field.value.y};
        set(wrapper, &value);
        EXPECT_EQ(field.value, (rect.*field.get)()) << member;
        Vector2fIcall read{};
        get(wrapper, &read);
        EXPECT_EQ(field.value.x, read.x) << member;
        EXPECT_EQ(field.value.y, read.y) << member;
    }
    // The setters mark the layout changed: the rectangle follows the new values.
    auto getRect = Vu2Rid::InternalCall<void (*)(RectTransformArgument, Rectf*)>("ZuvevEngine.RectTransform::INTERNAL_get_rect(ZuvevEngine.Rect&)");
    Rectf read;
    getRect(wrapper, &read);
    EXPECT_EQ(rect.GetRect(), read);
    EXPECT_EQ(40.0F, read.width);
    EXPECT_EQ(0.0F, read.x) << "pivot at the left";
    EXPECT_EQ("NullReferenceException: ", Raised([&] { getRect(nullptr, &read); }));
}

TEST_F(RectTransformBindings, GUILayerHitTest_FindsNoElement_AndNeedsALayer)
{
    auto hitTest = Vu2Rid::InternalCall<ScriptingObjectPtr (*)(ReadOnlyScriptingObjectOfType<GUILayer>, const Vector3f*)>(
        "ZuvevEngine.GUILayer::INTERNAL_CALL_HitTest(ZuvevEngine.GUILayer,ZuvevEngine.Vector3&)");
    Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "GUILayer", nullptr);
    Keep(&gameObject);
    GUILayer* layer = gameObject.QueryComponent<GUILayer>();
    ASSERT_NE(nullptr, layer);
    const Vector3f position(10.0F, 20.0F, 0.0F);
    EXPECT_EQ(nullptr, hitTest(Wrap(*layer), &position));
    EXPECT_EQ("NullReferenceException: ", Raised([&] { hitTest(nullptr, &position); }));
}
