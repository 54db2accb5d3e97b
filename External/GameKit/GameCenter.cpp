#include "External/GameKit/GameCenter.h"

#include <cstring>
#include <deque>

#include "External/GameKit/GameKitImages.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace GameCenter
{
    namespace
    {
        struct QueuedEntry
        {
            const char* entryPoint = nullptr;
            bool hasArgument = false;
            int32_t argument = 0;
            std::unique_ptr<Delivery> delivery;
        };

        std::mutex s_QueueMutex;
        // Never destroyed: entries left at exit would release script handles
        // after the runtime is gone.
        std::deque<QueuedEntry>& s_Queue = *new std::deque<QueuedEntry>();

        void Append(QueuedEntry entry)
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            s_Queue.push_back(std::move(entry));
        }

        // The invocation of a static entry point of GameCenterPlatform by name.
        struct EntryPointCall
        {
            ScriptingInvocation invocation;
            explicit EntryPointCall(const char* entryPoint) : invocation(GetCoreScriptingClasses().gameCenterPlatform, entryPoint) {}
            bool Found() const { return !invocation.method.IsNull(); }
            void Run()
            {
                if (Found())
                    invocation.Invoke();
            }
        };

        // A method of the script GcLeaderboard, called on the object.
        void InvokeOnObject(ScriptingObjectPtr object, const char* methodName, const auto& addArguments)
        {
            ScriptingInvocation invocation(scripting_object_get_class(object), methodName);
            if (invocation.method.IsNull())
                return;
            invocation.object = object;
            addArguments(invocation.Arguments());
            invocation.Invoke();
        }

        ScriptingStringPtr NewString(const std::string& text) { return scripting_string_new(text.c_str(), (unsigned)text.size()); }

        GcUserProfileDataRecord ToProfileData(const PlayerRecord& player, ScriptingObjectPtr image)
        {
            return GcUserProfileDataRecord{NewString(player.alias), NewString(player.playerID), player.isFriend ? 1 : 0, image};
        }

        class PlayersDelivery : public Delivery
        {
        public:
            PlayersDelivery(PlayerFlow flow, std::vector<LoadedPlayer> players) : m_Flow(flow), m_Players(std::move(players)) {}
            void Deliver() override
            {
                const bool friends = m_Flow == PlayerFlow::Friends;
                const int32_t count = (int32_t)m_Players.size();
                InvokeGameCenterCallback(friends ? "ClearFriends" : "ClearUsers", count);
                for (int32_t i = 0; i < count; ++i)
                {
                    GcUserProfileDataRecord record = ToProfileData(m_Players[i].player, CreateEmptyUserImage());
                    InvokeGameCenterCallbackWithRecord(friends ? "SetFriends" : "SetUser", &record, i);
                }
                // Every photo request answers, a failed one with the placeholder.
                for (int32_t i = 0; i < count; ++i)
                    InvokeGameCenterCallback(friends ? "SetFriendImage" : "SetUserImage", CreateUserImage(m_Players[i].photo ? &*m_Players[i].photo : nullptr), i);
                if (friends)
                    InvokeGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
                else
                    InvokeGameCenterCallback("TriggerUsersCallbackWrapper");
            }

        private:
            PlayerFlow m_Flow;
            std::vector<LoadedPlayer> m_Players;
        };

        class AchievementDescriptionsDelivery : public Delivery
        {
        public:
            AchievementDescriptionsDelivery(std::vector<AchievementDescriptionRecord> descriptions, bool failed)
                : m_Descriptions(std::move(descriptions)), m_Failed(failed) {}
            void Deliver() override
            {
                const int32_t count = m_Failed ? 0 : (int32_t)m_Descriptions.size();
                InvokeGameCenterCallback("ClearAchievementDescriptions", count);
                for (int32_t i = 0; i < count; ++i)
                {
                    const AchievementDescriptionRecord& d = m_Descriptions[i];
                    GcAchievementDescriptionDataRecord record{NewString(d.identifier), NewString(d.title), nullptr, NewString(d.achievedDescription),
                                                              NewString(d.unachievedDescription), d.hidden ? 1 : 0, d.maximumPoints};
                    InvokeGameCenterCallbackWithRecord("SetAchievementDescription", &record, i);
                }
                for (int32_t i = 0; i < count; ++i)
                    if (m_Descriptions[i].image)
                        InvokeGameCenterCallback("SetAchievementDescriptionImage", GCImageToTexture2D(*m_Descriptions[i].image), i);
                InvokeGameCenterCallback("TriggerAchievementDescriptionCallback");
            }

        private:
            std::vector<AchievementDescriptionRecord> m_Descriptions;
            bool m_Failed;
        };

        class AchievementsDelivery : public Delivery
        {
        public:
            explicit AchievementsDelivery(std::vector<AchievementRecord> achievements) : m_Achievements(std::move(achievements)) {}
            void Deliver() override { InvokeGameCenterCallbackWithArray("AchievementCallbackWrapper", ToAchievementDataArray(m_Achievements)); }

        private:
            std::vector<AchievementRecord> m_Achievements;
        };

        class ScoresDelivery : public Delivery
        {
        public:
            explicit ScoresDelivery(std::vector<ScoreRecord> scores) : m_Scores(std::move(scores)) {}
            void Deliver() override { InvokeGameCenterCallbackWithArray("ScoreLoaderCallbackWrapper", ToScoreDataArray(m_Scores)); }

        private:
            std::vector<ScoreRecord> m_Scores;
        };

        class LeaderboardDelivery : public Delivery
        {
        public:
            LeaderboardDelivery(std::shared_ptr<LeaderboardTarget> target, LeaderboardResult result)
                : m_Target(std::move(target)), m_Result(std::move(result)) {}
            void Deliver() override
            {
                ScriptingObjectPtr board = m_Target != nullptr ? m_Target->Get() : nullptr;
                if (m_Result.succeeded && board != nullptr)
                {
                    ScriptingArrayPtr scores = ToScoreDataArray(m_Result.scores);
                    InvokeOnObject(board, "SetScores", [&](ScriptingArguments& arguments) { arguments.AddArray(scores); });
                    if (m_Result.localPlayerScore)
                    {
                        const GcScoreDataRecord local = ToScoreData(*m_Result.localPlayerScore);
                        InvokeOnObject(board, "SetLocalScore", [&](ScriptingArguments& arguments) { arguments.AddStruct(&local); });
                    }
                    const uint32_t maxRange = m_Result.maxRange;
                    InvokeOnObject(board, "SetMaxRange", [&](ScriptingArguments& arguments) { arguments.AddInt((int32_t)maxRange); });
                    ScriptingStringPtr title = NewString(m_Result.title);
                    InvokeOnObject(board, "SetTitle",
                                   [&](ScriptingArguments& arguments) { arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(title)); });
                }
                if (m_Target != nullptr)
                    m_Target->Release();
                InvokeGameCenterCallbackWithBool("LeaderboardCallbackWrapper", m_Result.succeeded);
            }

        private:
            std::shared_ptr<LeaderboardTarget> m_Target;
            LeaderboardResult m_Result;
        };
    }

    namespace
    {
        Presentation s_Presentation;
    }

    void SetGameCenterPresentation(const Presentation& presentation) { s_Presentation = presentation; }

    void JournalGameCenterCall(const char* call, const std::string& arguments) { WriteKitJournal(gk::kGameServiceKit, call, arguments); }

    std::string JoinedGameCenterArguments(const std::vector<std::string>& texts)
    {
        std::string joined;
        for (const std::string& text : texts)
            joined += (joined.empty() ? "" : ", ") + text;
        return joined;
    }
    const Presentation& GetGameCenterPresentation() { return s_Presentation; }

    void TriggerCallbackOnMainThread(const char* entryPoint) { Append(QueuedEntry{entryPoint, false, 0, nullptr}); }

    void TriggerCallbackOnMainThread(const char* entryPoint, int32_t argument) { Append(QueuedEntry{entryPoint, true, argument, nullptr}); }

    void TriggerDeliveryOnMainThread(std::unique_ptr<Delivery> delivery)
    {
        if (delivery != nullptr)
            Append(QueuedEntry{nullptr, false, 0, std::move(delivery)});
    }

    void ExecuteGameCenterCallbacks()
    {
        QueuedEntry entry;
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            if (s_Queue.empty())
                return;
            entry = std::move(s_Queue.front());
            s_Queue.pop_front();
        }
        if (entry.delivery != nullptr)
            entry.delivery->Deliver();
        else if (entry.hasArgument)
            InvokeGameCenterCallback(entry.entryPoint, entry.argument);
        else
            InvokeGameCenterCallback(entry.entryPoint);
    }

    size_t QueuedGameCenterCallbackCount()
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        return s_Queue.size();
    }

    void ClearGameCenterCallbacks()
    {
        std::deque<QueuedEntry> dropped;
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            dropped.swap(s_Queue);
        }
    }

    void InvokeGameCenterCallback(const char* entryPoint) { EntryPointCall(entryPoint).Run(); }

    void InvokeGameCenterCallback(const char* entryPoint, int32_t argument)
    {
        EntryPointCall call(entryPoint);
        call.invocation.Arguments().AddInt(argument);
        call.Run();
    }

    void InvokeGameCenterCallbackWithBool(const char* entryPoint, bool argument)
    {
        EntryPointCall call(entryPoint);
        call.invocation.Arguments().AddBoolean(argument);
        call.Run();
    }

    void InvokeGameCenterCallbackWithArray(const char* entryPoint, ScriptingArrayPtr array)
    {
        EntryPointCall call(entryPoint);
        call.invocation.Arguments().AddArray(array);
        call.Run();
    }

    void InvokeGameCenterCallback(const char* entryPoint, ScriptingObjectPtr object, int32_t index)
    {
        EntryPointCall call(entryPoint);
        call.invocation.Arguments().AddObject(object);
        call.invocation.Arguments().AddInt(index);
        call.Run();
    }

    void InvokeGameCenterCallbackWithRecord(const char* entryPoint, const void* record, int32_t index)
    {
        EntryPointCall call(entryPoint);
        call.invocation.Arguments().AddStruct(record);
        call.invocation.Arguments().AddInt(index);
        call.Run();
    }

    GcScoreDataRecord ToScoreData(const ScoreRecord& score)
    {
        const uint64_t bits = (uint64_t)score.value;
        return GcScoreDataRecord{NewString(score.leaderboardID), (int32_t)(uint32_t)(bits & 0xFFFFFFFFu), (int32_t)(uint32_t)(bits >> 32),
                                 score.date, NewString(score.formattedValue), NewString(score.playerID), score.rank};
    }

    ScriptingArrayPtr ToScoreDataArray(const std::vector<ScoreRecord>& scores)
    {
        ScriptingArrayPtr array = scripting_array_new(GetCoreScriptingClasses().gcScoreData, sizeof(GcScoreDataRecord), scores.size());
        for (size_t i = 0; i < scores.size(); ++i)
        {
            const GcScoreDataRecord record = ToScoreData(scores[i]);
            std::memcpy(scripting_array_element_ptr(array, i, sizeof(GcScoreDataRecord)), &record, sizeof(record));
        }
        return array;
    }

    ScriptingArrayPtr ToAchievementDataArray(const std::vector<AchievementRecord>& achievements)
    {
        ScriptingArrayPtr array =
            scripting_array_new(GetCoreScriptingClasses().gcAchievementData, sizeof(GcAchievementDataRecord), achievements.size());
        for (size_t i = 0; i < achievements.size(); ++i)
        {
            const AchievementRecord& a = achievements[i];
            const GcAchievementDataRecord record{NewString(a.identifier), a.percentComplete, a.completed ? 1 : 0, a.hidden ? 1 : 0,
                                                 a.lastReportedDate};
            std::memcpy(scripting_array_element_ptr(array, i, sizeof(GcAchievementDataRecord)), &record, sizeof(record));
        }
        return array;
    }

    void LeaderboardTarget::Set(ScriptingObjectPtr object)
    {
        Release();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Handle = scripting_gchandle_new(object);
        m_HasHandle = true;
    }

    ScriptingObjectPtr LeaderboardTarget::Get() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_HasHandle ? scripting_gchandle_get_target(m_Handle) : nullptr;
    }

    void LeaderboardTarget::Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_HasHandle)
            return;
        scripting_gchandle_free(m_Handle);
        m_HasHandle = false;
    }

    std::unique_ptr<Delivery> MakePlayersDelivery(PlayerFlow flow, std::vector<LoadedPlayer> players)
    {
        return std::make_unique<PlayersDelivery>(flow, std::move(players));
    }
    std::unique_ptr<Delivery> MakeAchievementDescriptionsDelivery(std::vector<AchievementDescriptionRecord> descriptions, bool failed)
    {
        return std::make_unique<AchievementDescriptionsDelivery>(std::move(descriptions), failed);
    }
    std::unique_ptr<Delivery> MakeAchievementsDelivery(std::vector<AchievementRecord> achievements)
    {
        return std::make_unique<AchievementsDelivery>(std::move(achievements));
    }
    std::unique_ptr<Delivery> MakeScoresDelivery(std::vector<ScoreRecord> scores) { return std::make_unique<ScoresDelivery>(std::move(scores)); }
    std::unique_ptr<Delivery> MakeLeaderboardDelivery(std::shared_ptr<LeaderboardTarget> target, LeaderboardResult result)
    {
        return std::make_unique<LeaderboardDelivery>(std::move(target), std::move(result));
    }
}
