#pragma once
// ZuvevEngine.Mesh: the script wrapper of a mesh asset. The engine checks
// access: a mesh scripts may not read logs "Not allowed to access ... on
// mesh '<name>'" (or "Not allowed to call <operation>() ...") and gives an
// empty array or changes nothing. A channel the mesh lacks reads as an empty
// array, and a setter given a null list sets the channel from an empty array.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Objects/Object.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    class Mesh : public Object
    {
        VU2RID_CLASS(Mesh, Object)
    public:
        template<class T>
        using List = System::Collections::Generic::List<T>;

        // An empty engine mesh for the new wrapper.
        void Ctor();
        static void Internal_Create(Mesh* self);

        void Clear(bool keepVertexLayout);
        void Clear() { Clear(true); }

        Vu2Rid::ArrayOf<Vector3> get_vertices();
        void SetVertices(List<Vector3>* inVertices);
        Vu2Rid::ArrayOf<Vector3> get_normals();
        void SetNormals(List<Vector3>* inNormals);
        Vu2Rid::ArrayOf<Vector4> get_tangents();
        void SetTangents(List<Vector4>* inTangents);
        // Texture channels 0 and 1.
        Vu2Rid::ArrayOf<Vector2> get_uv();
        Vu2Rid::ArrayOf<Vector2> get_uv2();
        // A null list raises NullReferenceException.
        void SetUVs(int32_t channel, List<Vector2>* uvs);
        Vu2Rid::ArrayOf<Color32> get_colors32();
        void SetColors(List<Color32>* inColors);

        void RecalculateBounds();
        void SetTriangles(List<int32_t>* triangles, int32_t submesh);
        Vu2Rid::ArrayOf<int32_t> GetIndices(int32_t submesh);
    };
}
