#include "UIFramework/EventSystem/EventInterfaces.h"

namespace
{
    template<class I>
    void DescribeHandler(Vu2Rid::ClassBuilder<I>& c)
    {
        c.Abstract(ZuvevEngine::EventSystems::HandlerTraits<I>::kMethod);
        c.template Implements<ZuvevEngine::EventSystems::IEventSystemHandler>();
    }
}

using namespace ZuvevEngine::EventSystems;

VU2RID_DESCRIBE(IEventSystemHandler) {}
VU2RID_DESCRIBE(IPointerEnterHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IPointerExitHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IPointerDownHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IPointerUpHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IPointerClickHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IInitializePotentialDragHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IBeginDragHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IDragHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IEndDragHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IDropHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IScrollHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IUpdateSelectedHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(ISelectHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IDeselectHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(IMoveHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(ISubmitHandler) { DescribeHandler(c); }
VU2RID_DESCRIBE(ICancelHandler) { DescribeHandler(c); }
