#include "EngineScriptingAPI/Rendering/Mesh.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

class Mesh;

VU2RID_DESCRIBE(ZuvevEngine::Mesh)
{
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_PRIVATE_METHOD(Internal_Create);
    c.Method<static_cast<void (Self::*)(bool)>(&Self::Clear)>("Clear");
    c.Method<static_cast<void (Self::*)()>(&Self::Clear)>("Clear");
    VU2RID_METHOD(get_vertices);
    VU2RID_METHOD(SetVertices);
    VU2RID_METHOD(get_normals);
    VU2RID_METHOD(SetNormals);
    VU2RID_METHOD(get_tangents);
    VU2RID_METHOD(SetTangents);
    VU2RID_METHOD(get_uv);
    VU2RID_METHOD(get_uv2);
    VU2RID_METHOD(SetUVs);
    VU2RID_METHOD(get_colors32);
    VU2RID_METHOD(SetColors);
    VU2RID_METHOD(RecalculateBounds);
    VU2RID_METHOD(SetTriangles);
    VU2RID_METHOD(GetIndices);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<::Mesh> MeshArgument;

    namespace
    {
        template<class T>
        Vu2Rid::ArrayOf<T> ArrayOfResult(ScriptingArrayPtr array)
        {
            return Vu2Rid::ArrayOf<T>{reinterpret_cast<System::Array*>(array)};
        }
    }

    void Mesh::Ctor()
    {
        Super::Ctor();
        Internal_Create(this);
    }
    void Mesh::Internal_Create(Mesh* self)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectOfType<::Mesh>), "ZuvevEngine.Mesh::Internal_Create(ZuvevEngine.Mesh)")(Handle(self));
    }

    void Mesh::Clear(bool keepVertexLayout)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, bool), "ZuvevEngine.Mesh::Clear(System.Boolean)")(Handle(this), keepVertexLayout);
    }

    Vu2Rid::ArrayOf<Vector3> Mesh::get_vertices()
    {
        return ArrayOfResult<Vector3>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_vertices()")(Handle(this)));
    }
    void Mesh::SetVertices(List<Vector3>* inVertices)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingObjectPtr), "ZuvevEngine.Mesh::SetVerticesInternal(System.Object)")(Handle(this),
                                                                                                                             Handle(inVertices));
    }
    Vu2Rid::ArrayOf<Vector3> Mesh::get_normals()
    {
        return ArrayOfResult<Vector3>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_normals()")(Handle(this)));
    }
    void Mesh::SetNormals(List<Vector3>* inNormals)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingObjectPtr), "ZuvevEngine.Mesh::SetNormalsInternal(System.Object)")(Handle(this),
                                                                                                                            Handle(inNormals));
    }
    Vu2Rid::ArrayOf<Vector4> Mesh::get_tangents()
    {
        return ArrayOfResult<Vector4>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_tangents()")(Handle(this)));
    }
    void Mesh::SetTangents(List<Vector4>* inTangents)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingObjectPtr), "ZuvevEngine.Mesh::SetTangentsInternal(System.Object)")(Handle(this),
                                                                                                                             Handle(inTangents));
    }
    Vu2Rid::ArrayOf<Vector2> Mesh::get_uv()
    {
        return ArrayOfResult<Vector2>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_uv()")(Handle(this)));
    }
    Vu2Rid::ArrayOf<Vector2> Mesh::get_uv2()
    {
        return ArrayOfResult<Vector2>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_uv2()")(Handle(this)));
    }
    void Mesh::SetUVs(int32_t channel, List<Vector2>* uvs)
    {
        ScriptingArrayPtr items =
            ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(ScriptingObjectPtr), "ZuvevEngine.Mesh::ExtractListData(System.Object)")(Handle(uvs));
        if (uvs == nullptr)
            Vu2Rid::RaiseNullReference();
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingArrayPtr, int, int, int),
                            "ZuvevEngine.Mesh::SetUVsInternal(System.Array,System.Int32,System.Int32,System.Int32)")(Handle(this), items, channel, 2,
                                                                                                                    uvs->get_Count());
    }
    Vu2Rid::ArrayOf<Color32> Mesh::get_colors32()
    {
        return ArrayOfResult<Color32>(ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument), "ZuvevEngine.Mesh::get_colors32()")(Handle(this)));
    }
    void Mesh::SetColors(List<Color32>* inColors)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingObjectPtr), "ZuvevEngine.Mesh::SetColors32Internal(System.Object)")(Handle(this),
                                                                                                                             Handle(inColors));
    }

    void Mesh::RecalculateBounds()
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument), "ZuvevEngine.Mesh::RecalculateBounds()")(Handle(this));
    }
    void Mesh::SetTriangles(List<int32_t>* triangles, int32_t submesh)
    {
        ZUVEV_INTERNAL_CALL(void (*)(MeshArgument, ScriptingObjectPtr, int), "ZuvevEngine.Mesh::SetTrianglesInternal(System.Object,System.Int32)")(
            Handle(this), Handle(triangles), submesh);
    }
    Vu2Rid::ArrayOf<int32_t> Mesh::GetIndices(int32_t submesh)
    {
        return ArrayOfResult<int32_t>(
            ZUVEV_INTERNAL_CALL(ScriptingArrayPtr (*)(MeshArgument, int), "ZuvevEngine.Mesh::GetIndices(System.Int32)")(Handle(this), submesh));
    }
}
