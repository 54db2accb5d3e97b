#include "UIFramework/Layout/LayoutInterfaces.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::ILayoutElement)
{
    c.Abstract(CalculateLayoutInputHorizontal);
    c.Abstract(CalculateLayoutInputVertical);
    c.Abstract(get_minWidth);
    c.Abstract(get_preferredWidth);
    c.Abstract(get_flexibleWidth);
    c.Abstract(get_minHeight);
    c.Abstract(get_preferredHeight);
    c.Abstract(get_flexibleHeight);
    c.Abstract(get_layoutPriority);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::ILayoutController)
{
    c.Abstract(SetLayoutHorizontal);
    c.Abstract(SetLayoutVertical);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::ILayoutGroup) {}
VU2RID_DESCRIBE(ZuvevEngine::UI::ILayoutSelfController) {}
VU2RID_DESCRIBE(ZuvevEngine::UI::ILayoutIgnorer) { c.Abstract(get_ignoreLayout); }

namespace ZuvevEngine::UI
{
    void RegisterLayoutInterfaces(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<ILayoutElement>(image, nameSpace, "ILayoutElement");
        Vu2Rid::RegisterClass<ILayoutController>(image, nameSpace, "ILayoutController");
        Vu2Rid::RegisterClass<ILayoutGroup>(image, nameSpace, "ILayoutGroup");
        Vu2Rid::RegisterClass<ILayoutSelfController>(image, nameSpace, "ILayoutSelfController");
        Vu2Rid::RegisterClass<ILayoutIgnorer>(image, nameSpace, "ILayoutIgnorer");
    }
}
