#pragma once
// ZuvevEngine.NetworkPlayer: a player of the legacy networking layer, named
// by its player index (-1: unassigned). Its address, port and GUID are the
// network manager's; for this peer's own index they are the local ones (the
// local address from the device's interfaces). A player cannot be made from
// an address: that constructor only logs.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    struct NetworkPlayer
    {
        VU2RID_STRUCT(NetworkPlayer);
        int32_t index;

        static constexpr const char* kNotSupportedMessage =
            "A NetworkPlayer cannot be made from an address and a port: the network assigns players.";

        // Logs kNotSupportedMessage and leaves the index 0; connects nothing.
        void Ctor(System::String* ip, int32_t port);

        System::String* get_ipAddress() const;
        int32_t get_port() const;
        System::String* get_guid() const;
        // The same for every player: this peer's address as seen from outside.
        System::String* get_externalIP() const;
        int32_t get_externalPort() const;
        static NetworkPlayer get_unassigned() { return NetworkPlayer{-1}; }

        static bool op_Equality(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
        static bool op_Inequality(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }
        friend bool operator==(NetworkPlayer a, NetworkPlayer b) { return a.index == b.index; }
        friend bool operator!=(NetworkPlayer a, NetworkPlayer b) { return a.index != b.index; }
        int32_t GetHashCode() const { return index; }
        // True only for a boxed NetworkPlayer with the same index.
        bool Equals(System::Object* other) const;
        // The index in decimal.
        System::String* ToString() const;

        static int32_t Internal_GetPlayerIndex();
    };
}
