#include "EngineScriptingAPI/Networking/NetworkMessageInfo.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

VU2RID_DESCRIBE(ZuvevEngine::NetworkMessageInfo)
{
    VU2RID_PRIVATE_FIELD(m_TimeStamp);
    VU2RID_PRIVATE_FIELD(m_Sender);
    VU2RID_PRIVATE_FIELD(m_ViewID);
    VU2RID_METHOD(get_timestamp);
    VU2RID_METHOD(get_sender);
    VU2RID_METHOD(get_networkView);
    VU2RID_PRIVATE_METHOD(NullNetworkView);
}

namespace ZuvevEngine
{
    NetworkView* NetworkMessageInfo::get_networkView() const
    {
        if (m_ViewID == NetworkViewID::get_unassigned())
        {
            Debug::LogError(Vu2Rid::NewString(kNoViewMessage));
            return NullNetworkView();
        }
        return NetworkView::Find(m_ViewID);
    }

    NetworkView* NetworkMessageInfo::NullNetworkView() const
    {
        return static_cast<NetworkView*>(reinterpret_cast<System::Object*>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(const void*), "ZuvevEngine.NetworkMessageInfo::NullNetworkView()")(this)));
    }
}
