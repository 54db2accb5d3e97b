// The platform kits' script-side layer reaches the native one here: the
// shared journal and the pump (Platform/KitJournal). Each kit's own calls
// join this file as the kits are added.
#include <string>

#include "Platform/KitJournal/KitJournal.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

namespace
{
    int EngineFrame()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    }
}

static void KitJournal_CUSTOM_Write(ICallString kit, ICallString call, ICallString arguments)
{
    SetKitJournalFrameSource(&EngineFrame);
    WriteKitJournal(kit.AsStdString(), call.AsStdString(), arguments.AsStdString());
}

ZUVEV_BINDING(ServiceKits_KitJournal_Write, "ServiceKits.KitJournal::Write", &KitJournal_CUSTOM_Write)
