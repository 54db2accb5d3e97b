#include "Runtime/Network/NetworkViewRPC.h"

#include <cstring>
#include <string>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingTypeCodes.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    constexpr int kMonoBehaviourClassID = 114;
    constexpr int kModeTarget = 3;

    // The cells of the value arguments: at most ten arguments of at most 16
    // bytes each, 4-byte aligned, on the stack for the call.
    struct ArgumentCells
    {
        alignas(8) unsigned char bytes[ScriptingArguments::MAXARGS * 16];
        size_t used = 0;
        void* Take(size_t size)
        {
            size = (size + 3) & ~size_t(3);
            if (used + size > sizeof(bytes))
                return nullptr;
            void* cell = bytes + used;
            used += size;
            return cell;
        }
    };

    int InstanceIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

    void ErrorWithContext(const Object* context, const std::string& message) { DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, InstanceIDOf(context)); }

    uint32_t ReadNetworkOrder(BitstreamPacker& packer)
    {
        unsigned int value = 0;
        packer.Serialize(value);
        return value;
    }

    // The element size of an array that may travel, 0 for one that may not.
    int ArrayElementSize(ScriptingClassPtr elementClass)
    {
        if (elementClass == nullptr)
            return 0;
        switch (scripting_type_get_type(scripting_class_get_type(elementClass)))
        {
            case kTypeBoolean:
            case kTypeByte:
                return 1;
            case kTypeInt32:
            case kTypeSingle:
                return 4;
            case kTypeValueType:
            {
                const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
                if (classes == nullptr)
                    return 0;
                if (elementClass == classes->networkPlayer)
                    return 4;
                if (elementClass == classes->networkViewID || elementClass == classes->vector3)
                    return 12;
                if (elementClass == classes->quaternion)
                    return 16;
                return 0;
            }
            default:
                return 0;
        }
    }

    // Reads one argument into arguments; false when its type may not travel.
    bool UnpackArgument(ScriptingTypePtr type, BitstreamPacker& packer, RakNet::BitStream& stream, const NetworkMessageInfo& info,
                        ArgumentCells& cells, ScriptingArguments& arguments)
    {
        const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
        switch (scripting_type_get_type(type))
        {
            case kTypeBoolean:
            {
                bool value = false;
                packer.Serialize(value);
                arguments.AddBoolean(value);
                return true;
            }
            case kTypeInt32:
                arguments.AddInt((int32_t)ReadNetworkOrder(packer));
                return true;
            case kTypeSingle:
            {
                float value = 0.0F;
                packer.Serialize(value, 0.0F);
                arguments.AddFloat(value);
                return true;
            }
            case kTypeString:
            {
                ScriptingStringPtr text = nullptr;
                UnpackString(stream, &text);
                arguments.AddObject(scripting_string_as_object(text));
                return true;
            }
            case kTypeValueType:
            {
                ScriptingClassPtr klass = scripting_class_from_type(type);
                if (classes == nullptr || klass == nullptr)
                    return false;
                if (klass == classes->networkMessageInfo)
                {
                    void* cell = cells.Take(sizeof(NetworkMessageInfo));
                    if (cell == nullptr)
                        return false;
                    std::memcpy(cell, &info, sizeof(info));
                    arguments.AddStruct(cell);
                    return true;
                }
                if (klass == classes->networkPlayer)
                {
                    arguments.AddInt((int32_t)ReadNetworkOrder(packer));
                    return true;
                }
                if (klass == classes->networkViewID)
                {
                    NetworkViewID* cell = static_cast<NetworkViewID*>(cells.Take(sizeof(NetworkViewID)));
                    if (cell == nullptr)
                        return false;
                    *cell = NetworkViewID::GetUnassigned();
                    packer.Serialize(*cell);
                    arguments.AddStruct(cell);
                    return true;
                }
                if (klass == classes->vector3)
                {
                    Vector3f* cell = static_cast<Vector3f*>(cells.Take(sizeof(Vector3f)));
                    if (cell == nullptr)
                        return false;
                    *cell = Vector3f(0.0F, 0.0F, 0.0F);
                    packer.Serialize(*cell, 0.0F);
                    arguments.AddStruct(cell);
                    return true;
                }
                if (klass == classes->quaternion)
                {
                    Quaternionf* cell = static_cast<Quaternionf*>(cells.Take(sizeof(Quaternionf)));
                    if (cell == nullptr)
                        return false;
                    *cell = Quaternionf(0.0F, 0.0F, 0.0F, 1.0F);
                    packer.Serialize(*cell, 0.0F);
                    arguments.AddStruct(cell);
                    return true;
                }
                return false;
            }
            case kTypeSZArray:
            {
                ScriptingClassPtr elementClass = scripting_type_get_class_or_element_class(type);
                const int elementSize = ArrayElementSize(elementClass);
                if (elementSize == 0)
                    return false;
                const uint32_t count = ReadNetworkOrder(packer);
                // The count comes from the peer: no array larger than the bytes that follow.
                if (!packer.ReadSucceeded() || (uint64_t)count * (uint64_t)elementSize > stream.GetNumberOfUnreadBits() / 8)
                {
                    unsigned char poison = 0;
                    stream.SetReadOffset(stream.GetNumberOfBitsUsed());
                    packer.Serialize(poison);
                    return true;
                }
                ScriptingArrayPtr array = scripting_array_new(elementClass, elementSize, count);
                if (count > 0)
                {
                    char* elements = static_cast<char*>(scripting_array_element_ptr(array, 0, elementSize));
                    packer.Serialize(elements, (int)(count * (uint32_t)elementSize));
                    // A peer's byte is a bool only as 0 or 1.
                    if (scripting_type_get_type(scripting_class_get_type(elementClass)) == kTypeBoolean)
                        for (uint32_t i = 0; i < count; ++i)
                            elements[i] = elements[i] != 0 ? 1 : 0;
                }
                arguments.AddArray(array);
                return true;
            }
            default:
                return false;
        }
    }

    void RegisterScriptRPC(const char* name) { NetworkManager::RegisterScriptRPC(name, &NetworkViewRPCCallScript); }
    const bool s_RPCRegistrationInstalled = (RegisterMonoRPC(&RegisterScriptRPC), true);
}

