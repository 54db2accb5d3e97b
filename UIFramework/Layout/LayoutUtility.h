#pragma once
// ZuvevEngine.UI.LayoutUtility: the minimum, preferred and flexible width and
// height of a rect transform, resolved over its layout elements: enabled
// elements only (components that are no behaviour always count), the
// highest layout priority that answers a size of 0 or more wins, and among
// equal priorities the largest answer. Nothing answering gives 0. A
// preferred size is never below the minimum. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"

namespace ZuvevEngine::UI
{
    class LayoutUtility : public System::Object
    {
        VU2RID_CLASS(LayoutUtility, System::Object)
    public:
        // Reads one size of a layout element (given as its object).
        typedef System::Func<System::Object*, float> Selector;

        static float GetMinSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }
        static float GetPreferredSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect); }
        static float GetFlexibleSize(RectTransform* rect, int32_t axis) { return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect); }
        static float GetMinWidth(RectTransform* rect);
        static float GetPreferredWidth(RectTransform* rect);
        static float GetFlexibleWidth(RectTransform* rect);
        static float GetMinHeight(RectTransform* rect);
        static float GetPreferredHeight(RectTransform* rect);
        static float GetFlexibleHeight(RectTransform* rect);

        // The three sizes along axis (0 width, else height) in one walk over
        // the rect's elements: the same answers as GetMinSize,
        // GetPreferredSize and GetFlexibleSize, for the layout groups,
        // which read all three of every child.
        static void GetSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible);

        static float GetLayoutProperty(RectTransform* rect, Selector* property, float defaultValue);
        // source: the element whose answer was used, null when none.
        static float GetLayoutProperty(RectTransform* rect, Selector* property, float defaultValue, System::Object*& source);

        // The cached selectors, made on first use.
        static inline Selector* s_MinWidth = nullptr;
        static inline Selector* s_PreferredWidth = nullptr;
        static inline Selector* s_FlexibleWidth = nullptr;
        static inline Selector* s_MinHeight = nullptr;
        static inline Selector* s_PreferredHeight = nullptr;
        static inline Selector* s_FlexibleHeight = nullptr;

    private:
        static void MakeSelectors();
        // The selector is read after MakeSelectors, hence by reference.
        static float Resolve(RectTransform* rect, Selector* const& property);
        // The larger of the two resolutions.
        static float AtLeast(RectTransform* rect, Selector* const& minimum, Selector* const& preferred);
        static float MinWidth(System::Object* element);
        static float PreferredWidth(System::Object* element);
        static float FlexibleWidth(System::Object* element);
        static float MinHeight(System::Object* element);
        static float PreferredHeight(System::Object* element);
        static float FlexibleHeight(System::Object* element);
    };

    void RegisterLayoutUtility(Vu2RidImage* image, const char* nameSpace);
}
