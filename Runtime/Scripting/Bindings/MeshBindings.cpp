// ZuvevEngine.Mesh: vertex channels and triangles, behind the mesh's
// script-access flag. A refused call logs its message with the mesh's name
// and returns an empty result.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshEditing.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectCreation.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<Mesh> MeshArgument;

    int64_t ArrayBytes(ScriptingArrayPtr array)
    {
        return (int64_t)scripting_array_length(array) * scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(array)));
    }

    // The first count elements of a list's backing array; none for a null list.
    template<class T>
    struct ListElements
    {
        const T* data = nullptr;
        size_t count = 0;
    };

    template<class T>
    ListElements<T> ElementsOf(ScriptingObjectPtr list)
    {
        ListElements<T> elements;
        if (list == nullptr)
            return elements;
        const ScriptingListLayout* view = reinterpret_cast<const ScriptingListLayout*>(list);
        // Nothing past the backing array's bytes is read, whatever the count says.
        const int64_t fits = view->items != nullptr ? ArrayBytes(view->items) / (int64_t)sizeof(T) : 0;
        elements.count = view->size > 0 ? (size_t)std::min<int64_t>(view->size, fits) : 0;
        if (elements.count != 0)
            elements.data = static_cast<const T*>(scripting_array_element_ptr(view->items, 0, sizeof(T)));
        return elements;
    }

    // what: "access vertices", "call RecalculateBounds()".
    bool CanAccess(const Mesh& mesh, const char* what)
    {
        if (mesh.CanAccessFromScript())
            return true;
        DebugStringToFile(Format("Not allowed to %s on mesh '%s'", what, mesh.GetName()).c_str(), 0, "", __LINE__, kError);
        return false;
    }

    ScriptingArrayPtr EmptyArray(ScriptingClassPtr elementClass, int elementSize) { return scripting_array_new(elementClass, elementSize, 0); }

    // An array of count elements for a channel the mesh has, filled by
    // extract; an empty array for a channel it lacks.
    template<class T, class Extract>
    ScriptingArrayPtr ChannelToArray(const Mesh& mesh, ShaderChannel channel, ScriptingClassPtr elementClass, Extract extract)
    {
        const VertexData& vertexData = mesh.GetVertexData();
        const uint32_t count = vertexData.HasChannel(channel) && vertexData.GetDataPtr() != nullptr ? vertexData.GetVertexCount() : 0;
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(T), count);
        if (count != 0)
            extract(static_cast<T*>(scripting_array_element_ptr(array, 0, sizeof(T))));
        return array;
    }

    // A normal or tangent channel as floats of the element's dimension,
    // converted from the stored format.
    template<class T>
    ScriptingArrayPtr FloatChannelToArray(const Mesh& mesh, ShaderChannel channel, ScriptingClassPtr elementClass)
    {
        return ChannelToArray<T>(mesh, channel, elementClass, [&](T* out) {
            ExtractVertexChannel(mesh.GetVertexData(), channel, out, {kChannelFormatFloat, (uint8_t)(sizeof(T) / sizeof(float))});
        });
    }

    ScriptingArrayPtr UvToArray(const Mesh& mesh, int set)
    {
        return ChannelToArray<Vector2f>(mesh, (ShaderChannel)(kShaderChannelTexCoord0 + set), GetCoreScriptingClasses().vector2,
                                        [&](Vector2f* out) { mesh.ExtractUvArray(set, reinterpret_cast<float*>(out), 2); });
    }

    // An array of Int32 filled in one block copy.
    ScriptingArrayPtr VectorToScriptingStructArray(const std::vector<uint32_t>& values, ScriptingClassPtr elementClass)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(uint32_t), values.size());
        if (!values.empty())
            std::memcpy(scripting_array_element_ptr(array, 0, sizeof(uint32_t)), values.data(), values.size() * sizeof(uint32_t));
        return array;
    }
}

static void Mesh_CUSTOM_Internal_Create(ScriptingObjectOfType<Mesh> self) { CreateEngineObjectForScriptObject(self); }

