#pragma once
// The advertising kit's native layer, headless: there is no ad network, so
// each kind of full-screen ad (interstitial, rewarded video) has its own
// availability that fetches fill and shows use up, and the banner is a
// recorded visibility with its tag and position.
//
// Fetch makes an ad ready at once, after a number of pumps, or never, as the
// kit's configured mode says (kit "HeyzapAds": "fill", the default; "no-fill";
// "fill-after-N", N pumps) unless a test set the kind's fetch delay. Show of
// a ready ad uses it up and queues the states "show", then for a rewarded
// video "incentivized_result_complete" or "incentivized_result_incomplete"
// (mode of kit "HZIncentivizedAd": "complete", the default, or "incomplete",
// unless a test set the result), then "hide", each with the ad's tag. The
// states are delivered to the reply sink at the kit's pump, never from inside
// a call. The layer never touches the time scale.
//
// Threads: main thread only.

#include <string>

enum AdKind
{
    kAdInterstitial = 0,
    kAdIncentivized = 1,
    kAdKindCount
};

inline constexpr const char kAdMediationKit[] = "HeyzapAds";
inline constexpr const char kAdVideoResultKit[] = "HZIncentivizedAd";
// The tag of the full-screen ads, which are shown without one.
inline constexpr const char kAdDefaultTag[] = "default";

// Receives each queued display state at the pump.
using AdReplySink = void (*)(AdKind kind, const std::string& state, const std::string& tag);
void SetAdReplySink(AdReplySink sink);

void AdMediationStart(const std::string& publisherId, int options);
bool AdMediationIsStarted();
const std::string& AdMediationPublisherId();

bool AdIsAvailable(AdKind kind);
void AdFetch(AdKind kind);
// False, with nothing queued, when no ad of the kind is ready.
bool AdShow(AdKind kind);

void AdBannerShow(const std::string& tag, const std::string& position);
void AdBannerDestroy();
bool AdBannerIsVisible();
const std::string& AdBannerTag();
const std::string& AdBannerPosition();

// The kit's pump (registered with the kits' pumps by the first call that
// queues or fetches): delivers the states queued before it, then advances
// the pending fetches by one pump.
void PumpAdMediation();

// Test controls. A fetch delay of 0 fills at once, n after n pumps, -1
// never; it replaces the configured mode for that kind until the reset.
void SetAdFetchDelay(AdKind kind, int pumps);
void SetAdAvailable(AdKind kind, bool available);
void SetAdVideoCompletes(bool completes);
// Queues any state by hand, delivered at the next pump.
void FireAdState(AdKind kind, const std::string& state, const std::string& tag);
int AdShownCount(AdKind kind);
int AdFetchCount(AdKind kind);
// Back to not started, nothing ready or pending, no banner, no controls.
void ResetAdMediation();
