#pragma once
// The analytics kit's native layer, headless: no data leaves the device; a
// session start is recorded with the application's key and whether crash
// reporting was asked for. It sends no replies.
//
// Threads: main thread only.

#include <string>

void AnalyticsStartSession(const std::string& key, bool crashReporting);
int AnalyticsSessionCount();
// The key and flag of the latest session; empty and false before the first.
const std::string& AnalyticsKey();
bool AnalyticsCrashReporting();
void ResetAnalytics();
