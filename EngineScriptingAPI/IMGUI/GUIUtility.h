#pragma once
// ZuvevEngine.GUIUtility: control IDs, the hot control (shared by all
// displays) and the keyboard control (per display), the copy buffer, pixels
// per point, and the three entry points the engine calls around every OnGUI
// pass (BeginGUI, EndGUI, EndGUIFromException). FocusType says whether a
// control may take keyboard focus.

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidReflection.h"

namespace ZuvevEngine
{
    enum class FocusType : int32_t
    {
        Native = 0,    // never keyboard-focusable
        Keyboard = 1,  // keyboard-focusable
        Passive = 2,   // never focusable, never named
    };

    class GUISkin;

    class GUIUtility : public System::Object
    {
        VU2RID_CLASS(GUIUtility, System::Object)
    public:
        // -1 on a used event; outside OnGUI a fresh ID that is never reused.
        static int32_t GetControlID(int32_t hint, FocusType focus);
        // The same; a focusable control's rectangle is kept with its ID.
        static int32_t GetControlID(int32_t hint, FocusType focus, Rect position);
        static int32_t get_hotControl();
        static void set_hotControl(int32_t value);
        static int32_t get_keyboardControl();
        static System::Object* GetStateObject(System::Type* type, int32_t controlID);
        static float get_pixelsPerPoint();
        static System::String* get_systemCopyBuffer();
        static void set_systemCopyBuffer(System::String* value);
        static void set_mouseUsed(bool value);
        // The engine's built-in skin, whatever the skin mode of this pass.
        static GUISkin* GetDefaultSkin();
        // ArgumentException outside any OnGUI pass.
        static void CheckOnGUI();

        // The engine's entry points.
        static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
        static void EndGUI(int32_t layoutType);
        // True for an ExitGUIException, or one that directly wraps one.
        static bool EndGUIFromException(System::Exception* exception);

        static int32_t s_SkinMode;
        static int32_t s_OriginalID;
    };

    void RegisterGUIUtilityClasses(Vu2RidImage* image, const char* nameSpace);
}
