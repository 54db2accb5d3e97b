#include "UIFramework/EventSystem/InputModuleTestClasses.h"

#include <climits>
#include <string>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/PointerEventData.h"

VU2RID_DESCRIBE(InputModuleTests::RecordingHandler) {}

VU2RID_DESCRIBE(InputModuleTests::PointerHandler)
{
    using namespace ZuvevEngine::EventSystems;
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnPointerExit);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnPointerUp);
    VU2RID_VIRTUAL(OnPointerClick);
    c.Implements<IPointerEnterHandler>();
    c.Implements<IPointerExitHandler>();
    c.Implements<IPointerDownHandler>();
    c.Implements<IPointerUpHandler>();
    c.Implements<IPointerClickHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::HoverHandler)
{
    using namespace ZuvevEngine::EventSystems;
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnPointerExit);
    c.Implements<IPointerEnterHandler>();
    c.Implements<IPointerExitHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::DragHandler)
{
    using namespace ZuvevEngine::EventSystems;
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnEndDrag);
    c.Implements<IInitializePotentialDragHandler>();
    c.Implements<IBeginDragHandler>();
    c.Implements<IDragHandler>();
    c.Implements<IEndDragHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::DropHandler)
{
    VU2RID_VIRTUAL(OnDrop);
    c.Implements<ZuvevEngine::EventSystems::IDropHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::ScrollHandler)
{
    VU2RID_VIRTUAL(OnScroll);
    c.Implements<ZuvevEngine::EventSystems::IScrollHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::SelectionHandler)
{
    using namespace ZuvevEngine::EventSystems;
    VU2RID_VIRTUAL(OnSelect);
    VU2RID_VIRTUAL(OnDeselect);
    VU2RID_VIRTUAL(OnUpdateSelected);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnCancel);
    c.Implements<ISelectHandler>();
    c.Implements<IDeselectHandler>();
    c.Implements<IUpdateSelectedHandler>();
    c.Implements<IMoveHandler>();
    c.Implements<ISubmitHandler>();
    c.Implements<ICancelHandler>();
}

VU2RID_DESCRIBE(InputModuleTests::EarlyOverRecorder) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(InputModuleTests::LateOverRecorder) { VU2RID_METHOD(Update); }
VU2RID_DESCRIBE(InputModuleTests::TapCounter)
{
    VU2RID_FIELD(m_Label);
    VU2RID_FIELD(m_Taps);
    VU2RID_FIELD(m_Choice);
    VU2RID_METHOD(OnTap);
    VU2RID_METHOD(OnChoice);
}

VU2RID_DESCRIBE(InputModuleTests::ScreenRectRaycaster)
{
    VU2RID_FIELD(m_Targets);
    VU2RID_FIELD(m_Rects);
    VU2RID_FIELD(m_Camera);
    VU2RID_FIELD(m_SortOrderPriority);
    VU2RID_FIELD(m_RenderOrderPriority);
    VU2RID_FIELD(m_SortingLayer);
    VU2RID_FIELD(m_SortingOrder);
    VU2RID_FIELD(m_Depth);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Raycast);
    VU2RID_VIRTUAL(get_eventCamera);
    VU2RID_VIRTUAL(get_sortOrderPriority);
    VU2RID_VIRTUAL(get_renderOrderPriority);
}

namespace InputModuleTests
{
    using System::Collections::Generic::List;
    using ZuvevEngine::EventSystems::MoveDirection;
    using ZuvevEngine::EventSystems::RaycastResult;

    std::vector<HeardEvent>& Heard()
    {
        static std::vector<HeardEvent> heard;
        return heard;
    }

    std::string TakeHeard()
    {
        std::string text;
        for (const HeardEvent& heard : Heard())
        {
            if (!text.empty())
                text += ", ";
            text += heard.event + " " + heard.object;
            if (heard.event == "Click")
                text += " " + std::to_string(heard.clickCount);
        }
        Heard().clear();
        return text;
    }

