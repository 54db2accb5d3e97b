#include "Game/Layout/UIScreenDependence.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Screen.h"

VU2RID_DESCRIBE(Game::UIScreenDependence)
{
    VU2RID_PRIVATE_FIELD(rectTransform);
    VU2RID_FIELD(lock);
    VU2RID_FIELD(onlyAtStart);
    VU2RID_FIELD(designRect);
    VU2RID_FIELD(InitialScreen).Attribute<ZuvevEngine::HideInInspector>();
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Update);
    VU2RID_VIRTUAL(ApplyTransformation);
    VU2RID_METHOD(get_rect);
}

#define GAME_DESCRIBE_UI_SCREEN_DEPENDENCE                                                   \
    VU2RID_VIRTUAL(ApplyTransformation);                                                     \
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>); \
    c.Attribute<ZuvevEngine::ExecuteInEditMode>()

VU2RID_DESCRIBE(Game::UIHightDependence) { GAME_DESCRIBE_UI_SCREEN_DEPENDENCE; }
VU2RID_DESCRIBE(Game::UIWidthDependence) { GAME_DESCRIBE_UI_SCREEN_DEPENDENCE; }

#undef GAME_DESCRIBE_UI_SCREEN_DEPENDENCE

namespace Game
{
    using namespace ZuvevEngine;

    RectTransform* UIScreenDependence::get_rect()
    {
        if (!rectTransform)
            rectTransform = GetComponent<RectTransform>();
        return rectTransform.Get();
    }

    void UIScreenDependence::Awake()
    {
        if (Application::get_isPlaying())
            ApplyTransformation();
    }

    void UIScreenDependence::Update()
    {
        if (Application::get_isPlaying())
        {
            if (!onlyAtStart)
                ApplyTransformation();
            return;
        }
        ObjectRef<RectTransform> rect = get_rect();
        if (lock)
        {
            ApplyTransformation();
            rect->set_hideFlags(HideFlags::NotEditable);
            return;
        }
        const Vector2 position = rect->get_anchoredPosition();
        const Rect current = rect->get_rect();
        designRect = Rect(position.x, position.y, current.width, current.height);
        InitialScreen = Rect(0.0F, 0.0F, float(Screen::get_width()), float(Screen::get_height()));
        rect->set_hideFlags(HideFlags::None);
    }

    void UIScreenDependence::ApplyScaled(bool byHeight)
    {
        const Rect& design = designRect;
        const float initial = byHeight ? InitialScreen.height : InitialScreen.width;
        // Unrecorded: the formulas would divide by zero.
        if (design.width == 0.0F || design.height == 0.0F || initial == 0.0F)
            return;
        float width = 0.0F;
        float height = 0.0F;
        if (byHeight)
        {
            height = float(Screen::get_height()) * design.height / initial;
            width = height * design.width / design.height;
        }
        else
        {
            width = float(Screen::get_width()) * design.width / initial;
            height = width * design.height / design.width;
        }
        ObjectRef<RectTransform> rect = get_rect();
        rect->set_anchoredPosition(Vector2(width * design.x / design.width, height * design.y / design.height));
        rect->set_sizeDelta(Vector2(width, height));
    }

    void RegisterUIScreenDependenceClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<UIScreenDependence>(image, nameSpace, "UIScreenDependence");
        Vu2Rid::RegisterClass<UIHightDependence>(image, nameSpace, "UIHightDependence");
        Vu2Rid::RegisterClass<UIWidthDependence>(image, nameSpace, "UIWidthDependence");
    }
}