static void Mesh_CUSTOM_Clear(MeshArgument self, bool keepVertexLayout) { self->Clear(keepVertexLayout); }

static ScriptingArrayPtr Mesh_Get_Custom_PropVertices(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access vertices"))
        return EmptyArray(GetCoreScriptingClasses().vector3, sizeof(Vector3f));
    return ChannelToArray<Vector3f>(mesh, kShaderChannelVertex, GetCoreScriptingClasses().vector3,
                                    [&](Vector3f* out) { mesh.ExtractVertexArray(out); });
}

static void Mesh_CUSTOM_SetVerticesInternal(MeshArgument self, ScriptingObjectPtr list)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access vertices"))
        return;
    const ListElements<Vector3f> elements = ElementsOf<Vector3f>(list);
    mesh.SetVertices(elements.data, elements.count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropNormals(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access normals"))
        return EmptyArray(GetCoreScriptingClasses().vector3, sizeof(Vector3f));
    return FloatChannelToArray<Vector3f>(mesh, kShaderChannelNormal, GetCoreScriptingClasses().vector3);
}

static void Mesh_CUSTOM_SetNormalsInternal(MeshArgument self, ScriptingObjectPtr list)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access normals"))
        return;
    const ListElements<Vector3f> elements = ElementsOf<Vector3f>(list);
    mesh.SetNormals(elements.data, elements.count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropTangents(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access tangents"))
        return EmptyArray(GetCoreScriptingClasses().vector4, sizeof(Vector4f));
    return FloatChannelToArray<Vector4f>(mesh, kShaderChannelTangent, GetCoreScriptingClasses().vector4);
}

static void Mesh_CUSTOM_SetTangentsInternal(MeshArgument self, ScriptingObjectPtr list)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access tangents"))
        return;
    const ListElements<Vector4f> elements = ElementsOf<Vector4f>(list);
    mesh.SetTangents(elements.data, elements.count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropUv(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access uv"))
        return EmptyArray(GetCoreScriptingClasses().vector2, sizeof(Vector2f));
    return UvToArray(mesh, 0);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropUv2(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access uv"))
        return EmptyArray(GetCoreScriptingClasses().vector2, sizeof(Vector2f));
    return UvToArray(mesh, 1);
}

static ScriptingArrayPtr Mesh_CUSTOM_ExtractListData(ScriptingObjectPtr list)
{
    return list != nullptr ? reinterpret_cast<const ScriptingListLayout*>(list)->items : nullptr;
}

// The array is the backing array of the caller's list of Vector2, Vector3 or
// Vector4; count is the list's count, checked against the array's bytes so
// that the mesh never reads past it.
static void Mesh_CUSTOM_SetUVsInternal(MeshArgument self, ScriptingArrayPtr uvs, int set, int dimension, int count)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access uv"))
        return;
    if (dimension < 2 || dimension > 4)
        return;
    if (uvs == nullptr)
    {
        mesh.SetUv(set, nullptr, dimension, 0);
        return;
    }
    const int64_t bytes = ArrayBytes(uvs);
    const int64_t needed = (int64_t)count * dimension * (int64_t)sizeof(float);
    if (count < 0 || needed > bytes)
        Scripting::RaiseArgumentException("SetUVs: %d texture coordinates of %d floats need %lld bytes, but the array holds %lld.", count,
                                          dimension, (long long)needed, (long long)bytes);
    mesh.SetUv(set, count != 0 ? static_cast<const float*>(scripting_array_element_ptr(uvs, 0, sizeof(float))) : nullptr, dimension,
               (size_t)count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropColors32(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    ScriptingClassPtr color32 = GetCoreScriptingClasses().color32;
    if (!CanAccess(mesh, "access colors"))
        return EmptyArray(color32, sizeof(ColorRGBA32));
    return ChannelToArray<ColorRGBA32>(mesh, kShaderChannelColor, color32, [&](ColorRGBA32* out) { mesh.ExtractColorArray(out); });
}

static void Mesh_CUSTOM_SetColors32Internal(MeshArgument self, ScriptingObjectPtr list)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "access colors"))
        return;
    const ListElements<ColorRGBA32> elements = ElementsOf<ColorRGBA32>(list);
    mesh.SetColors(elements.data, elements.count);
}

static void Mesh_CUSTOM_RecalculateBounds(MeshArgument self)
{
    Mesh& mesh = self.GetReference();
    if (CanAccess(mesh, "call RecalculateBounds()"))
        mesh.RecalculateBounds();
}

static void Mesh_CUSTOM_SetTrianglesInternal(MeshArgument self, ScriptingObjectPtr list, int submesh)
{
    Mesh& mesh = self.GetReference();
    if (!CanAccess(mesh, "call SetTriangles()"))
        return;
    // Negative indices arrive as large ones, which the mesh refuses.
    const ListElements<uint32_t> elements = ElementsOf<uint32_t>(list);
    mesh.SetIndices(elements.data, (uint32_t)elements.count, submesh, kPrimitiveTriangles);
}

static ScriptingArrayPtr Mesh_CUSTOM_GetIndices(MeshArgument self, int submesh)
{
    Mesh& mesh = self.GetReference();
    ScriptingClassPtr int32 = GetScriptingManager().GetCommonClasses().int32;
    if (!CanAccess(mesh, "call GetIndices()"))
        return EmptyArray(int32, sizeof(int32_t));
    std::vector<uint32_t> indices;
    mesh.GetIndices(indices, submesh);
    return VectorToScriptingStructArray(indices, int32);
}

ZUVEV_BINDING(ZuvevEngine_Mesh_Internal_Create, "ZuvevEngine.Mesh::Internal_Create", &Mesh_CUSTOM_Internal_Create)
ZUVEV_BINDING(ZuvevEngine_Mesh_Clear, "ZuvevEngine.Mesh::Clear", &Mesh_CUSTOM_Clear)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_vertices, "ZuvevEngine.Mesh::get_vertices", &Mesh_Get_Custom_PropVertices)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetVerticesInternal, "ZuvevEngine.Mesh::SetVerticesInternal", &Mesh_CUSTOM_SetVerticesInternal)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_normals, "ZuvevEngine.Mesh::get_normals", &Mesh_Get_Custom_PropNormals)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetNormalsInternal, "ZuvevEngine.Mesh::SetNormalsInternal", &Mesh_CUSTOM_SetNormalsInternal)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_tangents, "ZuvevEngine.Mesh::get_tangents", &Mesh_Get_Custom_PropTangents)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetTangentsInternal, "ZuvevEngine.Mesh::SetTangentsInternal", &Mesh_CUSTOM_SetTangentsInternal)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_uv, "ZuvevEngine.Mesh::get_uv", &Mesh_Get_Custom_PropUv)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_uv2, "ZuvevEngine.Mesh::get_uv2", &Mesh_Get_Custom_PropUv2)
ZUVEV_BINDING(ZuvevEngine_Mesh_ExtractListData, "ZuvevEngine.Mesh::ExtractListData", &Mesh_CUSTOM_ExtractListData)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetUVsInternal, "ZuvevEngine.Mesh::SetUVsInternal", &Mesh_CUSTOM_SetUVsInternal)
ZUVEV_BINDING(ZuvevEngine_Mesh_get_colors32, "ZuvevEngine.Mesh::get_colors32", &Mesh_Get_Custom_PropColors32)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetColors32Internal, "ZuvevEngine.Mesh::SetColors32Internal", &Mesh_CUSTOM_SetColors32Internal)
ZUVEV_BINDING(ZuvevEngine_Mesh_RecalculateBounds, "ZuvevEngine.Mesh::RecalculateBounds", &Mesh_CUSTOM_RecalculateBounds)
ZUVEV_BINDING(ZuvevEngine_Mesh_SetTrianglesInternal, "ZuvevEngine.Mesh::SetTrianglesInternal", &Mesh_CUSTOM_SetTrianglesInternal)
ZUVEV_BINDING(ZuvevEngine_Mesh_GetIndices, "ZuvevEngine.Mesh::GetIndices", &Mesh_CUSTOM_GetIndices)
