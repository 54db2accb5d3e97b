#pragma once
// The fixed texts the game hands to its platform kits, in one place. They are
// public client identifiers (they ship inside every copy of the game and are
// visible to anyone), not secrets, and must match the services'
// configuration. Preference keys name the game's saved integers.

namespace Game
{
    // The analytics kit's application key (FlurryAnalytics::startSession).
    inline constexpr const char kAnalyticsKey[] = "EGGROAD-ANALYTICS-KEY";
    // The advertising kit's publisher identifier (HeyzapAds::Start).
    inline constexpr const char kAdPublisherId[] = "eggroad-publisher";
    // The one product the game sells (UM_InAppPurchaseManager).
    inline constexpr const char kNoAdsProductId[] = "eggroad.noads";

    // Preference keys (CryptoPlayerPrefs).
    inline constexpr const char kNoAdsKey[] = "NoAds";
    inline constexpr const char kSoundSwitchKey[] = "SoundSwitch";
}
