#pragma once
// ZuvevEngine.UI.IMeshModifier: the interface of the components beside a
// graphic that rewrite its mesh. The graphic calls every one on its game
// object, enabled or not, in component order: the mesh form on the legacy
// generation path, the vertex-helper form otherwise.

#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine::UI
{
    class VertexHelper;

    class IMeshModifier : public System::Object
    {
        VU2RID_CLASS(IMeshModifier, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void(Mesh*)> ModifyMesh{"ModifyMesh", 0};
        static constexpr Vu2Rid::InterfaceMethod<void(VertexHelper*)> ModifyMeshHelper{"ModifyMesh", 1};
    };
}
