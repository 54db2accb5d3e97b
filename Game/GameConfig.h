#pragma once
// The game's fixed texts, in one place: the identifiers handed to the
// platform kits and the game service, the preference keys of everything the
// game saves, the menus' localized label prefixes, the store and publisher
// addresses, the names of the animation clips the game plays, and the share
// picture's file name and message.
//
// The identifiers are public client identifiers (they ship inside every copy
// of the game and are visible to anyone), not secrets, and must match the
// services' configuration of the game. The preference keys must never change
// once shipped, or saved progress is lost.

#include <cstdint>

namespace Game
{
    // The engine's platform codes the game tells apart (Application.platform).
    inline constexpr int32_t kPlatformIPhone = 8;
    inline constexpr int32_t kPlatformAndroid = 11;

    // The analytics kit's application key (FlurryAnalytics::startSession).
    inline constexpr const char kAnalyticsKey[] = "EGGROAD-ANALYTICS-KEY";
    // The advertising kit's publisher identifier (HeyzapAds::Start).
    inline constexpr const char kAdPublisherId[] = "eggroad-publisher";
    // The one product the game sells (UM_InAppPurchaseManager).
    inline constexpr const char kNoAdsProductId[] = "eggroad.noads";

    // Preference keys (CryptoPlayerPrefs) of the purchase and the sound switch.
    inline constexpr const char kNoAdsKey[] = "NoAds";
    inline constexpr const char kSoundSwitchKey[] = "SoundSwitch";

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

    // The menus' label prefixes, each followed by a plain decimal number.
    struct LocalizedText
    {
        const char* english;
        const char* french;
    };
    namespace MenuTexts
    {
        inline constexpr LocalizedText kMenuBestPrefix = {"BEST SCORE: ", "MEILLEUR SCORE : "};
        inline constexpr LocalizedText kGamesPlayedPrefix = {"GAMES PLAYED: ", "PARTIES JOUEES : "};
        // The heads-up display's; the share picture prints it too.
        inline constexpr LocalizedText kHudBestPrefix = {"BEST ", "MEILLEUR "};
    }

    // The addresses the menus open.
    namespace Addresses
    {
        // The rate button: the store page on iPhone, the Android store's on Android.
        inline constexpr const char kStorePage[] = "https://apps.example.com/app/eggroad/id000000000";
        inline constexpr const char kAndroidStorePage[] = "market://details?id=com.eggroad.game";
        // The publisher's page: first in the social network's application, then on the web.
        inline constexpr const char kPublisherPageApp[] = "social://page/eggroadgames";
        inline constexpr const char kPublisherPageWeb[] = "https://social.example.com/eggroadgames";
    }

    // The clips the game plays, by name (scene data carries clips of these names).
    namespace ClipNames
    {
        // The bonus word's strip, a bonus letter's pickup, a shop cell's design preview.
        inline constexpr const char kWordBonusShow[] = "WordBonusShow";
        inline constexpr const char kWordBonusHide[] = "WordBonusHide";
        inline constexpr const char kBonusLetterCollect[] = "BonusLetterCollect";
        inline constexpr const char kShopSelect[] = "Select";

        // Menu animations A, B and C.
        inline constexpr const char kMenuEnter[] = "MenuEnter";
        // The exits of A and C: one toward a run, one toward the shop.
        inline constexpr const char kMenuExitToRun[] = "MenuExitToRun";
        inline constexpr const char kMenuExitToShop[] = "MenuExitToShop";
        inline constexpr const char kShopButtonAttention[] = "ShopButtonAttention";
        inline constexpr const char kHudEnter[] = "HudEnter";
        inline constexpr const char kHudExit[] = "HudExit";
        inline constexpr const char kScorePulse[] = "ScorePulse";
        // Game-over animations A and B; B also exits.
        inline constexpr const char kGameOverEnter[] = "GameOverEnter";
        inline constexpr const char kGameOverExit[] = "GameOverExit";
        inline constexpr const char kScreenshotFrameEnter[] = "ScreenshotFrameEnter";
        inline constexpr const char kVideoButton[] = "VideoButton";
        inline constexpr const char kShopEnter[] = "ShopEnter";
        inline constexpr const char kTabSelected[] = "TabSelected";
        inline constexpr const char kCoinShake[] = "CoinShake";
    }

    // The share picture and its message. The file name starts with "/": the
    // persistent data folder has no trailing separator, so folder + name
    // names a file inside it.
    namespace ShareTexts
    {
        inline constexpr const char kPictureFileName[] = "/SharePicture.png";
        // Printed in the picture before the run score.
        inline constexpr const char kPictureScorePrefix[] = "SCORE ";
        // The message: prefix + run score + suffix, then the trailing text.
        inline constexpr LocalizedText kMessagePrefix = {"I scored ", "J'ai fait "};
        inline constexpr LocalizedText kMessageSuffix = {" points without breaking the egg!", " points sans casser l'oeuf !"};
        inline constexpr const char kTrailingText[] = " #EggRoad";
    }
}
