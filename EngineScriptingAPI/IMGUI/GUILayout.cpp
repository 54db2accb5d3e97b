#include "EngineScriptingAPI/IMGUI/GUILayout.h"

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutOption.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

VU2RID_DESCRIBE(ZuvevEngine::GUILayoutOption)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(type);
    VU2RID_FIELD(value);
}

VU2RID_DESCRIBE(ZuvevEngine::GUILayout)
{
    using Options = ZuvevEngine::GUILayoutOptions;
    using ZuvevEngine::GUIContent;
    using ZuvevEngine::GUIStyle;
    VU2RID_METHOD(Label);
    VU2RID_METHOD(DoLabel);
    VU2RID_METHOD(Button);
    VU2RID_METHOD(DoButton);
    c.Method<static_cast<void (*)(Options)>(&Self::BeginVertical)>("BeginVertical");
    c.Method<static_cast<void (*)(GUIContent*, GUIStyle*, Options)>(&Self::BeginVertical)>("BeginVertical");
    VU2RID_METHOD(EndVertical);
    c.Method<static_cast<void (*)(ZuvevEngine::Rect)>(&Self::BeginArea)>("BeginArea");
    c.Method<static_cast<void (*)(ZuvevEngine::Rect, GUIContent*, GUIStyle*)>(&Self::BeginArea)>("BeginArea");
    VU2RID_METHOD(EndArea);
    c.Method<static_cast<ZuvevEngine::Vector2 (*)(ZuvevEngine::Vector2, Options)>(&Self::BeginScrollView)>("BeginScrollView");
    c.Method<static_cast<ZuvevEngine::Vector2 (*)(ZuvevEngine::Vector2, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*, Options)>(&Self::BeginScrollView)>(
        "BeginScrollView");
    c.Method<static_cast<void (*)()>(&Self::EndScrollView)>("EndScrollView");
    c.Method<static_cast<void (*)(bool)>(&Self::EndScrollView)>("EndScrollView");
    VU2RID_METHOD(Window);
    VU2RID_METHOD(DoWindow);
    VU2RID_METHOD(Width);
    VU2RID_METHOD(Height);
}

VU2RID_DESCRIBE(ZuvevEngine::LayoutedWindow)
{
    c.Constructor<&Self::Ctor>();
    VU2RID_FIELD(m_Func);
    VU2RID_FIELD(m_ScreenRect);
    VU2RID_FIELD(m_Options);
    VU2RID_FIELD(m_Style);
    VU2RID_METHOD(DoWindow);
}

namespace ZuvevEngine
{
    namespace
    {
        GUISkin* Skin()
        {
            GUISkin* skin = GUI::get_skin();
            if (skin == nullptr)
                Vu2Rid::RaiseNullReference();
            return skin;
        }

        System::Type* TypeOf(Vu2RidClass* klass) { return Vu2Rid::TypeOfClass(klass); }
    }

    void GUILayout::Label(System::String* text, GUILayoutOptions options) { DoLabel(GUIContent::Temp(text), Skin()->get_label(), options); }

