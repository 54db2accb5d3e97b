#include "Game/Layout/UIScreenDependence.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Screen.h"

#define GAME_DESCRIBE_UI_SCREEN_DEPENDENCE                                                      \
    VU2RID_PRIVATE_FIELD(rectTransform);                                                        \
    VU2RID_FIELD(lock);                                                                         \
    VU2RID_FIELD(onlyAtStart);                                                                  \
    VU2RID_FIELD(designRect);                                                                   \
    VU2RID_FIELD(InitialScreen).Attribute<ZuvevEngine::HideInInspector>();                      \
    VU2RID_METHOD(Awake);                                                                       \
    VU2RID_METHOD(Update);                                                                      \
    VU2RID_METHOD(ApplyTransformation);                                                         \
    VU2RID_METHOD(get_rect);                                                                    \
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);    \
    c.Attribute<ZuvevEngine::ExecuteInEditMode>()

VU2RID_DESCRIBE(Game::UIHightDependence) { GAME_DESCRIBE_UI_SCREEN_DEPENDENCE; }
VU2RID_DESCRIBE(Game::UIWidthDependence) { GAME_DESCRIBE_UI_SCREEN_DEPENDENCE; }

#undef GAME_DESCRIBE_UI_SCREEN_DEPENDENCE

namespace Game
{
    using namespace ZuvevEngine;

    namespace
    {
        // The two classes share their layout and all but the driving axis.
        template<class Dependence>
        RectTransform* RectOf(Dependence& self)
        {
            if (!self.rectTransform)
                self.rectTransform = self.template GetComponent<RectTransform>();
            return self.rectTransform.Get();
        }

        // The new size from the driving axis; a design without extent (never
        // recorded) would divide by zero and is left alone.
        template<class Dependence>
        void Apply(Dependence& self, bool byHeight)
        {
            const Rect& design = self.designRect;
            const float initial = byHeight ? self.InitialScreen.height : self.InitialScreen.width;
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
            ObjectRef<RectTransform> rect = RectOf(self);
            rect->set_anchoredPosition(Vector2(width * design.x / design.width, height * design.y / design.height));
            rect->set_sizeDelta(Vector2(width, height));
        }

        template<class Dependence>
        void UpdateDependence(Dependence& self)
        {
            if (Application::get_isPlaying())
            {
                if (!self.onlyAtStart)
                    self.ApplyTransformation();
                return;
            }
            ObjectRef<RectTransform> rect = RectOf(self);
            if (self.lock)
            {
                self.ApplyTransformation();
                rect->set_hideFlags(HideFlags::NotEditable);
                return;
            }
            const Vector2 position = rect->get_anchoredPosition();
            const Rect current = rect->get_rect();
            self.designRect = Rect(position.x, position.y, current.width, current.height);
            self.InitialScreen = Rect(0.0F, 0.0F, float(Screen::get_width()), float(Screen::get_height()));
            rect->set_hideFlags(HideFlags::None);
        }

        template<class Dependence>
        void AwakeDependence(Dependence& self)
        {
            if (Application::get_isPlaying())
                self.ApplyTransformation();
        }
    }

    void UIHightDependence::Awake() { AwakeDependence(*this); }
    void UIHightDependence::Update() { UpdateDependence(*this); }
    void UIHightDependence::ApplyTransformation() { Apply(*this, true); }
    RectTransform* UIHightDependence::get_rect() { return RectOf(*this); }

    void UIWidthDependence::Awake() { AwakeDependence(*this); }
    void UIWidthDependence::Update() { UpdateDependence(*this); }
    void UIWidthDependence::ApplyTransformation() { Apply(*this, false); }
    RectTransform* UIWidthDependence::get_rect() { return RectOf(*this); }

    void RegisterUIScreenDependenceClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<UIHightDependence>(image, nameSpace, "UIHightDependence");
        Vu2Rid::RegisterClass<UIWidthDependence>(image, nameSpace, "UIWidthDependence");
    }
}
