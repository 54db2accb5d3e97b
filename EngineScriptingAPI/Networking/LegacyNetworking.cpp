#include "EngineScriptingAPI/Networking/LegacyNetworking.h"

#include "EngineScriptingAPI/Networking/BitStream.h"
#include "EngineScriptingAPI/Networking/HostData.h"
#include "EngineScriptingAPI/Networking/NetworkMessageInfo.h"
#include "EngineScriptingAPI/Networking/RPC.h"

namespace ZuvevEngine
{
    void RegisterLegacyNetworkingClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterValueType<NetworkPlayer>(image, nameSpace, "NetworkPlayer");
        Vu2Rid::RegisterValueType<NetworkViewID>(image, nameSpace, "NetworkViewID");
        Vu2Rid::RegisterValueType<NetworkMessageInfo>(image, nameSpace, "NetworkMessageInfo");
        Vu2Rid::RegisterClass<NetworkView>(image, nameSpace, "NetworkView");
        Vu2Rid::RegisterClass<BitStream>(image, nameSpace, "BitStream");
        Vu2Rid::RegisterClass<HostData>(image, nameSpace, "HostData");
        Vu2Rid::RegisterClass<RPC>(image, nameSpace, "RPC");
    }
}
