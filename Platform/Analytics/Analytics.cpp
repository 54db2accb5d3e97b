#include "Platform/Analytics/Analytics.h"

namespace
{
    struct AnalyticsState
    {
        int sessions = 0;
        std::string key;
        bool crashReporting = false;
    };

    AnalyticsState& State()
    {
        static AnalyticsState s_State;
        return s_State;
    }
}

void AnalyticsStartSession(const std::string& key, bool crashReporting)
{
    AnalyticsState& state = State();
    ++state.sessions;
    state.key = key;
    state.crashReporting = crashReporting;
}

int AnalyticsSessionCount() { return State().sessions; }
const std::string& AnalyticsKey() { return State().key; }
bool AnalyticsCrashReporting() { return State().crashReporting; }
void ResetAnalytics() { State() = AnalyticsState(); }
