#pragma once
// The handler interfaces of the event system: a component that wants an
// event implements the matching interface (VU2RID_VIRTUAL of the method,
// then c.Implements<I>()), and ExecuteEvents finds and calls it. Each one
// extends IEventSystemHandler and declares one method taking its event data.
//
// HandlerTraits<I> names an interface's method and event data type, for the
// dispatch templates of ExecuteEvents.

#include "UIFramework/EventSystem/AxisEventData.h"
#include "UIFramework/EventSystem/PointerEventData.h"

namespace ZuvevEngine::EventSystems
{
    // The empty base of every handler interface.
    class IEventSystemHandler : public System::Object
    {
        VU2RID_CLASS(IEventSystemHandler, System::Object)
    };

    template<class I>
    struct HandlerTraits;

#define ZUVEV_UI_HANDLER_INTERFACE(Interface, MethodName, Data, Function)                                       \
    class Interface : public System::Object                                                            \
    {                                                                                                  \
        VU2RID_CLASS(Interface, System::Object)                                                        \
    public:                                                                                            \
        static constexpr Vu2Rid::InterfaceMethod<void(Data*)> MethodName{#MethodName, 0};              \
    };                                                                                                 \
    template<>                                                                                         \
    struct HandlerTraits<Interface>                                                                    \
    {                                                                                                  \
        typedef Data EventData;                                                                        \
        static constexpr const Vu2Rid::InterfaceMethod<void(Data*)>& kMethod = Interface::MethodName;  \
        static constexpr const char kName[] = #Interface;                                              \
        /* the event function's accessor in ExecuteEvents, without "get_" */                          \
        static constexpr const char kFunctionName[] = #Function;                                       \
    };

    ZUVEV_UI_HANDLER_INTERFACE(IPointerEnterHandler, OnPointerEnter, PointerEventData, pointerEnterHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IPointerExitHandler, OnPointerExit, PointerEventData, pointerExitHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IPointerDownHandler, OnPointerDown, PointerEventData, pointerDownHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IPointerUpHandler, OnPointerUp, PointerEventData, pointerUpHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IPointerClickHandler, OnPointerClick, PointerEventData, pointerClickHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData, initializePotentialDrag)
    ZUVEV_UI_HANDLER_INTERFACE(IBeginDragHandler, OnBeginDrag, PointerEventData, beginDragHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IDragHandler, OnDrag, PointerEventData, dragHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IEndDragHandler, OnEndDrag, PointerEventData, endDragHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IDropHandler, OnDrop, PointerEventData, dropHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IScrollHandler, OnScroll, PointerEventData, scrollHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData, updateSelectedHandler)
    ZUVEV_UI_HANDLER_INTERFACE(ISelectHandler, OnSelect, BaseEventData, selectHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IDeselectHandler, OnDeselect, BaseEventData, deselectHandler)
    ZUVEV_UI_HANDLER_INTERFACE(IMoveHandler, OnMove, AxisEventData, moveHandler)
    ZUVEV_UI_HANDLER_INTERFACE(ISubmitHandler, OnSubmit, BaseEventData, submitHandler)
    ZUVEV_UI_HANDLER_INTERFACE(ICancelHandler, OnCancel, BaseEventData, cancelHandler)

#undef ZUVEV_UI_HANDLER_INTERFACE

    // Calls f.template operator()<I>() for each handler interface, in the
    // order above (registration, tests).
    template<class F>
    void ForEachHandlerInterface(F&& f)
    {
        f.template operator()<IPointerEnterHandler>();
        f.template operator()<IPointerExitHandler>();
        f.template operator()<IPointerDownHandler>();
        f.template operator()<IPointerUpHandler>();
        f.template operator()<IPointerClickHandler>();
        f.template operator()<IInitializePotentialDragHandler>();
        f.template operator()<IBeginDragHandler>();
        f.template operator()<IDragHandler>();
        f.template operator()<IEndDragHandler>();
        f.template operator()<IDropHandler>();
        f.template operator()<IScrollHandler>();
        f.template operator()<IUpdateSelectedHandler>();
        f.template operator()<ISelectHandler>();
        f.template operator()<IDeselectHandler>();
        f.template operator()<IMoveHandler>();
        f.template operator()<ISubmitHandler>();
        f.template operator()<ICancelHandler>();
    }
}
