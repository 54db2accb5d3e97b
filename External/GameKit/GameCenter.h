#pragma once
// The game service's hand-over to script code: the callback queue the player
// loop drains, the immediate calls of GameCenterPlatform's entry points, and
// the native payloads of the service's results with their conversion into
// script objects.
//
// The service answers on its own completion threads. Nothing there touches
// script objects: a finished flow (friends with their photos, achievements,
// scores, a leaderboard, ...) is queued as one entry with its whole payload in
// native form, and the main thread turns it into script records, textures
// and arrays and calls the flow's entry points in order, all in one delivery.
// ExecuteGameCenterCallbacks delivers at most one entry per player-loop pass.
//
// Threads: TriggerCallbackOnMainThread and TriggerDeliveryOnMainThread from
// any thread; everything else on the main thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameService/GameService.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace GameCenter
{
    // A picture from the service: its size and PNG encoding.
    using Image = gk::GKImage;

    struct PlayerRecord
    {
        std::string alias;
        std::string playerID;
        bool isFriend = false;
    };

    // A player of a friends or users flow with the photo that arrived for
    // it; none when its photo failed (the profile keeps its blank image).
    struct LoadedPlayer
    {
        PlayerRecord player;
        std::optional<Image> photo;
    };

    struct AchievementRecord
    {
        std::string identifier;
        double percentComplete = 0.0;
        bool completed = false;
        bool hidden = false;
        int32_t lastReportedDate = 0;   // whole seconds since 1970
    };

    struct AchievementDescriptionRecord
    {
        std::string identifier;
        std::string title;
        std::string achievedDescription;
        std::string unachievedDescription;
        bool hidden = false;
        int32_t maximumPoints = 0;
        std::optional<Image> image;   // none when its image failed to load
    };

    struct ScoreRecord
    {
        std::string leaderboardID;
        int64_t value = 0;
        int32_t date = 0;   // whole seconds since 1970
        std::string formattedValue;
        std::string playerID;
        int32_t rank = 0;
    };

    // The script records as the engine writes them into script memory: the
    // field order and natural alignment of GcUserProfileData,
    // GcAchievementDescriptionData, GcAchievementData and GcScoreData.
    struct GcUserProfileDataRecord
    {
        ScriptingStringPtr userName;
        ScriptingStringPtr userID;
        int32_t isFriend;
        ScriptingObjectPtr image;
    };
    struct GcAchievementDescriptionDataRecord
    {
        ScriptingStringPtr identifier;
        ScriptingStringPtr title;
        ScriptingObjectPtr image;
        ScriptingStringPtr achievedDescription;
        ScriptingStringPtr unachievedDescription;
        int32_t hidden;
        int32_t points;
    };
    struct GcAchievementDataRecord
    {
        ScriptingStringPtr identifier;
        double percentCompleted;
        int32_t completed;
        int32_t hidden;
        int32_t lastReportedDate;
    };
    struct GcScoreDataRecord
    {
        ScriptingStringPtr category;
        int32_t valueLow;
        int32_t valueHigh;
        int32_t date;
        ScriptingStringPtr formattedValue;
        ScriptingStringPtr playerID;
        int32_t rank;
    };

    // One queued entry whose payload the main thread converts and delivers.
    class Delivery
    {
    public:
        virtual ~Delivery() = default;
        virtual void Deliver() = 0;
    };

    // Where the service's views go: the shell installs the player's focus
    // switch and the root view controller (null: the views are not shown).
    struct Presentation
    {
        void (*setPlayerFocus)(bool focused) = nullptr;
        display::ViewController* (*rootViewController)() = nullptr;
    };
    void SetGameCenterPresentation(const Presentation& presentation);
    const Presentation& GetGameCenterPresentation();

    // Writes one request of the scripts to the kit journal (kit
    // "GameCenter"), service or not, as "call(arguments)".
    void JournalGameCenterCall(const char* call, const std::string& arguments = std::string());
    // The texts joined by ", ".
    std::string JoinedGameCenterArguments(const std::vector<std::string>& texts);

    // Append to the back of the queue (any thread).
    void TriggerCallbackOnMainThread(const char* entryPoint);
    void TriggerCallbackOnMainThread(const char* entryPoint, int32_t argument);
    void TriggerDeliveryOnMainThread(std::unique_ptr<Delivery> delivery);
    // Takes at most one entry from the front (under the queue's lock) and
    // delivers it after releasing the lock, so a delivery may queue again.
    void ExecuteGameCenterCallbacks();
    size_t QueuedGameCenterCallbackCount();
    // Drops every queued entry undelivered (shutdown, tests).
    void ClearGameCenterCallbacks();

    // Calls of GameCenterPlatform's static entry points at once, on the main
    // thread; a missing entry point calls nothing, and what the script
    // throws is logged.
    void InvokeGameCenterCallback(const char* entryPoint);
    void InvokeGameCenterCallback(const char* entryPoint, int32_t argument);
    void InvokeGameCenterCallbackWithBool(const char* entryPoint, bool argument);
    void InvokeGameCenterCallbackWithArray(const char* entryPoint, ScriptingArrayPtr array);
    // An object (or a record, by address) and an index.
    void InvokeGameCenterCallback(const char* entryPoint, ScriptingObjectPtr object, int32_t index);
    void InvokeGameCenterCallbackWithRecord(const char* entryPoint, const void* record, int32_t index);

    // Conversions, main thread (images: GameKitImages.h).
    ScriptingArrayPtr ToScoreDataArray(const std::vector<ScoreRecord>& scores);
    GcScoreDataRecord ToScoreData(const ScoreRecord& score);
    ScriptingArrayPtr ToAchievementDataArray(const std::vector<AchievementRecord>& achievements);

    // The script GcLeaderboard a native leaderboard request reports to: a
    // strong handle, set on the main thread by RegisterManagedSelf and
    // released there once its load is delivered or the request is destroyed,
    // so the script object is not kept past them.
    class LeaderboardTarget
    {
    public:
        ~LeaderboardTarget() { Release(); }
        void Set(ScriptingObjectPtr object);
        // Null once released.
        ScriptingObjectPtr Get() const;
        void Release();

    private:
        mutable std::mutex m_Mutex;
        ScriptingGCHandle m_Handle{};
        bool m_HasHandle = false;
    };

    // The flows, queued whole. Friends and users: Clear (n), Set (record, i)
    // with a blank image each, SetImage (photo, or the placeholder for a failed
    // one, i) per player, then the
    // trigger (with 1 for friends).
    enum class PlayerFlow { Friends, Users };
    std::unique_ptr<Delivery> MakePlayersDelivery(PlayerFlow flow, std::vector<LoadedPlayer> players);
    // Success: Clear (n), Set (record, i), SetImage (image, i) per loaded
    // image, Trigger. Failure: Clear (0), Trigger.
    std::unique_ptr<Delivery> MakeAchievementDescriptionsDelivery(std::vector<AchievementDescriptionRecord> descriptions, bool failed);
    std::unique_ptr<Delivery> MakeAchievementsDelivery(std::vector<AchievementRecord> achievements);
    std::unique_ptr<Delivery> MakeScoresDelivery(std::vector<ScoreRecord> scores);
    // Success: SetScores, SetLocalScore (when there is one), SetMaxRange and
    // SetTitle on the target (when it is still there), then
    // LeaderboardCallbackWrapper (true); failure: only (false). The target
    // is released afterwards.
    struct LeaderboardResult
    {
        bool succeeded = false;
        std::vector<ScoreRecord> scores;
        std::optional<ScoreRecord> localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;
    };
    std::unique_ptr<Delivery> MakeLeaderboardDelivery(std::shared_ptr<LeaderboardTarget> target, LeaderboardResult result);
}
