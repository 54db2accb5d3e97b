#pragma once
// ZuvevEngine.GUILayoutGroup: a laid-out container stacking its entries
// vertically or horizontally with spacing, margins between neighbours and
// padding from its style (a group without style passes its children's
// margins up as its own). The width pass measures, the horizontal placement
// shares the room (between the children's minimum and maximum by one
// fraction, surplus by stretch weight, positions rounded halves to even);
// the height pass and the vertical placement mirror them. In the events
// after the layout its entries are handed out in order (GetNext).
// GUIScrollGroup: the group of a laid-out scroll view, whose content may be
// larger than the view and which reserves room for the scrollbars it needs.

#include <cstdint>

#include "EngineScriptingAPI/IMGUI/GUILayoutEntry.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    class GUILayoutGroup : public GUILayoutEntry
    {
        VU2RID_CLASS(GUILayoutGroup, GUILayoutEntry)
    public:
        void Ctor();

        RectOffset* get_margin() override { return ownMargin; }
        void CalcWidth() override;
        void CalcHeight() override;
        void SetHorizontal(float x, float width) override;
        void SetVertical(float y, float height) override;
        void ApplyStyleSettings(GUIStyle* style) override;
        void ApplyOptions(Vu2Rid::ArrayOf<GUILayoutOption*> options) override;
        System::String* ToString() override;

        void ResetCursor() { cursor = 0; }
        void Add(GUILayoutEntry* entry) { entries->Add(entry); }
        // The entry at the cursor, which advances; past the last entry the
        // argument error with cursor, entry count and the event's raw type.
        GUILayoutEntry* GetNext();

        struct Axis;

        System::Collections::Generic::List<GUILayoutEntry*>* entries;
        bool isVertical;
        bool localCoords;
        float spacing;
        bool isWindow;
        int32_t windowId;
        int32_t cursor;
        int32_t stretchCountX;
        int32_t stretchCountY;
        bool heightOptionGiven;
        bool widthOptionGiven;
        float childrenMinWidth;
        float childrenMaxWidth;
        float childrenMinHeight;
        float childrenMaxHeight;
        RectOffset* ownMargin;

    private:
        // The width or height pass, and the placement along x or y.
        void Measure(const Axis& axis);
        void Arrange(const Axis& axis, float position, float size);
    };

    class GUIScrollGroup : public GUILayoutGroup
    {
        VU2RID_CLASS(GUIScrollGroup, GUILayoutGroup)
    public:
        void Ctor();

        void CalcWidth() override;
        void SetHorizontal(float x, float width) override;
        void CalcHeight() override;
        void SetVertical(float y, float height) override;

        float contentMinWidth;
        float contentMaxWidth;
        float contentMinHeight;
        float contentMaxHeight;
        float clientWidth;
        float clientHeight;
        bool allowHorizontalScroll;
        bool allowVerticalScroll;
        bool needsHorizontalScrollbar;
        bool needsVerticalScrollbar;
        GUIStyle* horizontalScrollbar;
        GUIStyle* verticalScrollbar;
    };
}
