#pragma once
// The fixed texts the game's progress is known by: the preference keys of
// the saved counters and the game service's leaderboard and achievement
// identifiers. The identifiers must match the service's configuration of
// the game; the keys must never change once shipped, or saved progress is
// lost.

namespace Game
{
    namespace PreferenceKeys
    {
        inline constexpr const char kBestScore[] = "BestScore";
        inline constexpr const char kGamesPlayed[] = "GamesPlayed";
        inline constexpr const char kCoins[] = "Coins";
        inline constexpr const char kTotalCoins[] = "TotalCoins";
        inline constexpr const char kBonusCollected[] = "BonusLettersCollected";
        inline constexpr const char kBonusWords[] = "BonusWordsCompleted";
        // The shop: the selected designs, and one flag per design from 1 on (prefix, then the index).
        inline constexpr const char kSelectedEgg[] = "SelectedEgg";
        inline constexpr const char kSelectedCar[] = "SelectedCar";
        inline constexpr const char kEggUnlockedPrefix[] = "EggUnlocked";
        inline constexpr const char kCarUnlockedPrefix[] = "CarUnlocked";
    }

    namespace GameServiceIds
    {
        inline constexpr const char kLeaderboard[] = "leaderboard.best_score";

        // Thresholds and identifiers, lowest first; each is tested only when the one before holds.
        struct Threshold
        {
            int value;
            const char* achievement;
        };
        inline constexpr Threshold kGamesPlayed[] = {
            {5, "achievement.games_5"}, {100, "achievement.games_100"}, {1000, "achievement.games_1000"}};
        inline constexpr Threshold kScore[] = {{10, "achievement.score_10"},
                                               {20, "achievement.score_20"},
                                               {30, "achievement.score_30"},
                                               {40, "achievement.score_40"},
                                               {50, "achievement.score_50"}};
        inline constexpr Threshold kTotalCoins[] = {
            {100, "achievement.coins_100"}, {500, "achievement.coins_500"}, {1000, "achievement.coins_1000"}};
        inline constexpr const char kAllCars[] = "achievement.all_cars";
        inline constexpr const char kAllEggs[] = "achievement.all_eggs";
    }
}
