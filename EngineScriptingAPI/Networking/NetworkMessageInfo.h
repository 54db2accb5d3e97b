#pragma once
// ZuvevEngine.NetworkMessageInfo: what the engine passes with received state
// and remote calls: the time stamp, the sender and the view concerned. A
// record without a view (unassigned view ID) answers a null networkView
// after logging kNoViewMessage.

#include "EngineScriptingAPI/Networking/NetworkViewID.h"

namespace ZuvevEngine
{
    struct NetworkMessageInfo
    {
        VU2RID_STRUCT(NetworkMessageInfo);
        double m_TimeStamp;
        NetworkPlayer m_Sender;
        NetworkViewID m_ViewID;

        static constexpr const char* kNoViewMessage = "No NetworkView is assigned to this NetworkMessageInfo object.";

        double get_timestamp() const { return m_TimeStamp; }
        NetworkPlayer get_sender() const { return m_Sender; }
        NetworkView* get_networkView() const;
        NetworkView* NullNetworkView() const;
    };
}
