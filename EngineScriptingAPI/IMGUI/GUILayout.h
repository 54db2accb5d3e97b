#pragma once
// ZuvevEngine.GUILayout: the controls and containers of GUI without
// rectangles: each call asks the layout recording (GUILayoutUtility) for its
// rectangle and hands it to the GUI function. Options (Width, Height) come
// last and override what the style would give. LayoutedWindow: a window
// whose content is laid out automatically from the window's rectangle.

#include <cstdint>

#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIContent;
    class GUILayoutOption;
    class GUIStyle;

    typedef Vu2Rid::ArrayOf<GUILayoutOption*> GUILayoutOptions;

    class GUILayout : public System::Object
    {
        VU2RID_CLASS(GUILayout, System::Object)
    public:
        // With the current skin's label and button styles.
        static void Label(System::String* text, GUILayoutOptions options);
        static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions options);
        static bool Button(System::String* text, GUILayoutOptions options);
        static bool DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions options);

        // A styled group draws a box (the content alone draws nothing).
        static void BeginVertical(GUILayoutOptions options);
        static void BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions options);
        static void EndVertical();

        // A group at screenRect, its content laid out from (0, 0) in its clip.
        static void BeginArea(Rect screenRect);
        static void BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style);
        static void EndArea();

        // With the current skin's scrollbars and scroll view styles.
        static Vector2 BeginScrollView(Vector2 scrollPosition, GUILayoutOptions options);
        static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                       GUIStyle* verticalScrollbar, GUIStyle* background, GUILayoutOptions options);
        static void EndScrollView();
        static void EndScrollView(bool handleScrollWheel);

        // With the current skin's window style.
        static Rect Window(int32_t id, Rect screenRect, GUI::WindowFunction* func, System::String* text, GUILayoutOptions options);
        static Rect DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* func, GUIContent* content, GUIStyle* style,
                             GUILayoutOptions options);

        static GUILayoutOption* Width(float width);
        static GUILayoutOption* Height(float height);
    };

    class LayoutedWindow : public System::Object
    {
        VU2RID_CLASS(LayoutedWindow, System::Object)
    public:
        void Ctor(GUI::WindowFunction* f, Rect screenRect, GUIContent* content, GUILayoutOptions options, GUIStyle* style);
        // The window function GUI.Window calls: the window's root takes the
        // rectangle, the options and the style, then the stored function runs.
        void DoWindow(int32_t windowID);

        GUI::WindowFunction* m_Func;
        Rect m_ScreenRect;
        GUILayoutOptions m_Options;
        GUIStyle* m_Style;
    };

    void RegisterGUILayoutClasses(Vu2RidImage* image, const char* nameSpace);
}
