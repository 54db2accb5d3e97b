#include <gtest/gtest.h>

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputRegistration.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace
{
    // A class the runtime refuses (an unregistered field type, uncovered
    // bytes, a missing interface method) is logged and left out of the image.
    TEST(CrossPlatformInputRegistration, EveryClassIsInTheImage)
    {
        RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
        RegisterTestImageOnce(CameraRigsAndInput::RegisterCameraRigsAndInputAssembly);
        Vu2Rid::StartRuntimeForTests();
        Vu2RidImage* image = vu2rid_assembly_get_image(vu2rid_domain_assembly_open(vu2rid_domain_get(), CameraRigsAndInput::kAssemblyName));
        ASSERT_NE(nullptr, image);
        for (const char* name : {"VirtualAxis", "VirtualButton", "VirtualInput", "MobileInput", "StandaloneInput", "ActiveInputMethod",
                                 "CrossPlatformInputManager", "AxisTouchButton", "ButtonHandler", "InputAxisScrollbar", "AxisOption",
                                 "ControlStyle", "ControlAxes", "Joystick", "TouchPad", "AxisMappingType", "AxisMapping", "TiltAxis",
                                 "TiltInput", "MobileControlRig"})
            EXPECT_NE(nullptr, vu2rid_class_from_name(image, CameraRigsAndInput::kCrossPlatformInputNamespace, name)) << name;
    }
}
