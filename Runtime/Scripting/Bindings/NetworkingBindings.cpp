// The legacy networking script types: ZuvevEngine.BitStream over its packer
// (the script object's first field), NetworkPlayer and NetworkViewID over the
// network manager of slot 13, NetworkView.Find, NetworkMessageInfo. Without a
// network manager the queries answer as an unconnected peer would: empty
// texts, port 0, the unassigned player index, no view.
#include <cstdint>
#include <string>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    typedef ScriptingObjectWithIntPtrField<BitstreamPacker> StreamArgument;

    // A stream the engine handed out has its packer until the engine's call
    // returns; any other raises before a value is read or written.
    BitstreamPacker& PackerOf(StreamArgument self)
    {
        BitstreamPacker* packer = self.GetPtr();
        if (packer == nullptr)
            Scripting::RaiseNullException("CHECK_PTR");
        return *packer;
    }

    ScriptingStringPtr ScriptingStringFor(const std::string& text) { return scripting_string_new(text.c_str(), (unsigned)text.size()); }

    // A network view's observed script: OnSerializeNetworkView with a script
    // stream over the packer, which is cut off again when the call returns, so
    // that a stream the script keeps raises when it is used later. A script
    // that throws leaves its exception logged by the invocation.
    bool SerializeScriptObserver(Zuvev::Component& component, BitstreamPacker& packer, const NetworkMessageInfo& info)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour*>(&component);
        ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            return false;
        const ScriptingMethodVu2Rid method = behaviour->GetMethod(kSerializeNetView);
        const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
        ScriptingClassPtr streamClass = classes != nullptr ? classes->bitStream : nullptr;
        if (method.IsNull() || streamClass == nullptr)
            return false;
        StreamArgument stream(scripting_object_new(streamClass));
        stream.SetPtr(&packer);
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        invocation.Arguments().AddObject(stream.GetScriptingObject());
        // The cache accepts the method with the stream alone or with the info too.
        if (scripting_method_get_argument_count(method) == 2)
            invocation.Arguments().AddStruct(&info);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception, false);
        stream.SetPtr(nullptr);
        return packer.HasChanged();
    }

    const bool s_ScriptObserverInstalled = (SetSerializeScriptObserver(&SerializeScriptObserver), true);
}

static void BitStream_CUSTOM_Serializeb(StreamArgument self, int* value)
{
    BitstreamPacker& packer = PackerOf(self);
    bool flag = *value != 0;
    packer.Serialize(flag);
    *value = flag ? 1 : 0;
}
// One byte travels: a read replaces the low byte and keeps the high one.
static void BitStream_CUSTOM_Serializec(StreamArgument self, char16_t* value)
{
    BitstreamPacker& packer = PackerOf(self);
    unsigned char low = static_cast<unsigned char>(*value & 0xFF);
    packer.Serialize(low);
    *value = static_cast<char16_t>((*value & 0xFF00) | low);
}
static void BitStream_CUSTOM_Serializes(StreamArgument self, short* value) { PackerOf(self).Serialize(*value); }
static void BitStream_CUSTOM_Serializei(StreamArgument self, int* value)
{
    BitstreamPacker& packer = PackerOf(self);
    unsigned int bits = static_cast<unsigned int>(*value);
    packer.Serialize(bits);
    *value = static_cast<int>(bits);
}
static void BitStream_CUSTOM_Serializef(StreamArgument self, float* value, float maxDelta) { PackerOf(self).Serialize(*value, maxDelta); }
static void BitStream_CUSTOM_INTERNAL_CALL_Serializeq(StreamArgument self, Quaternionf* value, float maxDelta)
{
    PackerOf(self).Serialize(*value, maxDelta);
}
static void BitStream_CUSTOM_INTERNAL_CALL_Serializev(StreamArgument self, Vector3f* value, float maxDelta)
{
    PackerOf(self).Serialize(*value, maxDelta);
}
static void BitStream_CUSTOM_INTERNAL_CALL_Serializen(StreamArgument self, NetworkViewID* value) { PackerOf(self).Serialize(*value); }
// A null string is written as the empty text; a written string is left as the caller had it.
static void BitStream_CUSTOM_Serialize(StreamArgument self, ICallString& value)
{
    BitstreamPacker& packer = PackerOf(self);
    std::string text;
    if (packer.IsWriting())
        text = value.AsStdString();
    packer.Serialize(text);
    if (packer.IsReading())
        value.SetScriptingString(ScriptingStringFor(text));
}
static bool BitStream_Get_Custom_PropIsReading(StreamArgument self) { return PackerOf(self).IsReading(); }
static bool BitStream_Get_Custom_PropIsWriting(StreamArgument self) { return PackerOf(self).IsWriting(); }

static ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetIPAddress(int player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return ScriptingStringFor(manager != nullptr ? manager->GetIPAddress(player) : std::string());
}
static int NetworkPlayer_CUSTOM_Internal_GetPort(int player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetPort(player) : 0;
}
static ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetExternalIP()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return ScriptingStringFor(manager != nullptr ? manager->GetExternalIP() : std::string());
}
static int NetworkPlayer_CUSTOM_Internal_GetExternalPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetExternalPort() : 0;
}
static ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetLocalIP() { return ScriptingStringFor(GetLocalIP()); }
static int NetworkPlayer_CUSTOM_Internal_GetLocalPort()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetPort() : 0;
}
static int NetworkPlayer_CUSTOM_Internal_GetPlayerIndex()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetPlayerID() : NetworkManager::kUnassignedPlayer;
}
static ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetGUID(int player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return ScriptingStringFor(manager != nullptr ? manager->GetGUID(player) : std::string());
}
static ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetLocalGUID()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return ScriptingStringFor(manager != nullptr ? manager->GetGUID() : std::string());
}

static void NetworkViewID_CUSTOM_INTERNAL_get_unassigned(NetworkViewID* value) { *value = NetworkViewID::GetUnassigned(); }
static bool NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_IsMine(const NetworkViewID* value)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->WasViewIdAllocatedByMe(*value);
}
static void NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetOwner(const NetworkViewID* value, int* player)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    *player = manager != nullptr ? manager->GetNetworkViewIDOwner(*value) : NetworkManager::kUnassignedPlayer;
}
static ScriptingStringPtr NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetString(const NetworkViewID* value)
{
    return ScriptingStringFor(value->ToString());
}
static bool NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_Compare(const NetworkViewID* a, const NetworkViewID* b) { return *a == *b; }
static ScriptingObjectPtr NetworkView_CUSTOM_INTERNAL_CALL_Find(const NetworkViewID* value)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? Scripting::ScriptingWrapperFor(manager->ViewIDToNetworkView(*value)) : nullptr;
}
// The receiver is the info record itself, passed by address.
static ScriptingObjectPtr NetworkMessageInfo_CUSTOM_NullNetworkView(const void*) { return nullptr; }

