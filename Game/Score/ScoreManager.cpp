#include "Game/Score/ScoreManager.h"

#include <string>

#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "Game/GameConfig.h"
#include "Game/GameHookLog.h"
#include "Game/SoundManager.h"
#include "Game/UI/HudNewHighScore.h"
#include "Game/UI/MenuLogic.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/UM_GameServiceManager.h"

VU2RID_DESCRIBE(Game::ScoreManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(gamesPlayed);
    VU2RID_FIELD(score);
    VU2RID_FIELD(bestScore);
    VU2RID_FIELD(coins);
    VU2RID_FIELD(runCoins);
    VU2RID_FIELD(totalCoins);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(InitGameCenter);
    VU2RID_METHOD(LoadData);
    VU2RID_METHOD(CoinUpdate);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(OnTriggerScore);
    VU2RID_METHOD(OnCollectCoin);
    VU2RID_METHOD(OnCollectAllBonusLetters);
    VU2RID_METHOD(AddCoins);
    VU2RID_METHOD(UseCoins);
    VU2RID_METHOD(AddVideoCoins);
    VU2RID_METHOD(SaveData);
    VU2RID_METHOD(ShowLeaderboardUI);
    VU2RID_METHOD(ShowAchievementUI);
    VU2RID_METHOD(AchievementUnlockAllCars);
    VU2RID_METHOD(AchievementUnlockAllEggs);
}

namespace Game
{
    ZuvevEngine::ObjectRef<ScoreManager> ScoreManager::instance;

    namespace
    {
        int32_t Load(const char* key) { return CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(key), 0); }
        void Store(const char* key, int32_t value) { CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(key), value); }

        UM_GameServiceManager& Service() { return *UM_GameServiceManager::get_instance(); }

        void Unlock(const char* achievement)
        {
            if (Service().get_IsConnected())
                Service().UnlockAchievement(Vu2Rid::NewString(achievement));
        }

        // Unlocks each achievement of the ladder whose threshold value reaches,
        // stopping at the first it does not.
        template<size_t N>
        void UnlockLadder(const GameServiceIds::Threshold (&ladder)[N], int32_t value)
        {
            for (const GameServiceIds::Threshold& step : ladder)
            {
                if (value < step.value)
                    return;
                Unlock(step.achievement);
            }
        }
    }

    void ScoreManager::Awake() { instance = this; }

    void ScoreManager::Start() { StartCoroutine(InitGameCenter()); }

    System::Collections::IEnumerator* ScoreManager::InitGameCenter()
    {
        co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(kConnectDelay);
        Service().Connect();
    }

    void ScoreManager::LoadData()
    {
        NoteHook("ScoreManager.LoadData");
        bestScore = Load(PreferenceKeys::kBestScore);
        gamesPlayed = Load(PreferenceKeys::kGamesPlayed);
        coins = Load(PreferenceKeys::kCoins);
        totalCoins = Load(PreferenceKeys::kTotalCoins);
    }

    void ScoreManager::CoinUpdate()
    {
        NoteHook("ScoreManager.CoinUpdate");
        if (MenuLogic::instance)
            MenuLogic::instance->textCoins->set_text(Vu2Rid::NewString(std::to_string(coins).c_str()));
    }

    void ScoreManager::OnGameStart()
    {
        NoteHook("ScoreManager.OnGameStart");
        ++gamesPlayed;
        score = 0;
        runCoins = 0;
    }

    void ScoreManager::OnGameOver()
    {
        NoteHook("ScoreManager.OnGameOver");
        SaveData();
    }

    void ScoreManager::OnTriggerScore(int32_t number)
    {
        score = number;
        if (score > bestScore)
            HudNewHighScore::instance->Show();
        if (MenuLogic::instance)
            MenuLogic::instance->OnTriggerScore();
    }

    void ScoreManager::OnCollectCoin()
    {
        ++runCoins;
        ++coins;
        CoinUpdate();
    }

    void ScoreManager::StoreCoins()
    {
        Store(PreferenceKeys::kCoins, coins);
        CryptoPlayerPrefs::Save();
    }

    void ScoreManager::OnCollectAllBonusLetters()
    {
        coins += kBonusWordCoins;
        CoinUpdate();
        StoreCoins();
        SoundManager::instance->PlayCoinVideoReward();
        CoinUpdate();
    }

    void ScoreManager::AddCoins(int32_t amount)
    {
        coins += amount;
        StoreCoins();
        CoinUpdate();
    }

    void ScoreManager::UseCoins(int32_t amount) { AddCoins(-amount); }

    void ScoreManager::AddVideoCoins()
    {
        coins += kVideoCoins;
        StoreCoins();
        SoundManager::instance->PlayCoinVideoReward();
        CoinUpdate();
    }

    void ScoreManager::SaveData()
    {
        totalCoins = Load(PreferenceKeys::kTotalCoins) + runCoins;
        if (score > bestScore)
            bestScore = score;
        Store(PreferenceKeys::kGamesPlayed, gamesPlayed);
        Store(PreferenceKeys::kBestScore, bestScore);
        Store(PreferenceKeys::kCoins, coins);
        Store(PreferenceKeys::kTotalCoins, totalCoins);
        CryptoPlayerPrefs::Save();

        UnlockLadder(GameServiceIds::kGamesPlayed, gamesPlayed);
        if (score >= 1)
        {
            if (Service().get_IsConnected())
                Service().SubmitScore(Vu2Rid::NewString(GameServiceIds::kLeaderboard), bestScore);
            UnlockLadder(GameServiceIds::kScore, score);
        }
        UnlockLadder(GameServiceIds::kTotalCoins, totalCoins);
    }

    void ScoreManager::ShowLeaderboardUI()
    {
        if (Service().get_IsConnected())
            Service().ShowLeaderBoardsUI();
    }

    void ScoreManager::ShowAchievementUI()
    {
        if (Service().get_IsConnected())
            Service().ShowAchievementsUI();
    }

    void ScoreManager::AchievementUnlockAllCars() { Unlock(GameServiceIds::kAllCars); }
    void ScoreManager::AchievementUnlockAllEggs() { Unlock(GameServiceIds::kAllEggs); }

    void RegisterScoreClasses(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<ScoreManager>(image, nameSpace, "ScoreManager"); }
}
