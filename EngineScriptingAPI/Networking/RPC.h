#pragma once
// ZuvevEngine.RPC: marks a script method as callable by remote procedure
// call of the legacy network views (methods only, more than once allowed).
// Deprecated: "NetworkView RPC functions are deprecated. Refer to the new
// Multiplayer Networking system." (the class library has no obsolete marker
// to carry the text yet).

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class RPC : public System::Attribute
    {
        VU2RID_CLASS(RPC, System::Attribute)
    public:
        static constexpr const char* kObsoleteMessage =
            "NetworkView RPC functions are deprecated. Refer to the new Multiplayer Networking system.";
    };
}
