#pragma once
// The controls' fixture, over the graphics fixture: an overlay canvas over the
// 640 x 1136-pixel screen (laid out by a first UI frame), an event system for
// the selection, rects placed in screen pixels, pointer data at a screen
// point, and value listeners that record into Calls().

#include <string>

#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"

namespace GraphicsTests
{
    class ControlsTest : public GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            m_Canvas = MakeCanvas()->get_gameObject();
            MakeWith<ZuvevEngine::EventSystems::EventSystem>("EventSystem");
            UIFrame();
            Calls().clear();
        }

        // A rect under parent (the canvas by default) over x .. x + w, y .. y + h
        // of the parent's rect, measured from its lower-left corner.
        ZuvevEngine::RectTransform* MakeRect(const char* name, ZuvevEngine::GameObject* parent = nullptr, float x = 0.0F, float y = 0.0F,
                                             float w = 100.0F, float h = 100.0F)
        {
            ZuvevEngine::RectTransform* rect = Make(name, parent != nullptr ? parent : m_Canvas)->AddComponent<ZuvevEngine::RectTransform>();
            Place(rect, x, y, w, h);
            return rect;
        }
        // Anchors stretched over the parent, no size delta, pivot in the middle.
        static void Stretch(ZuvevEngine::RectTransform* rect)
        {
            rect->set_anchorMin(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZuvevEngine::Vector2(1.0F, 1.0F));
            rect->set_sizeDelta(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchoredPosition(ZuvevEngine::Vector2(0.0F, 0.0F));
        }
        // A left-button pointer at the screen point (overlay: no cameras).
        static ZuvevEngine::EventSystems::PointerEventData* Pointer(float x, float y)
        {
            auto* data = Vu2Rid::New<ZuvevEngine::EventSystems::PointerEventData>(nullptr);
            data->set_button(ZuvevEngine::EventSystems::InputButton::Left);
            data->set_position(ZuvevEngine::Vector2(x, y));
            return data;
        }
        static ZuvevEngine::EventSystems::AxisEventData* Move(ZuvevEngine::EventSystems::MoveDirection direction)
        {
            auto* data = Vu2Rid::New<ZuvevEngine::EventSystems::AxisEventData>(ZuvevEngine::EventSystems::EventSystem::get_current());
            data->set_moveDir(direction);
            return data;
        }
        // A listener on its own object under the canvas, recording as name.
        ValueListener* Listener(const char* name) { return Make(name, m_Canvas)->AddComponent<ValueListener>(); }
        static ZuvevEngine::Events::ZuvevAction<bool>* OnBool(ValueListener* l)
        {
            return Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<bool>, &ValueListener::OnBool>(l);
        }
        static ZuvevEngine::Events::ZuvevAction<float>* OnFloat(ValueListener* l)
        {
            return Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<float>, &ValueListener::OnFloat>(l);
        }
        static ZuvevEngine::Events::ZuvevAction<ZuvevEngine::Vector2>* OnVector2(ValueListener* l)
        {
            return Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<ZuvevEngine::Vector2>, &ValueListener::OnVector2>(l);
        }
        static ZuvevEngine::Events::ZuvevAction<int32_t>* OnInt(ValueListener* l)
        {
            return Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<int32_t>, &ValueListener::OnInt>(l);
        }
        static ZuvevEngine::Events::ZuvevAction<System::String*>* OnString(ValueListener* l)
        {
            return Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<System::String*>, &ValueListener::OnString>(l);
        }

        ZuvevEngine::GameObject* m_Canvas = nullptr;
    };
}
