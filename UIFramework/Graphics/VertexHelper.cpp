#include "UIFramework/Graphics/VertexHelper.h"

#include "UIFramework/Graphics/IMeshModifier.h"

#include "EngineScriptingAPI/UI/Canvas.h"
#include "UIFramework/Utility/ListPool.h"

VU2RID_DESCRIBE(ZuvevEngine::UI::IMeshModifier)
{
    c.Abstract(ModifyMesh);
    c.Abstract(ModifyMeshHelper);
}

VU2RID_DESCRIBE(ZuvevEngine::UI::VertexHelper)
{
    VU2RID_PRIVATE_FIELD(m_Positions);
    VU2RID_PRIVATE_FIELD(m_Colors);
    VU2RID_PRIVATE_FIELD(m_UV0);
    VU2RID_PRIVATE_FIELD(m_UV1);
    VU2RID_PRIVATE_FIELD(m_Normals);
    VU2RID_PRIVATE_FIELD(m_Tangents);
    VU2RID_PRIVATE_FIELD(m_Indices);
    c.StaticField<&Self::s_DefaultTangent>("s_DefaultTangent", kVu2RidFieldPrivate);
    c.StaticField<&Self::s_DefaultNormal>("s_DefaultNormal", kVu2RidFieldPrivate);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(ZuvevEngine::Mesh*)>(&Self::Ctor)>();
    VU2RID_METHOD(Clear);
    VU2RID_METHOD(get_currentVertCount);
    VU2RID_METHOD(get_currentIndexCount);
    VU2RID_METHOD(PopulateUIVertex);
    VU2RID_METHOD(SetUIVertex);
    VU2RID_METHOD(FillMesh);
    VU2RID_VIRTUAL(Dispose);
    typedef ZuvevEngine::Vector2 V2;
    typedef ZuvevEngine::Vector3 V3;
    typedef ZuvevEngine::Color32 C32;
    c.Method<static_cast<void (Self::*)(V3, C32, V2, V2, V3, ZuvevEngine::Vector4)>(&Self::AddVert)>("AddVert");
    c.Method<static_cast<void (Self::*)(V3, C32, V2)>(&Self::AddVert)>("AddVert");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::UIVertex)>(&Self::AddVert)>("AddVert");
    VU2RID_METHOD(AddTriangle);
    VU2RID_METHOD(AddUIVertexQuad);
    VU2RID_METHOD(AddUIVertexStream);
    VU2RID_METHOD(AddUIVertexTriangleStream);
    VU2RID_METHOD(GetUIVertexStream);
    c.Implements<System::IDisposable>();
}

namespace ZuvevEngine::UI
{
    void VertexHelper::InitializeDefaults()
    {
        static const bool s_Done = (s_DefaultTangent = Vector4(1.0F, 0.0F, 0.0F, -1.0F), s_DefaultNormal = Vector3(0.0F, 0.0F, -1.0F), true);
        (void)s_Done;
    }

    void VertexHelper::TakeLists()
    {
        InitializeDefaults();
        m_Positions = ListPool<Vector3>::Get();
        m_Colors = ListPool<Color32>::Get();
        m_UV0 = ListPool<Vector2>::Get();
        m_UV1 = ListPool<Vector2>::Get();
        m_Normals = ListPool<Vector3>::Get();
        m_Tangents = ListPool<Vector4>::Get();
        m_Indices = ListPool<int32_t>::Get();
    }

    void VertexHelper::CheckLists()
    {
        if (m_Positions == nullptr)
            Vu2Rid::RaiseNullReference();
    }

    void VertexHelper::Ctor() { TakeLists(); }

    void VertexHelper::Ctor(Mesh* m)
    {
        if (m == nullptr)
            Vu2Rid::RaiseNullReference();
        TakeLists();
        m_Positions->AddRange(m->get_vertices());
        m_Colors->AddRange(m->get_colors32());
        m_UV0->AddRange(m->get_uv());
        m_UV1->AddRange(m->get_uv2());
        m_Normals->AddRange(m->get_normals());
        m_Tangents->AddRange(m->get_tangents());
        m_Indices->AddRange(m->GetIndices(0));
    }

    void VertexHelper::Clear()
    {
        CheckLists();
        m_Positions->Clear();
        m_Colors->Clear();
        m_UV0->Clear();
        m_UV1->Clear();
        m_Normals->Clear();
        m_Tangents->Clear();
        m_Indices->Clear();
    }

    void VertexHelper::PopulateUIVertex(UIVertex& vertex, int32_t i)
    {
        CheckLists();
        vertex.position = m_Positions->get_Item(i);
        vertex.color = m_Colors->get_Item(i);
        vertex.uv0 = m_UV0->get_Item(i);
        vertex.uv1 = m_UV1->get_Item(i);
        vertex.normal = m_Normals->get_Item(i);
        vertex.tangent = m_Tangents->get_Item(i);
    }

    void VertexHelper::SetUIVertex(UIVertex vertex, int32_t i)
    {
        CheckLists();
        m_Positions->set_Item(i, vertex.position);
        m_Colors->set_Item(i, vertex.color);
        m_UV0->set_Item(i, vertex.uv0);
        m_UV1->set_Item(i, vertex.uv1);
        m_Normals->set_Item(i, vertex.normal);
        m_Tangents->set_Item(i, vertex.tangent);
    }

