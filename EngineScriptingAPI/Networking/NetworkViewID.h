#pragma once
// ZuvevEngine.NetworkViewID: the identity of a network view, exactly the
// engine's three values (level prefix, ID, kind: 1 for a view placed in a
// scene, 0 for an ID allocated at run time); all three 0 is unassigned.
// Equality, ownership and the text are the engine's; the hash is the XOR of
// the three values. NetworkView: the component of a view, found by its ID.

#include <cstdint>

#include "EngineScriptingAPI/Networking/NetworkPlayer.h"
#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    struct NetworkViewID
    {
        VU2RID_STRUCT(NetworkViewID);
        int32_t a;   // level prefix
        int32_t b;   // ID
        int32_t c;   // kind

        static NetworkViewID get_unassigned();
        // True when this peer allocated the ID.
        bool get_isMine() const;
        NetworkPlayer get_owner() const;

        static bool op_Equality(NetworkViewID lhs, NetworkViewID rhs);
        static bool op_Inequality(NetworkViewID lhs, NetworkViewID rhs) { return !op_Equality(lhs, rhs); }
        friend bool operator==(NetworkViewID lhs, NetworkViewID rhs) { return op_Equality(lhs, rhs); }
        friend bool operator!=(NetworkViewID lhs, NetworkViewID rhs) { return !op_Equality(lhs, rhs); }
        int32_t GetHashCode() const { return a ^ b ^ c; }
        // True only for a boxed NetworkViewID that compares equal.
        bool Equals(System::Object* other) const;
        // "SceneID: <ID> Level Prefix: <prefix>" for a scene view ID, "AllocatedID: <ID>" otherwise.
        System::String* ToString() const;
    };

    class NetworkView : public Behaviour
    {
        VU2RID_CLASS(NetworkView, Behaviour)
    public:
        // The view with that ID, or null (the engine logs the ID).
        static NetworkView* Find(NetworkViewID viewID);
    };
}
