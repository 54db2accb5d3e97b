#include "ServiceKits/ServiceKitsAssembly.h"

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/KitJournal.h"
#include "ServiceKits/UM_GameServiceManager.h"

namespace ServiceKits
{
    void RegisterServiceKitsAssembly()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssemblyName);
        Vu2Rid::RegisterClass<KitJournal>(image, "ServiceKits", "KitJournal");
        Vu2Rid::RegisterClass<::CryptoPlayerPrefs>(image, "", "CryptoPlayerPrefs");
        Vu2Rid::RegisterClass<::UM_GameServiceManager>(image, "", "UM_GameServiceManager");
    }

    void QueueRegistration()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterServiceKitsAssembly), true);
        (void)s_Queued;
    }
}