ZUVEV_BINDING(ZuvevEngine_BitStream_Serializeb, "ZuvevEngine.BitStream::Serializeb", &BitStream_CUSTOM_Serializeb)
ZUVEV_BINDING(ZuvevEngine_BitStream_Serializec, "ZuvevEngine.BitStream::Serializec", &BitStream_CUSTOM_Serializec)
ZUVEV_BINDING(ZuvevEngine_BitStream_Serializes, "ZuvevEngine.BitStream::Serializes", &BitStream_CUSTOM_Serializes)
ZUVEV_BINDING(ZuvevEngine_BitStream_Serializei, "ZuvevEngine.BitStream::Serializei", &BitStream_CUSTOM_Serializei)
ZUVEV_BINDING(ZuvevEngine_BitStream_Serializef, "ZuvevEngine.BitStream::Serializef", &BitStream_CUSTOM_Serializef)
ZUVEV_BINDING(ZuvevEngine_BitStream_INTERNAL_CALL_Serializeq, "ZuvevEngine.BitStream::INTERNAL_CALL_Serializeq", &BitStream_CUSTOM_INTERNAL_CALL_Serializeq)
ZUVEV_BINDING(ZuvevEngine_BitStream_INTERNAL_CALL_Serializev, "ZuvevEngine.BitStream::INTERNAL_CALL_Serializev", &BitStream_CUSTOM_INTERNAL_CALL_Serializev)
ZUVEV_BINDING(ZuvevEngine_BitStream_INTERNAL_CALL_Serializen, "ZuvevEngine.BitStream::INTERNAL_CALL_Serializen", &BitStream_CUSTOM_INTERNAL_CALL_Serializen)
ZUVEV_BINDING(ZuvevEngine_BitStream_Serialize, "ZuvevEngine.BitStream::Serialize", &BitStream_CUSTOM_Serialize)
ZUVEV_BINDING(ZuvevEngine_BitStream_get_isReading, "ZuvevEngine.BitStream::get_isReading", &BitStream_Get_Custom_PropIsReading)
ZUVEV_BINDING(ZuvevEngine_BitStream_get_isWriting, "ZuvevEngine.BitStream::get_isWriting", &BitStream_Get_Custom_PropIsWriting)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetIPAddress, "ZuvevEngine.NetworkPlayer::Internal_GetIPAddress", &NetworkPlayer_CUSTOM_Internal_GetIPAddress)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetPort, "ZuvevEngine.NetworkPlayer::Internal_GetPort", &NetworkPlayer_CUSTOM_Internal_GetPort)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetExternalIP, "ZuvevEngine.NetworkPlayer::Internal_GetExternalIP", &NetworkPlayer_CUSTOM_Internal_GetExternalIP)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetExternalPort, "ZuvevEngine.NetworkPlayer::Internal_GetExternalPort", &NetworkPlayer_CUSTOM_Internal_GetExternalPort)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetLocalIP, "ZuvevEngine.NetworkPlayer::Internal_GetLocalIP", &NetworkPlayer_CUSTOM_Internal_GetLocalIP)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetLocalPort, "ZuvevEngine.NetworkPlayer::Internal_GetLocalPort", &NetworkPlayer_CUSTOM_Internal_GetLocalPort)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetPlayerIndex, "ZuvevEngine.NetworkPlayer::Internal_GetPlayerIndex", &NetworkPlayer_CUSTOM_Internal_GetPlayerIndex)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetGUID, "ZuvevEngine.NetworkPlayer::Internal_GetGUID", &NetworkPlayer_CUSTOM_Internal_GetGUID)
ZUVEV_BINDING(ZuvevEngine_NetworkPlayer_Internal_GetLocalGUID, "ZuvevEngine.NetworkPlayer::Internal_GetLocalGUID", &NetworkPlayer_CUSTOM_Internal_GetLocalGUID)
ZUVEV_BINDING(ZuvevEngine_NetworkViewID_INTERNAL_get_unassigned, "ZuvevEngine.NetworkViewID::INTERNAL_get_unassigned", &NetworkViewID_CUSTOM_INTERNAL_get_unassigned)
ZUVEV_BINDING(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_IsMine, "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine", &NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_IsMine)
ZUVEV_BINDING(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_GetOwner, "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner", &NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetOwner)
ZUVEV_BINDING(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_GetString, "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString", &NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_GetString)
ZUVEV_BINDING(ZuvevEngine_NetworkViewID_INTERNAL_CALL_Internal_Compare, "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", &NetworkViewID_CUSTOM_INTERNAL_CALL_Internal_Compare)
ZUVEV_BINDING(ZuvevEngine_NetworkView_INTERNAL_CALL_Find, "ZuvevEngine.NetworkView::INTERNAL_CALL_Find", &NetworkView_CUSTOM_INTERNAL_CALL_Find)
ZUVEV_BINDING(ZuvevEngine_NetworkMessageInfo_NullNetworkView, "ZuvevEngine.NetworkMessageInfo::NullNetworkView", &NetworkMessageInfo_CUSTOM_NullNetworkView)