bool IsValidRPCParameterArrayType(ScriptingClassPtr elementClass) { return ArrayElementSize(elementClass) != 0; }

bool UnpackString(RakNet::BitStream& stream, ScriptingStringPtr* out)
{
    std::string text;
    if (!StringCompressor::Instance()->DecodeString(text, BitstreamPacker::kMaxStringCharacters, &stream))
    {
        *out = nullptr;
        return false;
    }
    *out = scripting_string_new(text.c_str(), (unsigned)text.size());
    return true;
}

int FindRPCMethod(Object* object, const char* name, ScriptingMethodVu2Rid* method, Object* context)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(object);
    if (behaviour == nullptr)
    {
        ErrorWithContext(context, "RPC call failed because the observed object is not a script.");
        return -1;
    }
    *method = behaviour->FindMethod(name);
    if (!method->IsNull())
    {
        const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
        if (classes != nullptr && scripting_method_has_attribute(*method, classes->rpc))
            return 1;
        ErrorWithContext(context, Format("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. You need to add the RPC "
                                         "attribute in front of the function declaration",
                                         name, behaviour->GetScriptClassName().c_str()));
        return -1;
    }
    if (behaviour->GetInstance() != nullptr)
        return 0;
    ErrorWithContext(context, Format("RPC call failed because the script couldn't be loaded. The function was '%s'.", name));
    return -1;
}

bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethodVu2Rid method, RakNet::BitStream& stream, const SystemAddress& sender,
                              const NetworkViewID& viewID, RakNet::Time timestamp, Object* context)
{
    NetworkMessageInfo info;
    info.timestamp = (double)timestamp / 1000.0;
    NetworkManager* manager = GetNetworkManagerPtr();
    info.sender = manager != nullptr ? manager->GetIndexFromSystemAddress(sender) : NetworkManager::kUnassignedPlayer;
    // A call or an instantiation of this peer's own carries its player id.
    if (info.sender == NetworkManager::kUnassignedPlayer && manager != nullptr && sender == manager->GetPlayerAddress())
        info.sender = manager->GetPlayerID();
    info.viewID = viewID;

    BitstreamPacker packer(stream, true);
    ScriptingInvocation invocation(method);
    ArgumentCells cells;
    const int parameters = scripting_method_get_argument_count(method);
    bool matched = parameters <= ScriptingArguments::MAXARGS;
    for (int i = 0; matched && i < parameters; ++i)
        matched = UnpackArgument(scripting_method_get_nth_argumenttype(method, i), packer, stream, info, cells, invocation.Arguments());

    if (!matched || !packer.ReadSucceeded())
    {
        ErrorWithContext(context, Format("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of '%s'.",
                                         scripting_method_get_name(method), behaviour.GetScriptClassName().c_str()));
        return false;
    }
    ScriptingObjectPtr instance = behaviour.GetInstance();
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception, false);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, behaviour.GetInstanceID(), "");
        return false;
    }
    if (result != nullptr)
        behaviour.HandleCoroutineReturnValue(method, result);
    return true;
}

bool UnpackAndInvokeRPCMethod(Zuvev::GameObject& gameObject, const char* name, RakNet::BitStream& stream, const SystemAddress& sender,
                              const NetworkViewID& viewID, RakNet::Time timestamp, Object* context)
{
    const uint32_t start = stream.GetReadOffset();
    bool invoked = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        Zuvev::Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingMethodVu2Rid method = ScriptingMethodVu2Rid::Null;
        const int found = FindRPCMethod(component, name, &method, context);
        if (found == -1)
            return false;
        if (found == 0)
            continue;
        invoked = true;
        stream.SetReadOffset(start);
        if (UnpackAndInvokeRPCMethod(*static_cast<MonoBehaviour*>(component), method, stream, sender, viewID, timestamp, context))
            return true;
    }
    if (!invoked)
        ErrorWithContext(context, Format("RPC call failed because the function '%s' does not exist in any script attached to'%s'", name, gameObject.GetName()));
    return false;
}

