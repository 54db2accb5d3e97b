#include "EngineScriptingAPI/IMGUI/GUI.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/Attributes/GenericStack.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUIClip.h"
#include "EngineScriptingAPI/IMGUI/GUILayout.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/IMGUI/ScrollViewState.h"
#include "EngineScriptingAPI/IMGUI/SliderHandler.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

VU2RID_DESCRIBE(ZuvevEngine::GUI::WindowFunction) { c.NestedIn<ZuvevEngine::GUI>(); }
VU2RID_DESCRIBE(ZuvevEngine::GUI)
{
    VU2RID_STATIC_FIELD(s_BoxHint);
    VU2RID_STATIC_FIELD(s_RepeatButtonHint);
    VU2RID_STATIC_FIELD(s_SliderHint);
    VU2RID_STATIC_FIELD(s_BeginGroupHint);
    VU2RID_STATIC_FIELD(s_ScrollviewHint);
    VU2RID_STATIC_FIELD(scrollStepSize);
    VU2RID_STATIC_FIELD(scrollControlId);
    VU2RID_STATIC_FIELD(s_ScrollViewStates);
    VU2RID_STATIC_FIELD(nextScrollStepTime);
    VU2RID_STATIC_FIELD(scrollTroughSide);
    c.template StaticField<&Self::currentSkin>("currentSkin", kVu2RidFieldPrivate);
    VU2RID_METHOD(set_changed);
    VU2RID_METHOD(set_enabled);
    VU2RID_METHOD(set_contentColor);
    c.Method<static_cast<void (*)(Rect, System::String*, GUIStyle*)>(&Self::Label)>("Label");
    c.Method<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label)>("Label");
    VU2RID_METHOD(DoLabel);
    VU2RID_METHOD(Box);
    VU2RID_METHOD(get_skin);
    VU2RID_METHOD(set_skin);
    VU2RID_METHOD(DoSetSkin);
    c.Method<static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Button)>("Button");
    c.Method<static_cast<bool (*)(Rect, System::String*)>(&Self::Button)>("Button");
    VU2RID_METHOD(DoButton);
    VU2RID_METHOD(DoRepeatButton);
    VU2RID_METHOD(Slider);
    VU2RID_METHOD(HorizontalScrollbar);
    VU2RID_METHOD(VerticalScrollbar);
    VU2RID_METHOD(Scroller);
    VU2RID_METHOD(ScrollerRepeatButton);
    VU2RID_METHOD(BeginGroup);
    VU2RID_METHOD(EndGroup);
    VU2RID_METHOD(BeginScrollView);
    VU2RID_METHOD(EndScrollView);
    VU2RID_METHOD(Window);
    VU2RID_METHOD(DoWindow);
    VU2RID_METHOD(CallWindowDelegate).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(get_usePageScrollbars);
    VU2RID_METHOD(InternalRepaintEditorWindow);
}

