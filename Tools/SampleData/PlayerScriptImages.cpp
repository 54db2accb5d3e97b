#include "Tools/SampleData/PlayerScriptImages.h"

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Game/GameAssembly.h"
#include "ServiceKits/ServiceKitsAssembly.h"
#include "Tools/SampleData/SampleScripts.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace PlayerScriptImages
{
    void QueueAll()
    {
        ZuvevEngine::UI::QueueRegistration();
        Game::QueueRegistration();
        CameraRigsAndInput::QueueRegistration();
        SampleScripts::QueueRegistration();
    }

    std::vector<std::string> AssemblyNames()
    {
        return {ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, ServiceKits::kAssemblyName, Game::kAssemblyName,
                CameraRigsAndInput::kAssemblyName, SampleScripts::kImageName};
    }
}
