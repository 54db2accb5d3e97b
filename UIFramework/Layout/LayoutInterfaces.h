#pragma once
// The layout interfaces through which components take part in automatic
// layout: elements that report sizes, controllers that set rect transforms
// (groups drive their children, self controllers their own), and ignorers
// that take an object out of its parent group's layout. A negative size
// means the element expresses none on that measure. References of these
// types are held as System::Object* and called through Vu2Rid::AsInterface.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::UI
{
    class ILayoutElement : public System::Object
    {
        VU2RID_CLASS(ILayoutElement, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> CalculateLayoutInputHorizontal{"CalculateLayoutInputHorizontal", 0};
        static constexpr Vu2Rid::InterfaceMethod<void()> CalculateLayoutInputVertical{"CalculateLayoutInputVertical", 1};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_minWidth{"get_minWidth", 2};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_preferredWidth{"get_preferredWidth", 3};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_flexibleWidth{"get_flexibleWidth", 4};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_minHeight{"get_minHeight", 5};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_preferredHeight{"get_preferredHeight", 6};
        static constexpr Vu2Rid::InterfaceMethod<float()> get_flexibleHeight{"get_flexibleHeight", 7};
        static constexpr Vu2Rid::InterfaceMethod<int32_t()> get_layoutPriority{"get_layoutPriority", 8};
    };

    class ILayoutController : public System::Object
    {
        VU2RID_CLASS(ILayoutController, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void()> SetLayoutHorizontal{"SetLayoutHorizontal", 0};
        static constexpr Vu2Rid::InterfaceMethod<void()> SetLayoutVertical{"SetLayoutVertical", 1};
    };

    // A controller that drives its children's rect transforms. This one and
    // ILayoutSelfController are markers: a class names ILayoutController
    // beside them (an interface record implements no other).
    class ILayoutGroup : public System::Object
    {
        VU2RID_CLASS(ILayoutGroup, System::Object)
    };

    // A controller that drives its own rect transform.
    class ILayoutSelfController : public System::Object
    {
        VU2RID_CLASS(ILayoutSelfController, System::Object)
    };

    class ILayoutIgnorer : public System::Object
    {
        VU2RID_CLASS(ILayoutIgnorer, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<bool()> get_ignoreLayout{"get_ignoreLayout", 0};
    };

    // Whether the object's class implements the interface I. Unlike
    // Vu2Rid::AsInterface, true also for the interfaces without methods of
    // their own (ILayoutGroup, ILayoutSelfController), which have an empty
    // call table.
    template<class I>
    bool IsLayoutInterface(System::Object* object)
    {
        Vu2RidClass* klass = object != nullptr ? vu2rid_object_get_class(object) : nullptr;
        return klass != nullptr && vu2rid_class_is_subclass_of(klass, Vu2Rid::ClassOf<I>(), true);
    }

    void RegisterLayoutInterfaces(Vu2RidImage* image, const char* nameSpace);
}