    void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions options)
    {
        GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
    }

    bool GUILayout::Button(System::String* text, GUILayoutOptions options) { return DoButton(GUIContent::Temp(text), Skin()->get_button(), options); }

    bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions options)
    {
        return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
    }

    void GUILayout::BeginVertical(GUILayoutOptions options)
    {
        GUIContent::Cctor();
        BeginVertical(GUIContent::none, GUIStyle::get_none(), options);
    }

    void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions options)
    {
        GUILayoutGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, TypeOf(Vu2Rid::ClassOf<GUILayoutGroup>()));
        group->isVertical = true;
        if (style != GUIStyle::get_none())
            GUI::Box(group->rect, content, style);
    }

    void GUILayout::EndVertical() { GUILayoutUtility::EndLayoutGroup(); }

    void GUILayout::BeginArea(Rect screenRect)
    {
        GUIContent::Cctor();
        BeginArea(screenRect, GUIContent::none, GUIStyle::get_none());
    }

    void GUILayout::BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style)
    {
        GUIUtility::CheckOnGUI();
        GUILayoutGroup* group = GUILayoutUtility::BeginLayoutArea(style, TypeOf(Vu2Rid::ClassOf<GUILayoutGroup>()));
        if (Event::get_current()->get_type() == EventType::Layout)
        {
            group->localCoords = true;
            group->minWidth = group->maxWidth = screenRect.width;
            group->minHeight = group->maxHeight = screenRect.height;
            group->rect = Rect::MinMaxRect(screenRect.x, screenRect.y, group->rect.get_xMax(), group->rect.get_yMax());
        }
        GUI::BeginGroup(group->rect, content, style);
    }

    void GUILayout::EndArea()
    {
        GUIUtility::CheckOnGUI();
        // A used event leaves the area open: the next layout event starts over.
        if (Event::get_current()->get_type() == EventType::Used)
            return;
        GUILayoutUtility::EndLayoutGroup();
        GUI::EndGroup();
    }

    Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options)
    {
        GUISkin* skin = Skin();
        return BeginScrollView(scrollPosition, false, false, skin->get_horizontalScrollbar(), skin->get_verticalScrollbar(), skin->get_scrollView(),
                               options);
    }

    Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                       GUIStyle* verticalScrollbar, GUIStyle* background, GUILayoutOptions options)
    {
        GUIUtility::CheckOnGUI();
        GUIScrollGroup* group = static_cast<GUIScrollGroup*>(
            GUILayoutUtility::BeginLayoutGroup(background, GUILayoutOptions(), TypeOf(Vu2Rid::ClassOf<GUIScrollGroup>())));
        if (Event::get_current()->get_type() == EventType::Layout)
        {
            group->localCoords = true;
            group->isVertical = true;
            group->stretchWidth = group->stretchHeight = 1;
            group->verticalScrollbar = verticalScrollbar;
            group->horizontalScrollbar = horizontalScrollbar;
            group->needsVerticalScrollbar = alwaysShowVertical;
            group->needsHorizontalScrollbar = alwaysShowHorizontal;
            group->ApplyOptions(options);
        }
        return GUI::BeginScrollView(group->rect, scrollPosition, Rect(0.0F, 0.0F, group->clientWidth, group->clientHeight), alwaysShowHorizontal,
                                    alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background);
    }

    void GUILayout::EndScrollView() { EndScrollView(true); }

    void GUILayout::EndScrollView(bool handleScrollWheel)
    {
        GUILayoutUtility::EndLayoutGroup();
        GUI::EndScrollView(handleScrollWheel);
    }

    Rect GUILayout::Window(int32_t id, Rect screenRect, GUI::WindowFunction* func, System::String* text, GUILayoutOptions options)
    {
        return DoWindow(id, screenRect, func, GUIContent::Temp(text), Skin()->get_window(), options);
    }

    Rect GUILayout::DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* func, GUIContent* content, GUIStyle* style, GUILayoutOptions options)
    {
        GUIUtility::CheckOnGUI();
        LayoutedWindow* window = Vu2Rid::New<LayoutedWindow>(func, screenRect, content, options, style);
        return GUI::Window(id, screenRect, Vu2Rid::NewDelegate<GUI::WindowFunction, &LayoutedWindow::DoWindow>(window), content, style);
    }

    GUILayoutOption* GUILayout::Width(float width) { return Vu2Rid::New<GUILayoutOption>((int32_t)GUILayoutOption::fixedWidth, Vu2Rid::Box(width)); }

    GUILayoutOption* GUILayout::Height(float height)
    {
        return Vu2Rid::New<GUILayoutOption>((int32_t)GUILayoutOption::fixedHeight, Vu2Rid::Box(height));
    }

    void LayoutedWindow::Ctor(GUI::WindowFunction* f, Rect screenRect, GUIContent* /*content*/, GUILayoutOptions options, GUIStyle* style)
    {
        m_Func = f;
        m_ScreenRect = screenRect;
        m_Options = options;
        m_Style = style;
    }

    void LayoutedWindow::DoWindow(int32_t windowID)
    {
        GUILayoutGroup* root = GUILayoutUtility::current->topLevel;
        if (Event::get_current()->get_type() == EventType::Layout)
        {
            root->localCoords = true;
            root->rect = m_ScreenRect;
            if (m_Options)
                root->ApplyOptions(m_Options);
            root->isWindow = true;
            root->windowId = windowID;
            root->set_style(m_Style);
        }
        else
            root->ResetCursor();
        if (m_Func == nullptr)
            Vu2Rid::RaiseNullReference();
        m_Func->Invoke(windowID);
    }

    void RegisterGUILayoutClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<GUILayoutOption>(image, nameSpace, "GUILayoutOption");
        Vu2Rid::RegisterClass<GUILayoutEntry>(image, nameSpace, "GUILayoutEntry");
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::List<GUILayoutEntry*>>(Vu2Rid::ListDefinition(),
                                                                                               { Vu2Rid::ClassOf<GUILayoutEntry>() });
        Vu2Rid::RegisterClass<GUILayoutGroup>(image, nameSpace, "GUILayoutGroup");
        Vu2Rid::RegisterClass<GUIScrollGroup>(image, nameSpace, "GUIScrollGroup");
        Vu2Rid::RegisterClass<GUIWordWrapSizer>(image, nameSpace, "GUIWordWrapSizer");
        RegisterGUILayoutUtilityClasses(image, nameSpace);
        Vu2Rid::RegisterClass<GUILayout>(image, nameSpace, "GUILayout");
        Vu2Rid::RegisterClass<LayoutedWindow>(image, nameSpace, "LayoutedWindow");
    }
}