void NetworkViewRPCCallScript(RPCParameters* parameters)
{
    NetworkManager* manager = NetworkManager::FindByPeer(parameters->recipient);
    if (manager == nullptr)
        return;
    const char* name = parameters->functionName != nullptr ? parameters->functionName : "";
    // The payload's whole bytes copied at once, then the bits of its last byte.
    const uint32_t wholeBytes = parameters->numberOfBitsOfData / 8;
    RakNet::BitStream stream(parameters->input, wholeBytes);
    stream.WriteBits(parameters->input + wholeBytes, parameters->numberOfBitsOfData % 8, false);
    NetworkViewID viewID = NetworkViewID::GetUnassigned();
    BitstreamPacker packer(stream, true);
    packer.Serialize(viewID);
    uint8_t modeBits = 0;
    const bool headerRead = packer.ReadSucceeded() && stream.ReadBits(&modeBits, 3);
    if (!headerRead)
    {
        manager->NetworkError(nullptr, "Malformed RPC '%s' from %s was ignored.", name, parameters->sender.ToString().c_str());
        return;
    }
    const int mode = modeBits;
    if (manager->LogsDetails())
        manager->NetworkLog(nullptr, "Received RPC '%s'- mode %d - sender %s", name, mode & 3, parameters->sender.ToString().c_str());

    NetworkView* view = manager->FindView(viewID);
    const uint32_t group = view != nullptr ? view->GetGroup() : 0;
    // A call for one player carries its target flag before the arguments,
    // 0 once the server has passed it on.
    bool relayToTarget = false;
    if ((mode & 3) == kModeTarget)
    {
        bool flag = false;
        relayToTarget = stream.ReadBit(flag) && flag;
    }
    // The group is checked before a targeted call is passed on, so a sender
    // cannot reach a player through a group it may not use.
    if ((view != nullptr || relayToTarget) && !manager->MayReceiveFromPlayer(parameters->sender, (int)group))
    {
        manager->NetworkInfo(nullptr, "RPC %s is ignored since the group of the network view is disabled.", name);
        return;
    }
    if (relayToTarget)
    {
        unsigned int target = 0;
        packer.Serialize(target);
        if (!packer.ReadSucceeded())
        {
            manager->NetworkError(nullptr, "Malformed RPC '%s' from %s was ignored.", name, parameters->sender.ToString().c_str());
            return;
        }
        manager->NetworkLog(nullptr, "Relaying RPC '%s' to player %d", name, (int)target);
        RakNet::BitStream relayed;
        viewID.Write(relayed);
        relayed.WriteBits(&modeBits, 3);
        relayed.Write0();
        relayed.Write(stream);
        manager->PerformRPCRelaySpecific(name, relayed, (int)target);
        return;
    }
    if (view == nullptr)
    {
        ErrorString(Format("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name, viewID.ToString().c_str()).c_str());
        return;
    }
    const uint32_t arguments = stream.GetReadOffset();
    stream.ResetReadPointer();
    manager->PeformRPCRelayAll(name, mode, viewID, group, parameters->remoteTimestamp, parameters->sender, stream);
    stream.SetReadOffset(arguments);
    if (Zuvev::GameObject* gameObject = view->GetGameObjectPtr())
        UnpackAndInvokeRPCMethod(*gameObject, name, stream, parameters->sender, viewID, parameters->remoteTimestamp, view);
}

namespace
{
    // OnNetworkInstantiate of one script of a network-instantiated hierarchy:
    // no arguments travel, its info has the sender, the time stamp and no view.
    bool AnnounceNetworkInstantiate(Zuvev::Component& script, const SystemAddress& sender, RakNet::Time timestamp)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(&script);
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            return false;
        const ScriptingMethodVu2Rid method = behaviour->GetMethod(kNetworkInstantiate);
        if (method.IsNull())
            return true;
        RakNet::BitStream noArguments;
        UnpackAndInvokeRPCMethod(*behaviour, method, noArguments, sender, NetworkViewID{0, 0, 0}, timestamp, nullptr);
        return true;
    }

    const bool s_AnnounceInstalled = (SetAnnounceNetworkInstantiate(&AnnounceNetworkInstantiate), true);

    // A call a view sends that runs on this peer too: from this peer, now.
    void InvokeLocalScriptRPC(NetworkView& view, const char* name, RakNet::BitStream& arguments)
    {
        Zuvev::GameObject* gameObject = view.GetGameObjectPtr();
        NetworkManager* manager = GetNetworkManagerPtr();
        if (gameObject != nullptr && manager != nullptr)
            UnpackAndInvokeRPCMethod(*gameObject, name, arguments, manager->GetPlayerAddress(), view.GetViewID(), manager->GetTimestamp(), &view);
    }

    const bool s_LocalInvokerInstalled = (SetInvokeLocalScriptRPC(&InvokeLocalScriptRPC), true);
}
