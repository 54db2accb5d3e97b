#pragma once
// ZuvevEngine.GUI: the GUI state's changed and enabled flags and the content
// colour, as controls set them; labels, boxes and buttons drawn with a given
// style (the native controls do the hit testing and drawing); floating
// windows, whose function the engine calls back for every event.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIContent;
    class GUISkin;
    class GUIStyle;

    class GUI : public System::Object
    {
        VU2RID_CLASS(GUI, System::Object)
    public:
        // A window's contents: called with the window's ID.
        class WindowFunction : public Vu2Rid::DelegateOf<void(int32_t)>
        {
            VU2RID_CLASS(WindowFunction, Vu2Rid::DelegateOf<void(int32_t)>)
        };

        static void set_changed(bool value);
        static void set_enabled(bool value);
        static void set_contentColor(Color value);

        // The current skin; both raise the argument exception outside OnGUI.
        static GUISkin* get_skin();
        static void set_skin(GUISkin* value);
        // A null or destroyed skin is the default skin; the skin becomes
        // current and is made current (its font the styles' default).
        static void DoSetSkin(GUISkin* newSkin);

        static void Label(Rect position, System::String* text, GUIStyle* style);
        static void Label(Rect position, GUIContent* content, GUIStyle* style);
        static void DoLabel(Rect position, GUIContent* content, void* style);
        // Drawn on repaint events only.
        static void Box(Rect position, GUIContent* content, GUIStyle* style);
        // True on the click.
        static bool Button(Rect position, GUIContent* content, GUIStyle* style);
        // With the current skin's button style.
        static bool Button(Rect position, System::String* text);
        static bool DoButton(Rect position, GUIContent* content, void* style);

        // A floating window at clientRect (kept where the layout or a drag put
        // it); its rectangle for this event. With the current skin; a layout
        // event forces the window's own layout to the rectangle's size.
        static Rect Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style);
        static Rect DoWindow(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style, GUISkin* skin,
                             bool forceRectOnLayout);
        // The engine's call into a window's function (one per window and event).
        static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width, float height,
                                       GUIStyle* style);
        // A click in a scrollbar's trough pages towards the click (true here).
        static bool get_usePageScrollbars();
        static void InternalRepaintEditorWindow();

        // The hint of boxes' control IDs: the string hash of "Box".
        static int32_t get_boxHint();
        static int32_t s_BoxHint;
        static GUISkin* currentSkin;
    };
}
