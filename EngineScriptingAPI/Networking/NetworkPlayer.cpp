#include "EngineScriptingAPI/Networking/NetworkPlayer.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

VU2RID_DESCRIBE(ZuvevEngine::NetworkPlayer)
{
    VU2RID_PRIVATE_FIELD(index);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_ipAddress);
    VU2RID_METHOD(get_port);
    VU2RID_METHOD(get_guid);
    VU2RID_METHOD(get_externalIP);
    VU2RID_METHOD(get_externalPort);
    VU2RID_METHOD(get_unassigned);
    VU2RID_METHOD(op_Equality);
    VU2RID_METHOD(op_Inequality);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(ToString);
    VU2RID_PRIVATE_METHOD(Internal_GetPlayerIndex);
}

namespace ZuvevEngine
{
    namespace
    {
        System::String* String(ScriptingStringPtr text) { return reinterpret_cast<System::String*>(text); }

        System::String* IPAddressOf(int32_t player)
        {
            return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(int), "ZuvevEngine.NetworkPlayer::Internal_GetIPAddress(System.Int32)")(player));
        }
        int32_t PortOf(int32_t player) { return ZUVEV_INTERNAL_CALL(int (*)(int), "ZuvevEngine.NetworkPlayer::Internal_GetPort(System.Int32)")(player); }
        System::String* GUIDOf(int32_t player)
        {
            return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(int), "ZuvevEngine.NetworkPlayer::Internal_GetGUID(System.Int32)")(player));
        }
    }

    void NetworkPlayer::Ctor(System::String*, int32_t)
    {
        index = 0;
        Debug::LogError(Vu2Rid::NewString(kNotSupportedMessage));
    }

    int32_t NetworkPlayer::Internal_GetPlayerIndex()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetPlayerIndex()")();
    }

    System::String* NetworkPlayer::get_ipAddress() const
    {
        if (index == Internal_GetPlayerIndex())
            return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetLocalIP()")());
        return IPAddressOf(index);
    }

    int32_t NetworkPlayer::get_port() const
    {
        if (index == Internal_GetPlayerIndex())
            return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetLocalPort()")();
        return PortOf(index);
    }

    System::String* NetworkPlayer::get_guid() const
    {
        if (index == Internal_GetPlayerIndex())
            return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetLocalGUID()")());
        return GUIDOf(index);
    }

    System::String* NetworkPlayer::get_externalIP() const
    {
        return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetExternalIP()")());
    }

    int32_t NetworkPlayer::get_externalPort() const
    {
        return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.NetworkPlayer::Internal_GetExternalPort()")();
    }

    bool NetworkPlayer::Equals(System::Object* other) const
    {
        return Vu2Rid::Is<NetworkPlayer>(other) && Vu2Rid::Unbox<NetworkPlayer>(other).index == index;
    }

    System::String* NetworkPlayer::ToString() const { return Vu2Rid::ToString(index); }
}
