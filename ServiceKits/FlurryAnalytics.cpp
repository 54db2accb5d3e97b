#include "ServiceKits/FlurryAnalytics.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "ServiceKits/KitJournal.h"

VU2RID_DESCRIBE(FlurryAnalytics)
{
    VU2RID_METHOD(startSession);
}

void FlurryAnalytics::startSession(System::String* apiKey, bool enableCrashReporting)
{
    ServiceKits::KitJournal::Write(kKitName, "startSession",
                                   System::String::Concat(apiKey, Vu2Rid::NewString(enableCrashReporting ? ",true" : ",false")));
    ZUVEV_INTERNAL_CALL(void (*)(ICallString, bool), "ServiceKits.Analytics::StartSession(System.String,System.Boolean)")(
        ICallString{reinterpret_cast<ScriptingStringPtr>(apiKey)}, enableCrashReporting);
}
