#pragma once
// ScoreManager: the keeper of the run score, the best score, the coin
// balance and the lifetime counters. It loads them at start-up, saves them
// at every game over (and the coin balance at once whenever coins are
// granted or spent outside a run) through CryptoPlayerPrefs, posts the best
// score to the leaderboard and unlocks the achievements through the game
// service kit, only while that reports itself connected (nothing is queued).
// One scene instance, published in Awake. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace Game
{
    class ScoreManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ScoreManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ScoreManager> instance;

        // In this order.
        int32_t gamesPlayed;
        int32_t score;
        int32_t bestScore;
        int32_t coins;
        int32_t runCoins;
        int32_t totalCoins;

        void Awake();
        void Start();
        // Coroutine: connects to the game service once, 1.0 s of game time after Start.
        System::Collections::IEnumerator* InitGameCenter();

        // Best score, games played, coins and total coins from storage (default 0).
        void LoadData();
        // Writes the coin balance into the menus' coin label.
        void CoinUpdate();

        // Run hooks.
        void OnGameStart();
        void OnGameOver();

        // A score gate the unbroken egg passed: the score becomes its number.
        void OnTriggerScore(int32_t number);
        // A coin picked up on the road; stored at game over.
        void OnCollectCoin();
        // The bonus word's reward: +40, stored at once.
        void OnCollectAllBonusLetters();
        // Coins granted (or, negative, spent), stored at once; no lower bound.
        void AddCoins(int32_t amount);
        void UseCoins(int32_t amount);
        // A rewarded video watched to its end: +20, stored at once.
        void AddVideoCoins();

        // Stores everything, then posts the score and the achievements.
        void SaveData();

        // The game service's screens, only while connected.
        void ShowLeaderboardUI();
        void ShowAchievementUI();
        // Only while connected.
        void AchievementUnlockAllCars();
        void AchievementUnlockAllEggs();

        static constexpr float kConnectDelay = 1.0F;
        static constexpr int32_t kBonusWordCoins = 40;
        static constexpr int32_t kVideoCoins = 20;

    private:
        void StoreCoins();
    };

    void RegisterScoreClasses(Vu2RidImage* image, const char* nameSpace);
}