    void VertexHelper::FillMesh(Mesh* mesh)
    {
        CheckLists();
        if (mesh == nullptr)
            Vu2Rid::RaiseNullReference();
        mesh->Clear();
        if (m_Positions->get_Count() >= kMaxVertexCount)
            Vu2Rid::RaiseException("System", "ArgumentException",
                                   "A UI mesh takes at most 64999 vertices: the vertex helper holds 65000 or more, so the mesh is left empty.");
        mesh->SetVertices(m_Positions);
        mesh->SetColors(m_Colors);
        mesh->SetUVs(0, m_UV0);
        mesh->SetUVs(1, m_UV1);
        mesh->SetNormals(m_Normals);
        mesh->SetTangents(m_Tangents);
        mesh->SetTriangles(m_Indices, 0);
        mesh->RecalculateBounds();
    }

    void VertexHelper::Dispose()
    {
        CheckLists();
        ListPool<Vector3>::Release(m_Positions);
        ListPool<Color32>::Release(m_Colors);
        ListPool<Vector2>::Release(m_UV0);
        ListPool<Vector2>::Release(m_UV1);
        ListPool<Vector3>::Release(m_Normals);
        ListPool<Vector4>::Release(m_Tangents);
        ListPool<int32_t>::Release(m_Indices);
        m_Positions = nullptr;
        m_Colors = nullptr;
        m_UV0 = nullptr;
        m_UV1 = nullptr;
        m_Normals = nullptr;
        m_Tangents = nullptr;
        m_Indices = nullptr;
    }

    void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0, Vector2 uv1, Vector3 normal, Vector4 tangent)
    {
        CheckLists();
        m_Positions->Add(position);
        m_Colors->Add(color);
        m_UV0->Add(uv0);
        m_UV1->Add(uv1);
        m_Normals->Add(normal);
        m_Tangents->Add(tangent);
    }

    void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0)
    {
        AddVert(position, color, uv0, Vector2(0.0F, 0.0F), s_DefaultNormal, s_DefaultTangent);
    }

    void VertexHelper::AddVert(UIVertex v) { AddVert(v.position, v.color, v.uv0, v.uv1, v.normal, v.tangent); }

    namespace
    {
        // count more elements at the end of the list, as count calls of Add
        // would leave it (the same capacity, size and version); the new
        // elements' storage, for the caller to fill.
        template<class T>
        T* Extend(System::Collections::Generic::List<T>* list, int32_t count)
        {
            const int32_t needed = list->_size + count;
            int32_t capacity = list->get_Capacity();
            if (needed > capacity)
            {
                while (capacity < needed)
                    capacity = capacity == 0 ? 4 : capacity * 2;
                list->set_Capacity(capacity);
            }
            T* slots = list->_items.array->template Data<T>() + list->_size;
            list->_size = needed;
            list->_version += count;
            return slots;
        }
    }

    void VertexHelper::AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2)
    {
        CheckLists();
        int32_t* slots = Extend(m_Indices, 3);
        slots[0] = idx0;
        slots[1] = idx1;
        slots[2] = idx2;
    }

    void VertexHelper::AddUIVertexQuad(Vu2Rid::ArrayOf<UIVertex> verts)
    {
        const int32_t start = get_currentVertCount();
        if (verts.Length() < 4)
        {
            // Raises at the missing vertex, after adding those before it.
            for (int32_t i = 0; i < 4; ++i)
                AddVert(verts[static_cast<uintptr_t>(i)]);
            return;
        }
        // Each channel grows once by the four vertices, the indices by both triangles.
        const UIVertex* v = verts.array->Data<UIVertex>();
        Vector3* positions = Extend(m_Positions, 4);
        Color32* colors = Extend(m_Colors, 4);
        Vector2* uv0 = Extend(m_UV0, 4);
        Vector2* uv1 = Extend(m_UV1, 4);
        Vector3* normals = Extend(m_Normals, 4);
        Vector4* tangents = Extend(m_Tangents, 4);
        for (int i = 0; i < 4; ++i)
        {
            positions[i] = v[i].position;
            colors[i] = v[i].color;
            uv0[i] = v[i].uv0;
            uv1[i] = v[i].uv1;
            normals[i] = v[i].normal;
            tangents[i] = v[i].tangent;
        }
        int32_t* indices = Extend(m_Indices, 6);
        indices[0] = start;
        indices[1] = start + 1;
        indices[2] = start + 2;
        indices[3] = start + 2;
        indices[4] = start + 3;
        indices[5] = start;
    }

    void VertexHelper::AddUIVertexStream(List<UIVertex>* verts, List<int32_t>* indices)
    {
        CheckLists();
        if (verts != nullptr)
            CanvasRenderer::AddUIVertexStream(verts, m_Positions, m_Colors, m_UV0, m_UV1, m_Normals, m_Tangents);
        if (indices != nullptr)
            m_Indices->AddRange(indices);
    }

    void VertexHelper::AddUIVertexTriangleStream(List<UIVertex>* verts)
    {
        CheckLists();
        if (verts == nullptr)
            return;
        CanvasRenderer::SplitUIVertexStreams(verts, m_Positions, m_Colors, m_UV0, m_UV1, m_Normals, m_Tangents, m_Indices);
    }

    void VertexHelper::GetUIVertexStream(List<UIVertex>* stream)
    {
        CheckLists();
        if (stream == nullptr)
            return;
        CanvasRenderer::CreateUIVertexStream(stream, m_Positions, m_Colors, m_UV0, m_UV1, m_Normals, m_Tangents, m_Indices);
    }

    void RegisterVertexHelper(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterListPool<Vector3>();
        RegisterListPool<Color32>();
        RegisterListPool<Vector2>();
        RegisterListPool<Vector4>();
        RegisterListPool<int32_t>();
        RegisterListPool<UIVertex>();
        Vu2Rid::RegisterClass<VertexHelper>(image, nameSpace, "VertexHelper");
        Vu2Rid::RegisterClass<IMeshModifier>(image, nameSpace, "IMeshModifier");
    }
}
