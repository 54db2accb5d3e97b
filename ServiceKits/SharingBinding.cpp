#include "ServiceKits/SharingBinding.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "ServiceKits/KitJournal.h"

VU2RID_DESCRIBE(SharingBinding)
{
    VU2RID_METHOD(shareItems);
}

void SharingBinding::shareItems(Vu2Rid::ArrayOf<System::String*> items)
{
    System::String* arguments = Vu2Rid::NewString("");
    if (items.array != nullptr)
        for (uintptr_t i = 0; i < items.Length(); ++i)
            arguments = System::String::Concat(arguments, Vu2Rid::NewString(i == 0 ? "" : ","), items[i]);
    ServiceKits::KitJournal::Write(kKitName, "shareItems", arguments);
    if (items.array == nullptr)
        return;
    ZUVEV_INTERNAL_CALL(void (*)(ScriptingArrayPtr), "ServiceKits.ShareSheet::ShareItems(System.String[])")(
        reinterpret_cast<ScriptingArrayPtr>(items.array));
}
