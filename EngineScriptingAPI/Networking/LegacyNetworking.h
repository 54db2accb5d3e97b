#pragma once
// The legacy networking script types (BitStream, NetworkPlayer,
// NetworkViewID, NetworkView, NetworkMessageInfo, HostData, RPC): the engine
// looks them up by name at start-up.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    // Registers them, each after the types its fields use.
    void RegisterLegacyNetworkingClasses(Vu2RidImage* image, const char* nameSpace);
}
