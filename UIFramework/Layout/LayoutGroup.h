#pragma once
// ZuvevEngine.UI.LayoutGroup: the base of the components that size and place
// the child rect transforms of their own rect. As a layout element it
// answers the totals its last calculation stored; as a controller it places
// the children it collected at the start of the pass (active rect
// transforms, less those whose every ignorer answers true). Positions are
// measured from the left and top edges of the rect, inside the padding;
// childAlignment places what does not fill it. Every change that can move a
// child marks the layout dirty while the group is active; a nested group is
// not marked by its own resize, which its parent's layout makes. Main thread.

#include <type_traits>

#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Text/TextGenerationSettings.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::UI
{
    class LayoutGroup : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(LayoutGroup, EventSystems::UIBehaviour)
    public:
        typedef System::Collections::Generic::List<RectTransform*> RectList;

        RectOffset* m_Padding;
        TextAnchor m_ChildAlignment;
        ObjectRef<RectTransform> m_Rect;
        DrivenRectTransformTracker m_Tracker;
        Vector2 m_TotalMinSize;
        Vector2 m_TotalPreferredSize;
        Vector2 m_TotalFlexibleSize;
        RectList* m_RectChildren;

        // A zero padding and an empty child list.
        void Ctor();

        RectOffset* get_padding() { return m_Padding; }
        void set_padding(RectOffset* value) { SetProperty(m_Padding, value); }
        TextAnchor get_childAlignment() { return m_ChildAlignment; }
        void set_childAlignment(TextAnchor value) { SetProperty(m_ChildAlignment, value); }
        RectTransform* get_rectTransform();
        RectList* get_rectChildren() { return m_RectChildren; }

        // The element: collects the children (derived groups then compute
        // their totals), and answers the stored totals.
        virtual void CalculateLayoutInputHorizontal();
        virtual void CalculateLayoutInputVertical() = 0;
        virtual float get_minWidth() { return GetTotalMinSize(0); }
        virtual float get_preferredWidth() { return GetTotalPreferredSize(0); }
        virtual float get_flexibleWidth() { return GetTotalFlexibleSize(0); }
        virtual float get_minHeight() { return GetTotalMinSize(1); }
        virtual float get_preferredHeight() { return GetTotalPreferredSize(1); }
        virtual float get_flexibleHeight() { return GetTotalFlexibleSize(1); }
        virtual int32_t get_layoutPriority() { return 0; }
        // The controller.
        virtual void SetLayoutHorizontal() = 0;
        virtual void SetLayoutVertical() = 0;

        // No parent, or a parent without any layout group (enabled or not).
        bool get_isRootLayoutGroup();

        void OnEnable() override;
        void OnDisable() override;
        void OnDidApplyAnimationProperties() override;
        void OnRectTransformDimensionsChange() override;
        virtual void OnTransformChildrenChanged();

    protected:
        // Axis 0 is x (width), 1 is y (height).
        float GetTotalMinSize(int32_t axis) { return AlongAxis(m_TotalMinSize, axis); }
        float GetTotalPreferredSize(int32_t axis) { return AlongAxis(m_TotalPreferredSize, axis); }
        float GetTotalFlexibleSize(int32_t axis) { return AlongAxis(m_TotalFlexibleSize, axis); }
        void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
        // Where content of that size (without padding) starts along axis, by the alignment.
        float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
        // Anchors rect to the left (axis 0) or top (axis 1) edge, pos inside it, of that size.
        void SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size);
        // Padding along axis: left + right for 0, top + bottom for 1.
        int32_t PaddingAlong(int32_t axis) { return axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical(); }
        // The size of the group's own rect along axis.
        float SizeAlong(int32_t axis);
        static float AlongAxis(Vector2 v, int32_t axis) { return axis == 0 ? v.x : v.y; }

        // Marks the layout for rebuild when active.
        void SetDirty();

        // Stores the value and marks the layout dirty unless it equals the
        // current one: values by the runtime's value equality, references
        // by Equals (two nulls are equal).
        template<class T>
        void SetProperty(T& currentValue, T newValue)
        {
            if constexpr (std::is_pointer_v<T>)
            {
                if ((currentValue == nullptr && newValue == nullptr) || (currentValue != nullptr && currentValue->Equals(newValue)))
                    return;
            }
            else if (Vu2Rid::ValueEquals(Vu2Rid::ClassOf<T>(), &currentValue, &newValue))
                return;
            currentValue = newValue;
            SetDirty();
        }
    };

    void RegisterLayoutGroup(Vu2RidImage* image, const char* nameSpace);
}
