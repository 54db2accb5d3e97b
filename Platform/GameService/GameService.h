#pragma once
// The platform's game service, headless: the classes the engine's social
// backend resolves by name once the service's bundle is loaded (GKPlayer,
// GKLocalPlayer, GKScore, GKAchievement, GKAchievementDescription,
// GKLeaderboard, GKGameCenterViewController, registered in app's class
// registry), with the operations and completion handlers the backend calls.
//
// The bundle loads only when the kit mode "GameCenter" says "local", or a
// test installed a scripted service (Testing/ScriptedGameService.h);
// otherwise LoadGameServiceBundle fails and no class is registered, which the
// backend treats as a device without the service.
//
// Local mode: one player on this device (alias and identifier from the
// bundle keys "GameServicePlayerAlias" and "GameServicePlayerID", else
// "Player" and "G:1"), signed out at start; no friends, no photos, no
// achievement descriptions. Reported scores and progress are kept for the
// run and answered by later loads. Completions run inside the request.
//
// A presented view (a GKGameCenterViewController, or the login view of a
// scripted service) finishes at the kit's next pump (PumpKitReplies).
//
// Threads: requests on the main thread. A completion handler runs inside the
// request, or, for a scripted service that asks for it, on a thread of its
// own or when the test releases it; the service's state is locked inside.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Application/ClassRegistry.h"
#include "Platform/Display/ViewController.h"

namespace gk
{
    inline constexpr const char kGameServiceKit[] = "GameCenter";
    inline constexpr const char kGameKitBundlePath[] = "/System/Library/Frameworks/GameKit.framework";

    // A failed request; null when it succeeded.
    struct GKError
    {
        std::string description;
    };
    using ErrorPtr = std::shared_ptr<const GKError>;

    // A picture from the service: its size in points and its PNG encoding.
    struct GKImage
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> png;
    };
    using ImagePtr = std::shared_ptr<const GKImage>;

    // Opens the service's bundle: true (classes registered) when the path is
    // kGameKitBundlePath and the service is there; loading again is harmless.
    bool LoadGameServiceBundle(const std::string& path);
    // Unregisters the classes and forgets every state (tests).
    void ResetGameService();

    class GKPlayer : public app::Object
    {
    public:
        std::string alias;
        std::string playerID;
        // Older generation only: the service's own friend flag.
        bool isFriend = false;

        // Size 0 is the small photo. No photo: a null image with an error.
        void loadPhotoForSize(int size, std::function<void(ImagePtr, ErrorPtr)> handler) const;
        // The known players among the identifiers, in the order asked.
        static void loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                              std::function<void(std::vector<std::shared_ptr<GKPlayer>>, ErrorPtr)> handler);
    };
    using PlayerPtr = std::shared_ptr<GKPlayer>;

    class GKLocalPlayer : public GKPlayer
    {
    public:
        // The one local player (alias and identifier fixed once the bundle
        // loads; the backend shows them only while signed in).
        static std::shared_ptr<GKLocalPlayer> localPlayer();

        bool isAuthenticated() const;
        bool isUnderage() const;

        // Newer generation: the handler runs with a login view to present
        // (then again when it finishes) or with none once the sign-in ends.
        void setAuthenticateHandler(std::function<void(display::ViewController*, ErrorPtr)> handler);
        // Older generation.
        void authenticateWithCompletionHandler(std::function<void(ErrorPtr)> handler);
        // Newer generation: the friends as players.
        void loadFriendPlayersWithCompletionHandler(std::function<void(std::vector<PlayerPtr>, ErrorPtr)> handler);
        // Older generation: the friends' identifiers.
        void loadFriendsWithCompletionHandler(std::function<void(std::vector<std::string>, ErrorPtr)> handler);
    };

    class GKScore : public app::Object
    {
    public:
        // The board: `leaderboardIdentifier` in the newer generation,
        // `category` in the older; both name the same field.
        std::string leaderboardIdentifier;
        int64_t value = 0;
        uint64_t context = 0;
        int32_t date = 0;   // whole seconds since 1970
        std::string formattedValue;
        // The player: `player` in the newer generation, `playerID` in the older.
        std::string playerID;
        PlayerPtr player;
        int32_t rank = 0;

        static void reportScores(const std::vector<std::shared_ptr<GKScore>>& scores, std::function<void(ErrorPtr)> handler);
    };
    using ScorePtr = std::shared_ptr<GKScore>;

    class GKAchievement : public app::Object
    {
    public:
        std::string identifier;
        double percentComplete = 0.0;
        bool completed = false;
        bool hidden = false;
        int32_t lastReportedDate = 0;
        bool showsCompletionBanner = false;

        static void loadAchievementsWithCompletionHandler(std::function<void(std::vector<std::shared_ptr<GKAchievement>>, ErrorPtr)> handler);
        static void reportAchievements(const std::vector<std::shared_ptr<GKAchievement>>& achievements, std::function<void(ErrorPtr)> handler);
        static void resetAchievementsWithCompletionHandler(std::function<void(ErrorPtr)> handler);
    };
    using AchievementPtr = std::shared_ptr<GKAchievement>;

    class GKAchievementDescription : public app::Object
    {
    public:
        std::string identifier;
        std::string title;
        std::string achievedDescription;
        std::string unachievedDescription;
        bool hidden = false;
        int32_t maximumPoints = 0;

        static void loadAchievementDescriptionsWithCompletionHandler(
            std::function<void(std::vector<std::shared_ptr<GKAchievementDescription>>, ErrorPtr)> handler);
        void loadImageWithCompletionHandler(std::function<void(ImagePtr, ErrorPtr)> handler) const;
    };
    using AchievementDescriptionPtr = std::shared_ptr<GKAchievementDescription>;

    class GKLeaderboard : public app::Object
    {
    public:
        // Restricts the board to these players; false when one is unknown.
        bool initWithPlayerIDs(const std::vector<std::string>& playerIDs);

        // `identifier` in the newer generation, `category` in the older.
        std::string identifier;
        int playerScope = 0;   // 0 everyone, 1 friends
        int timeScope = 2;     // 0 today, 1 week, 2 all time
        int rangeLocation = 1; // 1-based
        int rangeLength = 25;

        // Answers the ranked scores of the range; afterwards localPlayerScore,
        // maxRange and title hold the board's answer. The board must live
        // until its handler has run.
        void loadScoresWithCompletionHandler(std::function<void(std::vector<ScorePtr>, ErrorPtr)> handler);
        bool isLoading() const;
        ScorePtr localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;

    private:
        std::vector<std::string> m_PlayerIDs;
        std::shared_ptr<bool> m_Loading = std::make_shared<bool>(false);
    };

    // The service's own view (leaderboards, achievements). It finishes at the
    // kit's next pump while presented, calling its finish handler once.
    class GKGameCenterViewController : public app::Object, public display::ViewController
    {
    public:
        GKGameCenterViewController();
        ~GKGameCenterViewController() override;
        const char* ClassName() const override { return "GKGameCenterViewController"; }

        int viewState = 0;   // 0 leaderboards, 1 achievements
        std::string leaderboardIdentifier;
        int leaderboardTimeScope = 2;
        std::function<void(GKGameCenterViewController*)> gameCenterControllerDidFinish;
    };
}
