#include "ServiceKits/KitJournal.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ICallString.h"

VU2RID_DESCRIBE(ServiceKits::KitJournal)
{
    c.Method<static_cast<void (*)(System::String*, System::String*, System::String*)>(&Self::Write)>("Write");
}

namespace ServiceKits
{
    namespace
    {
        ICallString Text(System::String* text) { return ICallString{reinterpret_cast<ScriptingStringPtr>(text)}; }
    }

    void KitJournal::Write(System::String* kit, System::String* call, System::String* arguments)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ICallString, ICallString, ICallString),
                            "ServiceKits.KitJournal::Write(System.String,System.String,System.String)")(Text(kit), Text(call), Text(arguments));
    }

    void KitJournal::Write(const char* kit, const char* call, System::String* arguments)
    {
        Write(Vu2Rid::NewString(kit), Vu2Rid::NewString(call), arguments);
    }
}
