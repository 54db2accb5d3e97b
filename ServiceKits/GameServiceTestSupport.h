#pragma once
// For tests of code that reaches the game service through the kit: the
// scripted service with a player, and the reset to no service with nothing
// queued and the platform's statics empty.

#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "External/GameKit/GameCenter.h"
#include "External/GameKit/GcAchievement.h"
#include "External/GameKit/GcLocalUser.h"
#include "Platform/GameService/Testing/ScriptedGameService.h"
#include "Platform/KitJournal/KitJournal.h"

namespace ServiceKitsTest
{
    // Where the requests of the service installed last start in the kit
    // journal (a journal cleared since starts over).
    inline size_t& GameServiceCallsStart()
    {
        static size_t s_Start = 0;
        return s_Start;
    }
    inline void MarkGameServiceCalls() { GameServiceCallsStart() = GetKitJournal().size(); }

    // The scripts' requests of the game service since the service was
    // installed, each "call(arguments)".
    inline std::vector<std::string> GameServiceCalls()
    {
        const std::vector<KitJournalEntry>& journal = GetKitJournal();
        std::vector<std::string> calls;
        for (size_t i = GameServiceCallsStart() <= journal.size() ? GameServiceCallsStart() : 0; i < journal.size(); ++i)
            if (journal[i].kit == ::gk::kGameServiceKit)
                calls.push_back(journal[i].call + "(" + journal[i].arguments + ")");
        return calls;
    }

    inline void ResetGameService()
    {
        ::gk::ResetGameService();
        ::GameCenter::ResetGameKitForTests();
        ::GameCenter::ResetAchievementsForTests();
        ::GameCenter::ClearGameCenterCallbacks();
        ZuvevEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetForTests();
        MarkGameServiceCalls();
    }

    // Installs the scripted service and lets the backend find it.
    inline void UseScriptedGameService(const ::gk::ScriptedGameService& service)
    {
        ::gk::SetScriptedGameService(service);
        ::GameCenter::ResetGameKitForTests();
        ::GameCenter::ResetAchievementsForTests();
        MarkGameServiceCalls();
    }

    // A service with a player, signed in from the start or not.
    inline ::gk::ScriptedGameService ServiceWithPlayer(bool signedIn)
    {
        ::gk::ScriptedGameService service;
        service.signedIn = signedIn;
        service.localPlayer = { "Ann", "G:1", std::nullopt };
        return service;
    }
}
