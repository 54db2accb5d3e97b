#pragma once
// The analytics kit's script class: startSession starts the application's
// session with its analytics key and whether crash reporting is on. Each
// call is journaled (kit "FlurryAnalytics"). Over Platform/Analytics, which
// sends nothing anywhere.
//
// Main thread.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

class FlurryAnalytics : public System::Object
{
    VU2RID_CLASS(FlurryAnalytics, System::Object)
public:
    static constexpr const char* kKitName = "FlurryAnalytics";

    static void startSession(System::String* apiKey, bool enableCrashReporting);
};
