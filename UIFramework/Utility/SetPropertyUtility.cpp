#include "UIFramework/Utility/SetPropertyUtility.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::SetPropertyUtility)
{
    VU2RID_METHOD(SetColor);
}

namespace ZuvevEngine::UI
{
    void RegisterSetPropertyUtility(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<SetPropertyUtility>(image, nameSpace, "SetPropertyUtility");
    }
}