    void RecordingHandler::Hear(const char* event, BaseEventData* data)
    {
        HeardEvent heard;
        heard.event = event;
        heard.object = get_gameObject()->get_name()->ToUTF8();
        if (PointerEventData* pointer = Vu2Rid::As<PointerEventData>(data))
        {
            heard.pointerId = pointer->get_pointerId();
            heard.clickCount = pointer->get_clickCount();
        }
        Heard().push_back(heard);
    }

    void SelectionHandler::OnMove(AxisEventData* data)
    {
        static const char* const kNames[] = {"Move Left", "Move Up", "Move Right", "Move Down", "Move None"};
        Hear(kNames[static_cast<int>(data->get_moveDir())], data);
    }

    void ScreenRectRaycaster::Ctor()
    {
        m_Targets = List<ZuvevEngine::GameObject*>::New();
        m_Rects = List<ZuvevEngine::Vector4>::New();
        m_SortOrderPriority = INT32_MIN;
        m_RenderOrderPriority = INT32_MIN;
    }

    void ScreenRectRaycaster::AddTarget(ZuvevEngine::GameObject* target, float xMin, float yMin, float xMax, float yMax)
    {
        m_Targets->Add(target);
        m_Rects->Add(ZuvevEngine::Vector4(xMin, yMin, xMax, yMax));
    }

    void ScreenRectRaycaster::Raycast(PointerEventData* eventData, List<RaycastResult>* results)
    {
        const ZuvevEngine::Vector2 position = eventData->get_position();
        int32_t hits = 0;
        for (int32_t i = 0; i < m_Targets->get_Count(); ++i)
        {
            const ZuvevEngine::Vector4 rect = m_Rects->get_Item(i);
            if (position.x < rect.x || position.y < rect.y || position.x > rect.z || position.y > rect.w)
                continue;
            RaycastResult result{};
            result.set_gameObject(m_Targets->get_Item(i));
            result.raycaster = this;
            result.distance = static_cast<float>(hits++);
            result.index = static_cast<float>(results->get_Count());
            result.depth = m_Depth;
            result.sortingLayer = m_SortingLayer;
            result.sortingOrder = m_SortingOrder;
            result.screenPosition = position;
            results->Add(result);
        }
    }

    OverReading EarlyOverRecorder::s_Last;
    OverReading LateOverRecorder::s_Last;

    OverReading ReadEventSystem()
    {
        OverReading reading;
        if (ZuvevEngine::EventSystems::EventSystem* system = ZuvevEngine::EventSystems::EventSystem::get_current())
        {
            reading.over = system->IsPointerOverGameObject(0);
            reading.selected = system->get_currentSelectedGameObject();
        }
        return reading;
    }

    void TapCounter::OnTap()
    {
        ++m_Taps;
        if (m_Label)
            m_Label->set_text(Vu2Rid::NewString(("Tapped " + std::to_string(m_Taps)).c_str()));
    }

    void RegisterInputModuleTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("InputModuleTests.dll");
        Vu2Rid::RegisterListOnce<ZuvevEngine::Vector4>();
        Vu2Rid::RegisterClass<RecordingHandler>(image, "InputModuleTests", "RecordingHandler");
        Vu2Rid::RegisterClass<PointerHandler>(image, "InputModuleTests", "PointerHandler");
        Vu2Rid::RegisterClass<HoverHandler>(image, "InputModuleTests", "HoverHandler");
        Vu2Rid::RegisterClass<DragHandler>(image, "InputModuleTests", "DragHandler");
        Vu2Rid::RegisterClass<DropHandler>(image, "InputModuleTests", "DropHandler");
        Vu2Rid::RegisterClass<ScrollHandler>(image, "InputModuleTests", "ScrollHandler");
        Vu2Rid::RegisterClass<SelectionHandler>(image, "InputModuleTests", "SelectionHandler");
        Vu2Rid::RegisterClass<ScreenRectRaycaster>(image, "InputModuleTests", "ScreenRectRaycaster");
        Vu2Rid::RegisterClass<EarlyOverRecorder>(image, "InputModuleTests", "EarlyOverRecorder");
        Vu2Rid::RegisterClass<LateOverRecorder>(image, "InputModuleTests", "LateOverRecorder");
        Vu2Rid::RegisterClass<TapCounter>(image, "InputModuleTests", "TapCounter");
    }
}
