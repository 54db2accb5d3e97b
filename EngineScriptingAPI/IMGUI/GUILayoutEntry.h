#pragma once
// ZuvevEngine.GUILayoutEntry: one automatically laid-out control: the width
// and height ranges it accepts, its stretch weights and, after the layout
// passes, its rectangle. GUIWordWrapSizer: an entry whose height is measured
// at the width the horizontal placement gave it (word-wrapped text).
// The passes run in this order on a tree: CalcWidth, SetHorizontal,
// CalcHeight, SetVertical (GUILayoutGroup does the containers).

#include <cstdint>

#include "EngineScriptingAPI/Math/Rect.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIContent;
    class GUILayoutOption;
    class GUIStyle;
    class RectOffset;

    class GUILayoutEntry : public System::Object
    {
        VU2RID_CLASS(GUILayoutEntry, System::Object)
    public:
        // A missing style is GUIStyle.none.
        void Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);
        void Ctor(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style, Vu2Rid::ArrayOf<GUILayoutOption*> options);

        GUIStyle* get_style() { return m_Style; }
        void set_style(GUIStyle* value);
        // A space (the space style) takes room along its group's axis only.
        bool IsSpace() const;

        virtual RectOffset* get_margin();
        virtual void CalcWidth() {}
        virtual void CalcHeight() {}
        virtual void SetHorizontal(float x, float width);
        virtual void SetVertical(float y, float height);
        virtual void ApplyStyleSettings(GUIStyle* style);
        // In array order, a later option overriding an earlier one; none does nothing.
        virtual void ApplyOptions(Vu2Rid::ArrayOf<GUILayoutOption*> options);
        System::String* ToString() override;

        float minWidth;
        float maxWidth;
        float minHeight;
        float maxHeight;
        Rect rect;
        int32_t stretchWidth;
        int32_t stretchHeight;
        GUIStyle* m_Style;

        // The indentation of the descriptions, in spaces.
        static int32_t debugIndent;

    protected:
        // The one-line description without the line break.
        System::String* Describe();
    };

    class GUIWordWrapSizer : public GUILayoutEntry
    {
        VU2RID_CLASS(GUIWordWrapSizer, GUILayoutEntry)
    public:
        void Ctor(GUIStyle* style, GUIContent* content, Vu2Rid::ArrayOf<GUILayoutOption*> options);

        void CalcWidth() override;
        void CalcHeight() override;

        GUIContent* m_Content;
        float m_ForcedMinHeight;
        float m_ForcedMaxHeight;
    };
}
