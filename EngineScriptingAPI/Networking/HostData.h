#pragma once
// ZuvevEngine.HostData: one entry of a master-server host list, plain data.
// The two flags are kept as 0 or 1; a new entry is all zero and null.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class HostData : public System::Object
    {
        VU2RID_CLASS(HostData, System::Object)
    public:
        bool get_useNat() { return m_Nat != 0; }
        void set_useNat(bool value) { m_Nat = value ? 1 : 0; }
        System::String* get_gameType() { return m_GameType; }
        void set_gameType(System::String* value) { m_GameType = value; }
        System::String* get_gameName() { return m_GameName; }
        void set_gameName(System::String* value) { m_GameName = value; }
        int32_t get_connectedPlayers() { return m_ConnectedPlayers; }
        void set_connectedPlayers(int32_t value) { m_ConnectedPlayers = value; }
        int32_t get_playerLimit() { return m_PlayerLimit; }
        void set_playerLimit(int32_t value) { m_PlayerLimit = value; }
        Vu2Rid::ArrayOf<System::String*> get_ip() { return m_IP; }
        void set_ip(Vu2Rid::ArrayOf<System::String*> value) { m_IP = value; }
        int32_t get_port() { return m_Port; }
        void set_port(int32_t value) { m_Port = value; }
        bool get_passwordProtected() { return m_PasswordProtected != 0; }
        void set_passwordProtected(bool value) { m_PasswordProtected = value ? 1 : 0; }
        System::String* get_comment() { return m_Comment; }
        void set_comment(System::String* value) { m_Comment = value; }
        System::String* get_guid() { return m_GUID; }
        void set_guid(System::String* value) { m_GUID = value; }

        int32_t m_Nat;
        System::String* m_GameType;
        System::String* m_GameName;
        int32_t m_ConnectedPlayers;
        int32_t m_PlayerLimit;
        Vu2Rid::ArrayOf<System::String*> m_IP;
        int32_t m_Port;
        int32_t m_PasswordProtected;
        System::String* m_Comment;
        System::String* m_GUID;
    };
}
