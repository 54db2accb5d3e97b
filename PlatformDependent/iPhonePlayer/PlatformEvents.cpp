#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

#include "PlatformDependent/iPhonePlayer/PlatformServices.h"
#include "Platform/Device/ShellKeyboard.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
    // Clears the flag; when it was set, calls the static script method (an
    // exception is logged by the invocation and does not stop the others).
    void FireIfRaised(bool& flag, ScriptingMethodVu2Rid CoreScriptingClasses::*method)
    {
        if (!flag)
            return;
        flag = false;
        if (GetMonoManagerPtr() == nullptr)
            return;
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        if (core == nullptr || (core->*method).IsNull())
            return;
        ScriptingInvocation invocation(core->*method);
        invocation.Invoke();
    }
}

namespace iphone
{
    void DeliverPlatformEvents()
    {
        PlatformEventFlags& flags = GetPlatformEventFlags();
        FireIfRaised(flags.displaysUpdated, &CoreScriptingClasses::fireDisplaysUpdated);
        FireIfRaised(flags.adBannerClicked, &CoreScriptingClasses::fireBannerWasClicked);
        FireIfRaised(flags.adBannerLoaded, &CoreScriptingClasses::fireBannerWasLoaded);
        FireIfRaised(flags.adBannerFailedToLoad, &CoreScriptingClasses::fireBannerFailedToLoad);
        FireIfRaised(flags.adInterstitialLoaded, &CoreScriptingClasses::fireInterstitialWasLoaded);
        FireIfRaised(flags.adInterstitialViewed, &CoreScriptingClasses::fireInterstitialWasViewed);
        if (flags.avCaptureAuth)
        {
            flags.avCaptureAuth = false;
            FireAVCaptureAuth();
        }
        if (flags.willPause)
        {
            flags.willPause = false;
            SendMessageToEveryone(kPlayerPause, MessageData::Bool(true));
        }
        if (flags.willResume)
        {
            flags.willResume = false;
            SendMessageToEveryone(kPlayerPause, MessageData::Bool(false));
        }
        // The platform kits' queued replies, once per frame.
        PumpKitReplies();
    }

    void DeliverZuvevUIEvents()
    {
        PlatformEventFlags& flags = GetPlatformEventFlags();
        if (!flags.keyboardShouldShow)
            return;
        flags.keyboardShouldShow = false;
        ZuvevKeyboard_Show();
    }
}
