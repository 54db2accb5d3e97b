#pragma once
// ZuvevEngine.GUI: the GUI state's changed and enabled flags and the content
// colour, as controls set them; labels, boxes and buttons drawn with a given
// style (the native controls do the hit testing and drawing); repeat
// buttons, sliders and scrollbars (arrows that repeat while held: at once,
// after 250 ms, then every 30 ms of Time.realtimeSinceStartup), groups and
// scroll views (each a clip of its own); floating windows, whose function
// the engine calls back for every event.

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GenericStack;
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

        // True while held down over the button (repaint), and on the release over it.
        static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, int32_t focusType);
        // The value after this event (SliderHandler); end may lie below start.
        static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb, bool horizontal,
                            int32_t id);
        // A scrollbar with the thumb and button styles the current skin names
        // after style ("<name>thumb", "<name>leftbutton", "<name>rightbutton";
        // vertical: "upbutton", "downbutton").
        static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* style);
        static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle* style);
        // A slider between two arrow buttons that step by scrollStepSize; the
        // value clamped to [left, right - size] (or [right, left - size] reversed).
        static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider, GUIStyle* thumb,
                              GUIStyle* leftButton, GUIStyle* rightButton, bool horizontal);
        static bool ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style);
        // position becomes the clip and coordinate origin until EndGroup; the
        // style draws unless both content and style are the none ones.
        static void BeginGroup(Rect position, GUIContent* content, GUIStyle* style);
        static void EndGroup();
        // The scroll position after this event; viewRect scrolls inside
        // position until EndScrollView.
        static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                       GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background);
        // The wheel over the view moves it by 20 per unit at its next BeginScrollView.
        static void EndScrollView(bool handleScrollWheel);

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
        static int32_t s_RepeatButtonHint;
        static int32_t s_SliderHint;
        static int32_t s_BeginGroupHint;
        static int32_t s_ScrollviewHint;
        static GUISkin* currentSkin;
        static float scrollStepSize;
        // The scroller whose arrow is held; 0 none.
        static int32_t scrollControlId;
        // The open scroll views (ScrollViewState), innermost on top.
        static GenericStack* s_ScrollViewStates;
        // Realtime seconds before which a held arrow or trough press does not step again.
        static float nextScrollStepTime;
        // The thumb's side a held trough press lies on: -1, 1, or 0 for none.
        static int32_t scrollTroughSide;
    };
}
