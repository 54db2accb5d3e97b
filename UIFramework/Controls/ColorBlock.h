#pragma once
// ZuvevEngine.UI.ColorBlock and AnimationTriggers: the settings records of a
// selectable's colour-tint and animation transitions. Main thread.

#include "EngineScriptingAPI/Math/Color.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::UI
{
    // The four state tints, their multiplier and the fade time (copied by value).
    struct ColorBlock
    {
        VU2RID_STRUCT(ColorBlock);
        Color m_NormalColor;
        Color m_HighlightedColor;
        Color m_PressedColor;
        Color m_DisabledColor;
        float m_ColorMultiplier;
        float m_FadeDuration;

        Color get_normalColor() { return m_NormalColor; }
        void set_normalColor(Color value) { m_NormalColor = value; }
        Color get_highlightedColor() { return m_HighlightedColor; }
        void set_highlightedColor(Color value) { m_HighlightedColor = value; }
        Color get_pressedColor() { return m_PressedColor; }
        void set_pressedColor(Color value) { m_PressedColor = value; }
        Color get_disabledColor() { return m_DisabledColor; }
        void set_disabledColor(Color value) { m_DisabledColor = value; }
        float get_colorMultiplier() { return m_ColorMultiplier; }
        void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
        float get_fadeDuration() { return m_FadeDuration; }
        void set_fadeDuration(float value) { m_FadeDuration = value; }

        // White, 245, 200 and 200 with alpha 128 (of 255); multiplier 1, 0.1 s.
        static ColorBlock get_defaultColorBlock();
    };

    // The animator trigger names of the four states.
    class AnimationTriggers : public System::Object
    {
        VU2RID_CLASS(AnimationTriggers, System::Object)
    public:
        System::String* m_NormalTrigger;
        System::String* m_HighlightedTrigger;
        System::String* m_PressedTrigger;
        System::String* m_DisabledTrigger;

        // "Normal", "Highlighted", "Pressed", "Disabled".
        void Ctor();

        System::String* get_normalTrigger() { return m_NormalTrigger; }
        void set_normalTrigger(System::String* value) { m_NormalTrigger = value; }
        System::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
        void set_highlightedTrigger(System::String* value) { m_HighlightedTrigger = value; }
        System::String* get_pressedTrigger() { return m_PressedTrigger; }
        void set_pressedTrigger(System::String* value) { m_PressedTrigger = value; }
        System::String* get_disabledTrigger() { return m_DisabledTrigger; }
        void set_disabledTrigger(System::String* value) { m_DisabledTrigger = value; }
    };

    void RegisterColorBlockClasses(Vu2RidImage* image, const char* nameSpace);
}
