#pragma once
// ZuvevEngine.UI.VertexHelper: the mesh builder through which UI graphics
// and their mesh effects describe geometry. One list per vertex channel
// (positions, colours, uv0, uv1, normals, tangents, all as long as the
// vertex count) and an index list, three per triangle; every list comes from
// its list pool at construction and goes back at Dispose; a disposed
// helper raises NullReferenceException. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color32.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/UI/UIVertex.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine::UI
{
    class VertexHelper : public System::Object
    {
        VU2RID_CLASS(VertexHelper, System::Object)
    public:
        template<class T>
        using List = System::Collections::Generic::List<T>;

        // A mesh of this many vertices or more cannot be indexed with 16 bits.
        static constexpr int32_t kMaxVertexCount = 65000;

        List<Vector3>* m_Positions;
        List<Color32>* m_Colors;
        List<Vector2>* m_UV0;
        List<Vector2>* m_UV1;
        List<Vector3>* m_Normals;
        List<Vector4>* m_Tangents;
        List<int32_t>* m_Indices;

        static inline Vector4 s_DefaultTangent;
        static inline Vector3 s_DefaultNormal;

        void Ctor();
        // The mesh's channels and the indices of its sub-mesh 0.
        void Ctor(Mesh* m);

        // Empties the lists; their capacity stays.
        void Clear();
        int32_t get_currentVertCount()
        {
            CheckLists();
            return m_Positions->get_Count();
        }
        int32_t get_currentIndexCount()
        {
            CheckLists();
            return m_Indices->get_Count();
        }
        void PopulateUIVertex(UIVertex& vertex, int32_t i);
        void SetUIVertex(UIVertex vertex, int32_t i);
        // Clears the mesh, then (below kMaxVertexCount vertices, else
        // ArgumentException with the mesh left empty) sets its channels and
        // triangles and recalculates its bounds.
        void FillMesh(Mesh* mesh);
        // Returns the lists to their pools; the helper is not used again.
        void Dispose();

        void AddVert(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent);
        void AddVert(Vector3 position, Color32 color, Vector2 uv0);
        void AddVert(UIVertex v);
        void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2);
        // Four vertices and the triangles (a, a+1, a+2), (a+2, a+3, a).
        void AddUIVertexQuad(Vu2Rid::ArrayOf<UIVertex> verts);
        // The vertices replace the channels (when not null); the indices are
        // appended as they are (when not null).
        void AddUIVertexStream(List<UIVertex>* verts, List<int32_t>* indices);
        // A triangle stream: its vertices replace the channels, and the
        // indices become 0 .. n - 1.
        void AddUIVertexTriangleStream(List<UIVertex>* verts);
        // One vertex per index, in index order.
        void GetUIVertexStream(List<UIVertex>* stream);

    private:
        void TakeLists();
        // A disposed helper raises NullReferenceException.
        void CheckLists();
        static void InitializeDefaults();
    };

    // The helper, its list pools and IMeshModifier.
    void RegisterVertexHelper(Vu2RidImage* image, const char* nameSpace);
}
