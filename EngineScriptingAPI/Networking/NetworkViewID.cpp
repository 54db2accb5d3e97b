#include "EngineScriptingAPI/Networking/NetworkViewID.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

VU2RID_DESCRIBE(ZuvevEngine::NetworkViewID)
{
    VU2RID_PRIVATE_FIELD(a);
    VU2RID_PRIVATE_FIELD(b);
    VU2RID_PRIVATE_FIELD(c);
    VU2RID_METHOD(get_unassigned);
    VU2RID_METHOD(get_isMine);
    VU2RID_METHOD(get_owner);
    VU2RID_METHOD(op_Equality);
    VU2RID_METHOD(op_Inequality);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(ToString);
}
VU2RID_DESCRIBE(ZuvevEngine::NetworkView)
{
    VU2RID_METHOD(Find);
}

// The engine takes the value by address as its own view ID.
static_assert(sizeof(ZuvevEngine::NetworkViewID) == sizeof(::NetworkViewID));
static_assert(offsetof(ZuvevEngine::NetworkViewID, a) == offsetof(::NetworkViewID, m_LevelPrefix) &&
              offsetof(ZuvevEngine::NetworkViewID, b) == offsetof(::NetworkViewID, m_ID) &&
              offsetof(ZuvevEngine::NetworkViewID, c) == offsetof(::NetworkViewID, m_Type));

namespace ZuvevEngine
{
    namespace
    {
        const ::NetworkViewID* Engine(const NetworkViewID* value) { return reinterpret_cast<const ::NetworkViewID*>(value); }
    }

    NetworkViewID NetworkViewID::get_unassigned()
    {
        NetworkViewID value{};
        ZUVEV_INTERNAL_CALL(void (*)(::NetworkViewID*), "ZuvevEngine.NetworkViewID::INTERNAL_get_unassigned(ZuvevEngine.NetworkViewID&)")(
            reinterpret_cast<::NetworkViewID*>(&value));
        return value;
    }

    bool NetworkViewID::get_isMine() const
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const ::NetworkViewID*),
                                   "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine(ZuvevEngine.NetworkViewID&)")(Engine(this));
    }

    NetworkPlayer NetworkViewID::get_owner() const
    {
        NetworkPlayer owner{};
        ZUVEV_INTERNAL_CALL(void (*)(const ::NetworkViewID*, int*),
                            "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner(ZuvevEngine.NetworkViewID&,ZuvevEngine.NetworkPlayer&)")(
            Engine(this), &owner.index);
        return owner;
    }

    bool NetworkViewID::op_Equality(NetworkViewID lhs, NetworkViewID rhs)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(const ::NetworkViewID*, const ::NetworkViewID*),
                                   "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare(ZuvevEngine.NetworkViewID&,ZuvevEngine.NetworkViewID&)")(
            Engine(&lhs), Engine(&rhs));
    }

    bool NetworkViewID::Equals(System::Object* other) const
    {
        return Vu2Rid::Is<NetworkViewID>(other) && op_Equality(*this, Vu2Rid::Unbox<NetworkViewID>(other));
    }

    System::String* NetworkViewID::ToString() const
    {
        return reinterpret_cast<System::String*>(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(const ::NetworkViewID*),
                                "ZuvevEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString(ZuvevEngine.NetworkViewID&)")(Engine(this)));
    }

    NetworkView* NetworkView::Find(NetworkViewID viewID)
    {
        return static_cast<NetworkView*>(reinterpret_cast<System::Object*>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(const ::NetworkViewID*), "ZuvevEngine.NetworkView::INTERNAL_CALL_Find(ZuvevEngine.NetworkViewID&)")(
                Engine(&viewID))));
    }
}
