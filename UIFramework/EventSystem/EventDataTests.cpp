#include "UIFramework/EventSystem/PointerEventData.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "UIFramework/UIFrameworkTestSupport.h"

namespace UIFrameworkTest
{
    namespace
    {
        using ZuvevEngine::ObjectRef;

        class EventDataTests : public UIFrameworkTest
        {
        protected:
            void SetUp() override
            {
                UIFrameworkTest::SetUp();
                m_System = Add<ES::EventSystem>(MakeGameObject("ES"), "EventSystem");
            }

            static std::string Text(System::String* text) { return scripting_cpp_string_for(reinterpret_cast<ScriptingStringPtr>(text)).c_str(); }

            ES::EventSystem* m_System = nullptr;
        };
    }

    TEST_F(EventDataTests, PointerPress_TheSameObjectAgainLeavesLastPress_AndAnotherMovesTheOldOneThere)
    {
        ZuvevEngine::GameObject* x = Script(MakeGameObject("X"));
        ZuvevEngine::GameObject* y = Script(MakeGameObject("Y"));
        auto* data = Vu2Rid::New<ES::PointerEventData>(m_System);
        data->set_pointerPress(y);
        data->set_pointerPress(x);
        data->set_pointerPress(x);
        EXPECT_EQ(ObjectRef(y), ObjectRef(data->get_lastPress()));
        data->set_pointerPress(nullptr);
        EXPECT_EQ(ObjectRef(x), ObjectRef(data->get_lastPress()));
        EXPECT_EQ(nullptr, ObjectRef(data->get_pointerPress()));
    }

    TEST_F(EventDataTests, ANewPointerData_HasTheDefaults)
    {
        auto* data = Vu2Rid::New<ES::PointerEventData>(m_System);
        EXPECT_EQ(-1, data->get_pointerId());
        EXPECT_TRUE(data->get_useDragThreshold());
        EXPECT_FALSE(data->get_eligibleForClick());
        EXPECT_EQ(ES::InputButton::Left, data->get_button());
        EXPECT_EQ(0, data->enteredObjects->get_Count());
        EXPECT_EQ(1.0F, data->get_pointerCurrentRaycast().worldNormal.y) << "cleared";
        EXPECT_EQ(1.0F, data->get_pointerPressRaycast().worldNormal.y) << "cleared";
        EXPECT_FALSE(data->IsPointerMoving());
        EXPECT_FALSE(data->IsScrolling());
        data->set_delta(ZuvevEngine::Vector2(0.0F, -0.5F));
        data->set_scrollDelta(ZuvevEngine::Vector2(1.0F, 0.0F));
        EXPECT_TRUE(data->IsPointerMoving());
        EXPECT_TRUE(data->IsScrolling());
        EXPECT_EQ(nullptr, ObjectRef(data->get_enterEventCamera())) << "no raycaster";
        EXPECT_EQ(ObjectRef(m_System), ObjectRef(data->m_OwnerSystem));
    }

    TEST_F(EventDataTests, UseAndReset_SetAndClearOnlyTheUsedFlag)
    {
        auto* data = Vu2Rid::New<ES::PointerEventData>(m_System);
        data->set_clickCount(2);
        data->Use();
        EXPECT_TRUE(data->get_used());
        data->Reset();
        EXPECT_FALSE(data->get_used());
        EXPECT_EQ(2, data->get_clickCount());
    }

    TEST_F(EventDataTests, ARaycastResult_IsValidWithALiveRaycasterAndObject_AndClearLeavesTheNormalUp)
    {
        ES::RaycastResult result{};
        EXPECT_FALSE(result.get_isValid());
        EXPECT_EQ("", Text(result.ToString()));
        Zuvev::GameObject& go = MakeGameObject("Hit");
        result.set_gameObject(Script(go));
        EXPECT_FALSE(result.get_isValid()) << "no raycaster";
        result.raycaster = Add<TestRaycaster>(go, "TestRaycaster");
        result.distance = 2.5F;
        EXPECT_TRUE(result.get_isValid());
        EXPECT_NE(std::string::npos, Text(result.ToString()).find("distance: 2.5"));
        result.Clear();
        EXPECT_FALSE(result.get_isValid());
        EXPECT_EQ(0.0F, result.distance);
        EXPECT_EQ(0.0F, result.worldNormal.x);
        EXPECT_EQ(1.0F, result.worldNormal.y);
        EXPECT_EQ(0.0F, result.worldNormal.z);
    }

    TEST_F(EventDataTests, TheEventCameras_AreThoseOfTheRaycastsRaycasters)
    {
        Zuvev::GameObject& go = MakeGameObject("Cam");
        std::string error;
        Zuvev::Component* camera = AddComponent(go, "Camera", &error);
        ASSERT_NE(nullptr, camera) << error;
        auto* scriptCamera = reinterpret_cast<ZuvevEngine::Camera*>(Scripting::ScriptingWrapperFor(camera));
        TestRaycaster* raycaster = Add<TestRaycaster>(go, "TestRaycaster");
        raycaster->m_Camera = scriptCamera;
        auto* data = Vu2Rid::New<ES::PointerEventData>(m_System);
        ES::RaycastResult hit{};
        hit.raycaster = raycaster;
        data->set_pointerPressRaycast(hit);
        EXPECT_EQ(ObjectRef(scriptCamera), ObjectRef(data->get_pressEventCamera()));
        EXPECT_EQ(nullptr, ObjectRef(data->get_enterEventCamera()));
        EXPECT_NE(std::string::npos, Text(data->ToString()).find("Press raycast:"));
    }
}
