#include "Platform/AdMediation/AdMediation.h"

#include <cstdlib>
#include <vector>

#include "Platform/KitJournal/KitJournal.h"

namespace
{
    constexpr int kNoDelaySet = -2;
    constexpr int kNever = -1;

    struct Reply
    {
        AdKind kind;
        std::string state;
        std::string tag;
    };

    struct KindState
    {
        bool ready = false;
        int pumpsToFill = kNever;  // a pending fetch's pumps left; kNever: none pending
        int fetchDelay = kNoDelaySet;
        int shown = 0;
        int fetches = 0;
    };

    struct AdState
    {
        bool started = false;
        std::string publisherId;
        KindState kinds[kAdKindCount];
        bool bannerVisible = false;
        std::string bannerTag;
        std::string bannerPosition;
        int videoCompletes = -1;  // -1: the configured mode
        std::vector<Reply> queued;
        std::vector<Reply> delivering;
        AdReplySink sink = nullptr;
        bool pumpRegistered = false;
    };

    AdState& State()
    {
        static AdState s_State;
        return s_State;
    }

    void EnsurePump()
    {
        AdState& state = State();
        if (state.pumpRegistered)
            return;
        state.pumpRegistered = true;
        RegisterKitPump(kAdMediationKit, &PumpAdMediation);
    }

    // The pumps a fetch takes, from the test's delay or the configured mode.
    int FetchDelay(AdKind kind)
    {
        const int set = State().kinds[kind].fetchDelay;
        if (set != kNoDelaySet)
            return set;
        const std::string mode = GetKitMode(kAdMediationKit, "fill");
        if (mode == "no-fill")
            return kNever;
        const std::string prefix = "fill-after-";
        if (mode.compare(0, prefix.size(), prefix) == 0)
        {
            const char* digits = mode.c_str() + prefix.size();
            char* end = nullptr;
            const long pumps = std::strtol(digits, &end, 10);
            if (end != digits && *end == '\0' && pumps >= 0 && pumps <= 1000000)
                return (int)pumps;
        }
        return 0;
    }

    bool VideoCompletes()
    {
        const int set = State().videoCompletes;
        if (set >= 0)
            return set == 1;
        return GetKitMode(kAdVideoResultKit, "complete") != "incomplete";
    }

    bool ValidKind(AdKind kind) { return kind >= 0 && kind < kAdKindCount; }
}

void SetAdReplySink(AdReplySink sink) { State().sink = sink; }

void AdMediationStart(const std::string& publisherId, int)
{
    AdState& state = State();
    state.started = true;
    state.publisherId = publisherId;
    EnsurePump();
}

bool AdMediationIsStarted() { return State().started; }
const std::string& AdMediationPublisherId() { return State().publisherId; }

bool AdIsAvailable(AdKind kind) { return ValidKind(kind) && State().kinds[kind].ready; }

void AdFetch(AdKind kind)
{
    if (!ValidKind(kind))
        return;
    EnsurePump();
    KindState& ad = State().kinds[kind];
    ++ad.fetches;
    if (ad.ready || ad.pumpsToFill != kNever)
        return;
    const int delay = FetchDelay(kind);
    if (delay == 0)
        ad.ready = true;
    else
        ad.pumpsToFill = delay;  // kNever stays "none pending"
}

bool AdShow(AdKind kind)
{
    if (!ValidKind(kind) || !State().kinds[kind].ready)
        return false;
    EnsurePump();
    AdState& state = State();
    KindState& ad = state.kinds[kind];
    ad.ready = false;
    ++ad.shown;
    state.queued.push_back({kind, "show", kAdDefaultTag});
    if (kind == kAdIncentivized)
        state.queued.push_back({kind, VideoCompletes() ? "incentivized_result_complete" : "incentivized_result_incomplete", kAdDefaultTag});
    state.queued.push_back({kind, "hide", kAdDefaultTag});
    return true;
}

void AdBannerShow(const std::string& tag, const std::string& position)
{
    AdState& state = State();
    state.bannerVisible = true;
    state.bannerTag = tag;
    state.bannerPosition = position;
}

void AdBannerDestroy() { State().bannerVisible = false; }
bool AdBannerIsVisible() { return State().bannerVisible; }
const std::string& AdBannerTag() { return State().bannerTag; }
const std::string& AdBannerPosition() { return State().bannerPosition; }

void PumpAdMediation()
{
    AdState& state = State();
    // States a listener causes while these are delivered wait for the next pump.
    state.delivering.swap(state.queued);
    state.queued.clear();
    for (const Reply& reply : state.delivering)
        if (state.sink != nullptr)
            state.sink(reply.kind, reply.state, reply.tag);
    state.delivering.clear();
    for (KindState& ad : state.kinds)
        if (ad.pumpsToFill > 0 && --ad.pumpsToFill == 0)
        {
            ad.pumpsToFill = kNever;
            ad.ready = true;
        }
}

void SetAdFetchDelay(AdKind kind, int pumps)
{
    if (ValidKind(kind))
        State().kinds[kind].fetchDelay = pumps < 0 ? kNever : pumps;
}

void SetAdAvailable(AdKind kind, bool available)
{
    if (ValidKind(kind))
        State().kinds[kind].ready = available;
}

void SetAdVideoCompletes(bool completes) { State().videoCompletes = completes ? 1 : 0; }

void FireAdState(AdKind kind, const std::string& state, const std::string& tag)
{
    if (!ValidKind(kind))
        return;
    EnsurePump();
    State().queued.push_back({kind, state, tag});
}

int AdShownCount(AdKind kind) { return ValidKind(kind) ? State().kinds[kind].shown : 0; }
int AdFetchCount(AdKind kind) { return ValidKind(kind) ? State().kinds[kind].fetches : 0; }

void ResetAdMediation()
{
    AdState& state = State();
    const AdReplySink sink = state.sink;
    if (state.pumpRegistered)
        UnregisterKitPump(kAdMediationKit);
    state = AdState();
    state.sink = sink;
}
