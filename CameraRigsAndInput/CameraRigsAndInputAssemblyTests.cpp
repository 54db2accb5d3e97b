#include <gtest/gtest.h>

#include <string>

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace
{
    TEST(CameraRigsAndInputAssembly, RegistersItsImageUnderItsName)
    {
        RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
        RegisterTestImageOnce(CameraRigsAndInput::RegisterCameraRigsAndInputAssembly);
        Vu2Rid::StartRuntimeForTests();
        Vu2RidAssembly* assembly = vu2rid_domain_assembly_open(vu2rid_domain_get(), CameraRigsAndInput::kAssemblyName);
        ASSERT_NE(assembly, nullptr);
        EXPECT_EQ(std::string(vu2rid_image_get_name(vu2rid_assembly_get_image(assembly))), CameraRigsAndInput::kAssemblyName);
    }
}