namespace ZuvevEngine
{
    namespace
    {
        void* NativeOf(GUIStyle* style)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            return style->m_NativePtr;
        }
    }

    int32_t GUI::s_BoxHint = 0;
    int32_t GUI::s_RepeatButtonHint = 0;
    int32_t GUI::s_SliderHint = 0;
    int32_t GUI::s_BeginGroupHint = 0;
    int32_t GUI::s_ScrollviewHint = 0;
    GUISkin* GUI::currentSkin = nullptr;
    float GUI::scrollStepSize = 10.0F;
    int32_t GUI::scrollControlId = 0;
    GenericStack* GUI::s_ScrollViewStates = nullptr;
    float GUI::nextScrollStepTime = 0.0F;
    int32_t GUI::scrollTroughSide = 0;

    namespace
    {
        // A control kind's hint: the string hash of its name, made on first use.
        int32_t Hint(int32_t& slot, const char* name)
        {
            if (slot == 0)
                slot = Vu2Rid::NewString(name)->GetHashCode();
            return slot;
        }

        GUIStyle* StyleOrRaise(GUIStyle* style)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            return style;
        }

        GUISkin* SkinOrRaise()
        {
            GUISkin* skin = GUI::get_skin();
            if (skin == nullptr)
                Vu2Rid::RaiseNullReference();
            return skin;
        }

        // The skin's style named after the scrollbar style's name and the suffix.
        GUIStyle* PartStyle(GUIStyle* scrollbar, const char* suffix)
        {
            System::String* name = System::String::Concat(StyleOrRaise(scrollbar)->get_name(), Vu2Rid::NewString(suffix));
            return SkinOrRaise()->GetStyle(name);
        }

        GenericStack* ScrollViewStates()
        {
            if (GUI::s_ScrollViewStates == nullptr)
                GUI::s_ScrollViewStates = Vu2Rid::New<GenericStack>();
            return GUI::s_ScrollViewStates;
        }
    }

    GUISkin* GUI::get_skin()
    {
        GUIUtility::CheckOnGUI();
        return currentSkin;
    }

    void GUI::set_skin(GUISkin* value)
    {
        GUIUtility::CheckOnGUI();
        DoSetSkin(value);
    }

    void GUI::DoSetSkin(GUISkin* newSkin)
    {
        if (!ObjectRef<GUISkin>(newSkin))
            newSkin = GUIUtility::GetDefaultSkin();
        currentSkin = newSkin;
        if (newSkin != nullptr)
            newSkin->MakeCurrent();
    }

    void GUI::set_changed(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_changed(System.Boolean)")(value); }
    void GUI::set_enabled(bool value) { ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUI::set_enabled(System.Boolean)")(value); }

    void GUI::set_contentColor(Color value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const ColorRGBAf*), "ZuvevEngine.GUI::INTERNAL_set_contentColor(ZuvevEngine.Color&)")(
            reinterpret_cast<const ColorRGBAf*>(&value));
    }

    void GUI::Label(Rect position, System::String* text, GUIStyle* style) { Label(position, GUIContent::Temp(text), style); }

    void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        DoLabel(position, content, NativeOf(style));
    }

    void GUI::DoLabel(Rect position, GUIContent* content, void* style)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Rectf*, ScriptingObjectPtr, void*),
                            "ZuvevEngine.GUI::INTERNAL_CALL_DoLabel(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)")(
            reinterpret_cast<const Rectf*>(&position), Detail::Handle(content), style);
    }

    int32_t GUI::get_boxHint() { return Hint(s_BoxHint, "Box"); }

    void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(get_boxHint(), FocusType::Passive);
        if (Event::get_current()->get_type() == EventType::Repaint)
        {
            if (style == nullptr)
                Vu2Rid::RaiseNullReference();
            style->Draw(position, content, id);
        }
    }

    bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return DoButton(position, content, NativeOf(style));
    }

    bool GUI::Button(Rect position, System::String* text)
    {
        GUISkin* skin = get_skin();
        if (skin == nullptr)
            Vu2Rid::RaiseNullReference();
        return DoButton(position, GUIContent::Temp(text), NativeOf(skin->get_button()));
    }

    bool GUI::DoButton(Rect position, GUIContent* content, void* style)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const Rectf*, ScriptingObjectPtr, void*),
                                   "ZuvevEngine.GUI::INTERNAL_CALL_DoButton(ZuvevEngine.Rect&,ZuvevEngine.GUIContent,System.IntPtr)")(
            reinterpret_cast<const Rectf*>(&position), Detail::Handle(content), style);
    }

    Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return DoWindow(id, clientRect, func, title, style, get_skin(), true);
    }

    Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style, GUISkin* skin,
                       bool forceRectOnLayout)
    {
        Rect result;
        ZUVEV_INTERNAL_CALL(void (*)(int, const Rectf*, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, bool, Rectf*),
                            "ZuvevEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,ZuvevEngine.Rect&,ZuvevEngine.GUI/WindowFunction,"
                            "ZuvevEngine.GUIContent,ZuvevEngine.GUIStyle,ZuvevEngine.GUISkin,System.Boolean,ZuvevEngine.Rect&)")(
            id, reinterpret_cast<const Rectf*>(&clientRect), Detail::Handle(func), Detail::Handle(title), Detail::Handle(style),
            Detail::Handle(skin), forceRectOnLayout, reinterpret_cast<Rectf*>(&result));
        return result;
    }

    void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width, float height, GUIStyle* style)
    {
        GUILayoutUtility::SelectIDList(id, true);
        GUISkin* callerSkin = currentSkin;
        const bool layout = Event::get_current()->get_type() == EventType::Layout;
        if (layout)
        {
            Vu2Rid::ArrayOf<GUILayoutOption*> options;
            if (forceRect != 0)
            {
                options = Vu2Rid::ArrayOf<GUILayoutOption*>::New(2);
                options[0] = GUILayout::Width(width);
                options[1] = GUILayout::Height(height);
            }
            GUILayoutUtility::BeginWindow(id, style, options);
        }
        DoSetSkin(skin);
        if (func == nullptr)
            Vu2Rid::RaiseNullReference();
        func->Invoke(id);
        if (layout)
            GUILayoutUtility::Layout();
        DoSetSkin(callerSkin);
    }

    bool GUI::get_usePageScrollbars() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.GUI::get_usePageScrollbars()")(); }

    void GUI::InternalRepaintEditorWindow() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.GUI::InternalRepaintEditorWindow()")(); }

    // ---------------------------------------------------------------- repeat buttons, sliders, scrollbars

    bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, int32_t focusType)
    {
        const int32_t id = GUIUtility::GetControlID(Hint(s_RepeatButtonHint, "repeatButton"), static_cast<FocusType>(focusType), position);
        Event* current = Event::get_current();
        switch (current->GetTypeForControl(id))
        {
            case EventType::MouseDown:
                if (position.Contains(current->get_mousePosition()))
                {
                    GUIUtility::set_hotControl(id);
                    current->Use();
                }
                return false;
            case EventType::MouseUp:
                if (GUIUtility::get_hotControl() != id)
                    return false;
                GUIUtility::set_hotControl(0);
                current->Use();
                return position.Contains(current->get_mousePosition());
            case EventType::Repaint:
                StyleOrRaise(style)->Draw(position, content, id);
                return id == GUIUtility::get_hotControl() && position.Contains(current->get_mousePosition());
            default:
                return false;
        }
    }

    float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb, bool horizontal,
                      int32_t id)
    {
        GUIUtility::CheckOnGUI();
        return SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
    }

    float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return Scroller(position, value, size, leftValue, rightValue, style, PartStyle(style, "thumb"), PartStyle(style, "leftbutton"),
                        PartStyle(style, "rightbutton"), true);
    }

    float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        return Scroller(position, value, size, topValue, bottomValue, style, PartStyle(style, "thumb"), PartStyle(style, "upbutton"),
                        PartStyle(style, "downbutton"), false);
    }

    float GUI::Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                        GUIStyle* leftButton, GUIStyle* rightButton, bool horizontal)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(Hint(s_SliderHint, "Slider"), FocusType::Passive, position);
        Rect sliderRect;
        Rect minRect;
        Rect maxRect;
        if (horizontal)
        {
            const float minWidth = StyleOrRaise(leftButton)->get_fixedWidth();
            const float maxWidth = StyleOrRaise(rightButton)->get_fixedWidth();
            sliderRect = Rect(position.x + minWidth, position.y, position.width - minWidth - maxWidth, position.height);
            minRect = Rect(position.x, position.y, minWidth, position.height);
            maxRect = Rect(position.get_xMax() - maxWidth, position.y, maxWidth, position.height);
        }
        else
        {
            const float minHeight = StyleOrRaise(leftButton)->get_fixedHeight();
            const float maxHeight = StyleOrRaise(rightButton)->get_fixedHeight();
            sliderRect = Rect(position.x, position.y + minHeight, position.width, position.height - minHeight - maxHeight);
            minRect = Rect(position.x, position.y, position.width, minHeight);
            maxRect = Rect(position.x, position.get_yMax() - maxHeight, position.width, maxHeight);
        }

        value = Slider(sliderRect, value, size, leftValue, rightValue, slider, thumb, horizontal, id);
        const bool wasMouseUp = Event::get_current()->get_type() == EventType::MouseUp;
        const float direction = leftValue < rightValue ? 1.0F : -1.0F;
        if (ScrollerRepeatButton(id, minRect, leftButton))
            value -= scrollStepSize * direction;
        if (ScrollerRepeatButton(id, maxRect, rightButton))
            value += scrollStepSize * direction;
        if (wasMouseUp && Event::get_current()->get_type() == EventType::Used)
            scrollControlId = 0;
        if (leftValue < rightValue)
            return Mathf::Clamp(value, leftValue, rightValue - size);
        return Mathf::Clamp(value, rightValue, leftValue - size);
    }

    bool GUI::ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style)
    {
        GUIContent::Cctor();
        if (!DoRepeatButton(rect, GUIContent::none, style, static_cast<int32_t>(FocusType::Passive)))
            return false;
        const bool first = scrollControlId != scrollerID;
        scrollControlId = scrollerID;
        bool result = false;
        const float now = Time::get_realtimeSinceStartup();
        if (first)
        {
            result = true;
            nextScrollStepTime = now + 0.25F;
        }
        else if (now >= nextScrollStepTime)
        {
            result = true;
            nextScrollStepTime = now + 0.03F;
        }
        if (Event::get_current()->get_type() == EventType::Repaint)
            InternalRepaintEditorWindow();
        return result;
    }

    // ---------------------------------------------------------------- groups and scroll views

    void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(Hint(s_BeginGroupHint, "BeginGroup"), FocusType::Passive);
        GUIContent::Cctor();
        if (content != GUIContent::none || style != GUIStyle::get_none())
        {
            Event* current = Event::get_current();
            if (current->get_type() == EventType::Repaint)
                StyleOrRaise(style)->Draw(position, content, id);
            else if (position.Contains(current->get_mousePosition()))
                GUIUtility::set_mouseUsed(true);
        }
        GUIClip::Push(position, Vector2(0.0F, 0.0F), Vector2(0.0F, 0.0F), false);
    }

    void GUI::EndGroup()
    {
        GUIUtility::CheckOnGUI();
        GUIClip::Pop();
    }

    Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                 GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background)
    {
        GUIUtility::CheckOnGUI();
        const int32_t id = GUIUtility::GetControlID(Hint(s_ScrollviewHint, "scrollView"), FocusType::Passive);
        ScrollViewState* state = static_cast<ScrollViewState*>(
            GUIUtility::GetStateObject(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<ScrollViewState>()), id));
        if (state->applyPending)
        {
            scrollPosition = state->scrollPosition;
            state->applyPending = false;
        }
        state->position = position;
        state->scrollPosition = scrollPosition;
        state->visibleRect = state->viewRect = viewRect;
        state->visibleRect.width = position.width;
        state->visibleRect.height = position.height;
        ScrollViewStates()->Push(state);

        Rect clip = position;
        Event* current = Event::get_current();
        const EventType type = current->get_type();
        if (type == EventType::Layout)
        {
            // As many IDs as the two scrollbars take in the other events.
            const int32_t sliderHint = Hint(s_SliderHint, "Slider");
            const int32_t repeatHint = Hint(s_RepeatButtonHint, "repeatButton");
            for (int i = 0; i < 2; ++i)
            {
                GUIUtility::GetControlID(sliderHint, FocusType::Passive);
                GUIUtility::GetControlID(repeatHint, FocusType::Passive);
                GUIUtility::GetControlID(repeatHint, FocusType::Passive);
            }
        }
        else if (type != EventType::Used)
        {
            GUIStyle* none = GUIStyle::get_none();
            StyleOrRaise(horizontalScrollbar);
            StyleOrRaise(verticalScrollbar);
            bool needsHorizontal = alwaysShowHorizontal;
            bool needsVertical = alwaysShowVertical;
            auto reserveHorizontal = [&] {
                state->visibleRect.height =
                    position.height - horizontalScrollbar->get_fixedHeight() + (float)horizontalScrollbar->get_margin()->get_top();
                clip.height -= horizontalScrollbar->get_fixedHeight() + (float)horizontalScrollbar->get_margin()->get_top();
                needsHorizontal = true;
            };
            if (needsHorizontal || viewRect.width > clip.width)
                reserveHorizontal();
            if (needsVertical || viewRect.height > clip.height)
            {
                state->visibleRect.width = position.width - verticalScrollbar->get_fixedWidth() + (float)verticalScrollbar->get_margin()->get_left();
                clip.width -= verticalScrollbar->get_fixedWidth() + (float)verticalScrollbar->get_margin()->get_left();
                needsVertical = true;
                if (!needsHorizontal && viewRect.width > clip.width)
                    reserveHorizontal();
            }

            if (type == EventType::Repaint && background != none)
                StyleOrRaise(background)->Draw(position, position.Contains(current->get_mousePosition()), false, needsHorizontal && needsVertical,
                                               false);

            const int32_t sliderHint = Hint(s_SliderHint, "Slider");
            const int32_t repeatHint = Hint(s_RepeatButtonHint, "repeatButton");
            auto takeScrollbarIDs = [&] {
                GUIUtility::GetControlID(sliderHint, FocusType::Passive);
                GUIUtility::GetControlID(repeatHint, FocusType::Passive);
                GUIUtility::GetControlID(repeatHint, FocusType::Passive);
            };
            if (needsHorizontal && horizontalScrollbar != none)
                scrollPosition.x = HorizontalScrollbar(
                    Rect(position.x, position.get_yMax() - horizontalScrollbar->get_fixedHeight(), clip.width, horizontalScrollbar->get_fixedHeight()),
                    scrollPosition.x, Mathf::Min(clip.width, viewRect.width), 0.0F, viewRect.width, horizontalScrollbar);
            else
            {
                takeScrollbarIDs();
                scrollPosition.x = horizontalScrollbar != none ? 0.0F : Mathf::Clamp(scrollPosition.x, 0.0F, Mathf::Max(viewRect.width - position.width, 0.0F));
            }
            if (needsVertical && verticalScrollbar != none)
                scrollPosition.y = VerticalScrollbar(
                    Rect(clip.get_xMax() + (float)verticalScrollbar->get_margin()->get_left(), clip.y, verticalScrollbar->get_fixedWidth(), clip.height),
                    scrollPosition.y, Mathf::Min(clip.height, viewRect.height), 0.0F, viewRect.height, verticalScrollbar);
            else
            {
                takeScrollbarIDs();
                scrollPosition.y = verticalScrollbar != none ? 0.0F : Mathf::Clamp(scrollPosition.y, 0.0F, Mathf::Max(viewRect.height - position.height, 0.0F));
            }
        }
        GUIClip::Push(clip, Vector2(Mathf::Round(-scrollPosition.x - viewRect.x), Mathf::Round(-scrollPosition.y - viewRect.y)), Vector2(0.0F, 0.0F),
                      false);
        return scrollPosition;
    }

    void GUI::EndScrollView(bool handleScrollWheel)
    {
        GUIUtility::CheckOnGUI();
        ScrollViewState* state = static_cast<ScrollViewState*>(ScrollViewStates()->Peek());
        GUIClip::Pop();
        ScrollViewStates()->Pop();
        Event* current = Event::get_current();
        if (handleScrollWheel && current->get_type() == EventType::ScrollWheel && state->position.Contains(current->get_mousePosition()))
        {
            const Vector2 delta = current->get_delta();
            state->scrollPosition.x = Mathf::Clamp(state->scrollPosition.x + delta.x * 20.0F, 0.0F, state->viewRect.width - state->visibleRect.width);
            state->scrollPosition.y =
                Mathf::Clamp(state->scrollPosition.y + delta.y * 20.0F, 0.0F, state->viewRect.height - state->visibleRect.height);
            state->applyPending = true;
            current->Use();
        }
    }
}
