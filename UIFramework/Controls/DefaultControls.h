#pragma once
// ZuvevEngine.UI.DefaultControls: a factory of complete, ready-to-use control
// hierarchies for script authors (panel, button, text, image, raw image,
// slider, scrollbar, toggle, input field, dropdown, scroll view). Each
// operation makes new game objects with rect transforms and configured
// components, takes its sprites from the caller's Resources, and returns the
// root unparented, for the caller to place under a canvas. Object names and
// default texts: the folder's README. Main thread.

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Rendering/Sprite.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Text/Text.h"

namespace ZuvevEngine::UI
{
    class DefaultControls : public System::Object
    {
        VU2RID_CLASS(DefaultControls, System::Object)
    public:
        // The sprites the controls are drawn with.
        struct Resources
        {
            VU2RID_STRUCT(Resources);
            ObjectRef<Sprite> standard;    // button, toggle box, slider fill, scrollbar handle, dropdown face and list
            ObjectRef<Sprite> background;  // panel, slider and scrollbar tracks, scroll view
            ObjectRef<Sprite> inputField;  // input field frame
            ObjectRef<Sprite> knob;        // slider handle
            ObjectRef<Sprite> checkmark;   // toggle and dropdown item check marks
            ObjectRef<Sprite> dropdown;    // dropdown arrow
            ObjectRef<Sprite> mask;        // viewport masks of the dropdown list and the scroll view
        };

        static constexpr float kWidth = 160.0F;
        static constexpr float kThickHeight = 30.0F;
        static constexpr float kThinHeight = 20.0F;
        static Vector2 ThickElementSize() { return Vector2(kWidth, kThickHeight); }
        static Vector2 ThinElementSize() { return Vector2(kWidth, kThinHeight); }
        static Vector2 ImageElementSize() { return Vector2(100.0F, 100.0F); }
        static Color DefaultSelectableColor() { return Color(1.0F, 1.0F, 1.0F, 1.0F); }
        static Color PanelColor() { return Color(1.0F, 1.0F, 1.0F, 0.392F); }
        static Color TextColor() { return Color(0.19607843F, 0.19607843F, 0.19607843F, 1.0F); }

        static GameObject* CreatePanel(Resources resources);
        static GameObject* CreateButton(Resources resources);
        static GameObject* CreateText(Resources resources);
        static GameObject* CreateImage(Resources resources);
        static GameObject* CreateRawImage(Resources resources);
        static GameObject* CreateSlider(Resources resources);
        static GameObject* CreateScrollbar(Resources resources);
        static GameObject* CreateToggle(Resources resources);
        static GameObject* CreateInputField(Resources resources);
        static GameObject* CreateDropdown(Resources resources);
        static GameObject* CreateScrollView(Resources resources);

        // A new object of the name with a rect transform of the size.
        static GameObject* CreateUIElementRoot(System::String* name, Vector2 size);
        // A new object of the name with a rect transform, parented and aligned.
        static GameObject* CreateUIObject(System::String* name, GameObject* parent);
        // Without a parent nothing; else the child goes under it without
        // keeping its world position, and takes its layer with all descendants.
        static void SetParentAndAlign(GameObject* child, GameObject* parent);
        static void SetLayerRecursively(GameObject* go, int32_t layer);
        static void SetDefaultTextValues(Text* lbl);
        // Prepares the transition greys beside a copy of the colour block and
        // writes nothing back: the selectable keeps the block it was made with.
        static void SetDefaultColorTransitionValues(Selectable* slider);
    };

    void RegisterDefaultControls(Vu2RidImage* image, const char* nameSpace);
}
