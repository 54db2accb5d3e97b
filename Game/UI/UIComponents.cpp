#include "Game/UI/UIComponents.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Game/GameLogic.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Utility/ListPool.h"

VU2RID_DESCRIBE(Game::Gradient)
{
    VU2RID_FIELD(GradientType);
    VU2RID_FIELD(Offset);
    VU2RID_FIELD(StartColor);
    VU2RID_FIELD(EndColor);
    VU2RID_CONSTRUCTOR(Ctor);
    c.Virtual<static_cast<void (Self::*)(ZuvevEngine::UI::VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh");
}

VU2RID_DESCRIBE(Game::LocalizeMe)
{
    VU2RID_FIELD(text);
    VU2RID_FIELD(defaultText);
    VU2RID_FIELD(frenchText);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
}

VU2RID_DESCRIBE(Game::ButtonScaleOnClick)
{
    VU2RID_FIELD(normalScale);
    VU2RID_FIELD(pressedScale);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(OnPointerDown);
    VU2RID_METHOD(OnPointerUp);
    c.Implements<ZuvevEngine::EventSystems::IPointerDownHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerUpHandler>();
}

namespace Game
{
    using namespace ZuvevEngine;

    void Gradient::Ctor()
    {
        GradientType = kVertical;
        Offset = 0.0F;
        StartColor = Color32(255, 255, 255, 255);
        EndColor = Color32(0, 0, 0, 255);
        Super::Ctor();
    }

    void Gradient::ModifyMesh(UI::VertexHelper* vh)
    {
        if (!IsActive() || vh == nullptr || vh->get_currentVertCount() == 0)
            return;
        if (GradientType != kVertical && GradientType != kHorizontal)
            return;
        const bool horizontal = GradientType == kHorizontal;
        UI::ListPool<UIVertex>::List* stream = UI::ListPool<UIVertex>::Get();
        vh->GetUIVertexStream(stream);
        const int32_t count = stream->get_Count();
        auto coordinate = [horizontal](const UIVertex& v) { return horizontal ? v.position.x : v.position.y; };
        float low = 0.0F;
        float high = 0.0F;
        if (count > 0)
        {
            low = high = coordinate(stream->get_Item(0));
            for (int32_t i = count - 1; i >= 1; --i)
            {
                const float c = coordinate(stream->get_Item(i));
                if (c > high)
                    high = c;
                else if (c < low)
                    low = c;
            }
        }
        UI::ListPool<UIVertex>::Release(stream);
        const float span = high - low;
        // A flat mesh has no gradient to follow: every vertex sits at t = 0.
        const float scale = span != 0.0F ? 1.0F / span : 0.0F;
        // Only the colour channel changes: positions are read and colours
        // written in place, the other channels stay as they are.
        const int32_t vertices = vh->get_currentVertCount();
        for (int32_t i = 0; i < vertices; ++i)
        {
            const Vector3 position = vh->m_Positions->get_Item(i);
            const float c = horizontal ? position.x : position.y;
            const float t = span != 0.0F ? (c - low) * scale - Offset : -Offset;
            vh->m_Colors->set_Item(i, Color32::Lerp(EndColor, StartColor, t));
        }
    }

    void LocalizeMe::Awake() { text = GetComponent<UI::Text>(); }

    void LocalizeMe::Start()
    {
        const bool french = GameLogic::instance && GameLogic::instance->language == kLanguageFrench;
        System::String* chosen = french ? frenchText : defaultText;
        if (chosen == nullptr || !text)
            return;
        text->set_text(chosen->Replace(Vu2Rid::NewString("<br>"), Vu2Rid::NewString("\n")));
    }

    void ButtonScaleOnClick::Ctor()
    {
        normalScale = Vector3(1.0F, 1.0F, 1.0F);
        pressedScale = Vector3(1.1F, 1.1F, 1.1F);
        Super::Ctor();
    }

    void ButtonScaleOnClick::Start() { get_transform()->set_localScale(normalScale); }

    void ButtonScaleOnClick::ScaleIfInteractable(Vector3 scale)
    {
        ObjectRef<UI::Button> button = GetComponent<UI::Button>();
        if (button && button->IsInteractable())
            get_transform()->set_localScale(scale);
    }

    void ButtonScaleOnClick::OnPointerDown(EventSystems::PointerEventData*) { ScaleIfInteractable(pressedScale); }
    void ButtonScaleOnClick::OnPointerUp(EventSystems::PointerEventData*) { ScaleIfInteractable(normalScale); }
}
