#include "UIFramework/UIHelperTestClasses.h"

#include "EngineScriptingAPI/Events/EventRegistration.h"

VU2RID_DESCRIBE(UIHelperTests::TweenHost) {}
VU2RID_DESCRIBE(UIHelperTests::Recorder)
{
    VU2RID_METHOD(OnColor);
    VU2RID_METHOD(OnFloat);
}
VU2RID_DESCRIBE(UIHelperTests::FloatAndReference)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Reference);
}

namespace UIHelperTests
{
    void RegisterUIHelperTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        Vu2Rid::RegisterClass<TweenHost>(image, kNamespace, "TweenHost");
        Vu2Rid::RegisterClass<Recorder>(image, kNamespace, "Recorder");
        Vu2Rid::RegisterValueType<FloatAndReference>(image, kNamespace, "FloatAndReference");
    }
}
