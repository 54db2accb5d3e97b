#pragma once
// For tests of code that reaches the game service through the kit: the
// scripted service with a player, and the reset to no service with nothing
// queued and the platform's statics empty.

#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "PlatformDependent/iPhonePlayer/GameCenter.h"
#include "PlatformDependent/iPhonePlayer/GameServiceStandIn.h"

namespace ServiceKitsTest
{
    inline void ResetGameService()
    {
        ::GameCenter::SetScriptedGameService({});
        ::GameCenter::ClearGameCenterCallbacks();
        ZuvevEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetForTests();
    }

    // A service with a player, signed in from the start or not.
    inline ::GameCenter::ScriptedGameService ServiceWithPlayer(bool signedIn)
    {
        ::GameCenter::ScriptedGameService service;
        service.available = true;
        service.signedIn = signedIn;
        service.localPlayer = {"Ann", "G:1", false};
        return service;
    }
}
