#pragma once
// Script remote calls: the handler the networking layer calls for every
// received call of a script method marked RPC, which finds the method on the
// addressed view's game object, rebuilds its arguments from the call's bits
// and invokes it; and the same rebuilding for a callback with a bit stream
// (OnNetworkInstantiate).
//
// Payload: the view id (compact), 3 mode bits, with mode & 3 == 3 a target
// flag bit and, when 1, the 32-bit target player; then the arguments in
// declaration order: bool 1 bit; int, float, NetworkPlayer 32 bits in network
// order; string as the layer's compressed string (at most 4096 characters);
// NetworkViewID compact; Vector3 and Quaternion as 3 and 4 floats;
// NetworkMessageInfo nothing (filled here); a one-dimensional array of bool,
// byte, int, float, NetworkPlayer, NetworkViewID, Vector3 or Quaternion its
// 32-bit count in network order and the elements' memory as it lies
// (little-endian). A count whose bytes pass the payload is refused.
//
// Compiled into the script bindings (it calls script methods); main thread only.

#include <cstdint>

#include "Platform/Net/NetTypes.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoBehaviour;
class Object;
namespace RakNet
{
    class BitStream;
}
namespace Zuvev
{
    class GameObject;
}

void NetworkViewRPCCallScript(RPCParameters* parameters);

// Tries the game object's scripts in order; whether one ran without throwing.
bool UnpackAndInvokeRPCMethod(Zuvev::GameObject& gameObject, const char* name, RakNet::BitStream& stream, const SystemAddress& sender,
                              const NetworkViewID& viewID, RakNet::Time timestamp, Object* context);
bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethodVu2Rid method, RakNet::BitStream& stream, const SystemAddress& sender,
                              const NetworkViewID& viewID, RakNet::Time timestamp, Object* context);
// 1 found with the RPC attribute, 0 not in this script, -1 error reported (stop searching).
int FindRPCMethod(Object* object, const char* name, ScriptingMethodVu2Rid* method, Object* context);
// Whether arrays of this element class may travel (strings have no wire form).
bool IsValidRPCParameterArrayType(ScriptingClassPtr elementClass);
// One compressed string as a new script string; false and null on failure.
bool UnpackString(RakNet::BitStream& stream, ScriptingStringPtr* out);
