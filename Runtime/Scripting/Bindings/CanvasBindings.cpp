// The canvas, canvas group, canvas renderer and rect-transform utility
// internal calls: each forwards to the component operation of Runtime/UI,
// except the three vertex-stream conversions between a List<UIVertex> and
// parallel component lists, which the UI framework's vertex helper uses.
// A null or destroyed instance raises the script's null-reference exception
// (the argument wrappers do that).
//
// Threads: main thread.
#include <algorithm>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<UI::Canvas> CanvasArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasGroup> CanvasGroupArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasRenderer> CanvasRendererArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::RectTransform> RectTransformArgument;
    typedef ReadOnlyScriptingObjectOfType<Transform> TransformArgument;
    typedef ReadOnlyScriptingObjectOfType<Camera> CameraArgument;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;
    typedef ReadOnlyScriptingObjectOfType<Texture> TextureArgument;
    typedef ReadOnlyScriptingObjectOfType<Mesh> MeshArgument;

    // A negative count from a script is refused before anything changes.
    void RequireCount(bool accepted, int count, const char* what)
    {
        if (!accepted)
            Scripting::RaiseArgumentException("%s must not be negative (%d)", what, count);
    }

    // A list argument of the vertex-stream calls with its elements; a null
    // list or one whose elements are not of T's size is rejected before
    // anything is read, and nothing past the backing array is read.
    template<class T>
    struct StreamList
    {
        ScriptingObjectPtr list;
        const T* data;
        int count;
    };
    template<class T>
    StreamList<T> RequireList(ScriptingObjectPtr list, const char* name)
    {
        if (list == nullptr)
            Scripting::RaiseArgumentException("The %s list must not be null", name);
        const ScriptingListLayout* view = reinterpret_cast<const ScriptingListLayout*>(list);
        if (!Scripting::IsSystemCollectionsGenericList(scripting_object_get_class(list)) || view->items == nullptr ||
            scripting_array_element_size(scripting_object_get_class(reinterpret_cast<ScriptingObjectPtr>(view->items))) != (int)sizeof(T))
            Scripting::RaiseArgumentException("The %s argument is not a list of the expected element type", name);
        const int count = view->size > 0 ? std::min<int>(view->size, (int)scripting_array_length(view->items)) : 0;
        return StreamList<T>{list, static_cast<const T*>(scripting_array_element_ptr(view->items, 0, sizeof(T))), count};
    }
    template<class T>
    void Refill(const StreamList<T>& stream, const std::vector<T>& values)
    {
        FillScriptingValueList(stream.list, values.data(), (int)values.size(), (int)sizeof(T));
    }
    // One component of every vertex.
    template<class T, class Get>
    std::vector<T> Components(const std::vector<UI::UIVertex>& vertices, Get get)
    {
        std::vector<T> values;
        values.reserve(vertices.size());
        for (const UI::UIVertex& vertex : vertices)
            values.push_back(get(vertex));
        return values;
    }

    struct ComponentStreams
    {
        StreamList<Vector3f> positions;
        StreamList<ColorRGBA32> colors;
        StreamList<Vector2f> uv0;
        StreamList<Vector2f> uv1;
        StreamList<Vector3f> normals;
        StreamList<Vector4f> tangents;
    };
    ComponentStreams RequireComponentStreams(ScriptingObjectPtr positions, ScriptingObjectPtr colors, ScriptingObjectPtr uv0,
                                             ScriptingObjectPtr uv1, ScriptingObjectPtr normals, ScriptingObjectPtr tangents)
    {
        return ComponentStreams{RequireList<Vector3f>(positions, "positions"), RequireList<ColorRGBA32>(colors, "colors"),
                                RequireList<Vector2f>(uv0, "uv0S"),          RequireList<Vector2f>(uv1, "uv1S"),
                                RequireList<Vector3f>(normals, "normals"),   RequireList<Vector4f>(tangents, "tangents")};
    }
}

static int Canvas_Get_Custom_PropRenderMode(CanvasArgument self) { return self->GetRenderMode(); }
static bool Canvas_Get_Custom_PropIsRootCanvas(CanvasArgument self) { return self->IsRootCanvas(); }
static ScriptingObjectPtr Canvas_Get_Custom_PropWorldCamera(CanvasArgument self) { return Scripting::ScriptingWrapperFor(self->GetCamera()); }
static float Canvas_Get_Custom_PropScaleFactor(CanvasArgument self) { return self->GetScaleFactor(); }
static void Canvas_Set_Custom_PropScaleFactor(CanvasArgument self, float value) { self->SetScaleFactor(value); }
static float Canvas_Get_Custom_PropReferencePixelsPerUnit(CanvasArgument self) { return self->GetReferencePixelsPerUnit(); }
static void Canvas_Set_Custom_PropReferencePixelsPerUnit(CanvasArgument self, float value) { self->SetReferencePixelsPerUnit(value); }
static bool Canvas_Get_Custom_PropPixelPerfect(CanvasArgument self) { return self->GetPixelPerfect(); }
static int Canvas_Get_Custom_PropRenderOrder(CanvasArgument self) { return UI::GetCanvasManager().GetRenderOrder(&self.GetReference()); }
static bool Canvas_Get_Custom_PropOverrideSorting(CanvasArgument self) { return self->m_OverrideSorting; }
static void Canvas_Set_Custom_PropOverrideSorting(CanvasArgument self, bool value) { self->SetOverrideSorting(value); }
static int Canvas_Get_Custom_PropSortingOrder(CanvasArgument self) { return self->GetSortingOrder(); }
static void Canvas_Set_Custom_PropSortingOrder(CanvasArgument self, int value) { self->SetSortingOrder(value); }
static int Canvas_Get_Custom_PropSortingLayerID(CanvasArgument self) { return self->GetSortingLayerID(); }
static void Canvas_Set_Custom_PropSortingLayerID(CanvasArgument self, int value) { self->SetSortingLayerID(value); }
static ScriptingObjectPtr Canvas_CUSTOM_GetDefaultCanvasMaterial()
{
    return Scripting::ScriptingWrapperFor(UI::GetDefaultUIMaterial());
}

static float CanvasGroup_Get_Custom_PropAlpha(CanvasGroupArgument self) { return self->m_Alpha; }
static void CanvasGroup_Set_Custom_PropAlpha(CanvasGroupArgument self, float value) { self->SetAlpha(value); }
static bool CanvasGroup_Get_Custom_PropInteractable(CanvasGroupArgument self) { return self->m_Interactable; }
static bool CanvasGroup_Get_Custom_PropBlocksRaycasts(CanvasGroupArgument self) { return self->m_BlocksRaycasts; }
static bool CanvasGroup_Get_Custom_PropIgnoreParentGroups(CanvasGroupArgument self) { return self->m_IgnoreParentGroups; }

static void CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor(CanvasRendererArgument self, const ColorRGBAf* color) { self->SetColor(*color); }
static void CanvasRenderer_CUSTOM_INTERNAL_CALL_GetColor(CanvasRendererArgument self, ColorRGBAf* color) { *color = self->GetColor(); }
static void CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping(CanvasRendererArgument self, const Rectf* rect)
{
    self->EnableRectClipping(*rect);
}
static void CanvasRenderer_CUSTOM_DisableRectClipping(CanvasRendererArgument self) { self->DisableRectClipping(); }
static void CanvasRenderer_Set_Custom_PropHasPopInstruction(CanvasRendererArgument self, bool value) { self->SetHasPopInstruction(value); }
static int CanvasRenderer_Get_Custom_PropMaterialCount(CanvasRendererArgument self) { return self->GetMaterialCount(); }
static void CanvasRenderer_Set_Custom_PropMaterialCount(CanvasRendererArgument self, int count)
{
    RequireCount(self->SetMaterialCount(count), count, "materialCount");
}
static void CanvasRenderer_CUSTOM_SetMaterial(CanvasRendererArgument self, MaterialArgument material, int index)
{
    self->SetMaterial(material.GetPtr(), index);
}
static void CanvasRenderer_Set_Custom_PropPopMaterialCount(CanvasRendererArgument self, int count)
{
    RequireCount(self->SetPopMaterialCount(count), count, "popMaterialCount");
}
static void CanvasRenderer_CUSTOM_SetPopMaterial(CanvasRendererArgument self, MaterialArgument material, int index)
{
    self->SetPopMaterial(material.GetPtr(), index);
}
static void CanvasRenderer_CUSTOM_SetTexture(CanvasRendererArgument self, TextureArgument texture) { self->SetTexture(texture.GetPtr()); }
static void CanvasRenderer_CUSTOM_SetMesh(CanvasRendererArgument self, MeshArgument mesh) { self->SetMesh(mesh.GetPtr()); }
static void CanvasRenderer_CUSTOM_Clear(CanvasRendererArgument self) { self->Clear(); }
static bool CanvasRenderer_Get_Custom_PropCull(CanvasRendererArgument self) { return self->GetShouldCull(); }
static void CanvasRenderer_Set_Custom_PropCull(CanvasRendererArgument self, bool value) { self->SetShouldCull(value); }
static int CanvasRenderer_Get_Custom_PropAbsoluteDepth(CanvasRendererArgument self) { return self->GetAbsoluteDepth(); }
static bool CanvasRenderer_Get_Custom_PropHasMoved(CanvasRendererArgument self) { return self->HasMoved(); }

static void CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                               ScriptingObjectPtr uv0S, ScriptingObjectPtr uv1S, ScriptingObjectPtr normals,
                                                               ScriptingObjectPtr tangents)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const ComponentStreams streams = RequireComponentStreams(positions, colors, uv0S, uv1S, normals, tangents);
    // The vertices are copied first: a refilled list may be given its storage anew.
    const std::vector<UI::UIVertex> source(vertices.data, vertices.data + vertices.count);
    Refill(streams.positions, Components<Vector3f>(source, [](const UI::UIVertex& v) { return v.position; }));
    Refill(streams.colors, Components<ColorRGBA32>(source, [](const UI::UIVertex& v) { return v.color; }));
    Refill(streams.uv0, Components<Vector2f>(source, [](const UI::UIVertex& v) { return v.uv0; }));
    Refill(streams.uv1, Components<Vector2f>(source, [](const UI::UIVertex& v) { return v.uv1; }));
    Refill(streams.normals, Components<Vector3f>(source, [](const UI::UIVertex& v) { return v.normal; }));
    Refill(streams.tangents, Components<Vector4f>(source, [](const UI::UIVertex& v) { return v.tangent; }));
}

static void CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal(ScriptingObjectPtr verts, ScriptingObjectPtr indicies)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const StreamList<int32_t> indices = RequireList<int32_t>(indicies, "indices");
    std::vector<int32_t> values((size_t)vertices.count);
    for (int i = 0; i < vertices.count; ++i)
        values[(size_t)i] = i;
    Refill(indices, values);
}

static void CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal(ScriptingObjectPtr verts, ScriptingObjectPtr positions, ScriptingObjectPtr colors,
                                                               ScriptingObjectPtr uv0S, ScriptingObjectPtr uv1S, ScriptingObjectPtr normals,
                                                               ScriptingObjectPtr tangents, ScriptingObjectPtr indicies)
{
    const StreamList<UI::UIVertex> vertices = RequireList<UI::UIVertex>(verts, "vertices");
    const ComponentStreams s = RequireComponentStreams(positions, colors, uv0S, uv1S, normals, tangents);
    const StreamList<int32_t> indices = RequireList<int32_t>(indicies, "indices");
    const int shortest = std::min({s.positions.count, s.colors.count, s.uv0.count, s.uv1.count, s.normals.count, s.tangents.count});
    std::vector<UI::UIVertex> made((size_t)indices.count);
    for (int i = 0; i < indices.count; ++i)
    {
        const int index = indices.data[i];
        if (index < 0 || index >= shortest)
            Scripting::RaiseArgumentException("Index %d at position %d is outside the component lists (the shortest has %d entries)", index, i, shortest);
        made[(size_t)i] = UI::UIVertex{s.positions.data[index], s.normals.data[index], s.colors.data[index],
                                       s.uv0.data[index],       s.uv1.data[index],     s.tangents.data[index]};
    }
    Refill(vertices, made);
}

static bool RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint(RectTransformArgument rect, const Vector2fIcall* screenPoint,
                                                                                   CameraArgument cam)
{
    return UI::PointInRectangle(rect.GetPtr(), Vector2f(screenPoint->x, screenPoint->y), cam.GetPtr());
}
static void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint(const Vector2fIcall* point, TransformArgument elementTransform,
                                                                       CanvasArgument canvas, Vector2fIcall* result)
{
    const Vector2f adjusted = UI::PixelAdjustPoint(Vector2f(point->x, point->y), elementTransform.GetPtr(), canvas.GetPtr());
    *result = Vector2fIcall{adjusted.x, adjusted.y};
}
static void RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustRect(RectTransformArgument rect, CanvasArgument canvas, Rectf* result)
{
    *result = UI::PixelAdjustRect(rect.GetPtr(), canvas.GetPtr());
}

ZUVEV_BINDING(ZuvevEngine_Canvas_get_renderMode, "ZuvevEngine.Canvas::get_renderMode", &Canvas_Get_Custom_PropRenderMode)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_isRootCanvas, "ZuvevEngine.Canvas::get_isRootCanvas", &Canvas_Get_Custom_PropIsRootCanvas)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_worldCamera, "ZuvevEngine.Canvas::get_worldCamera", &Canvas_Get_Custom_PropWorldCamera)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_scaleFactor, "ZuvevEngine.Canvas::get_scaleFactor", &Canvas_Get_Custom_PropScaleFactor)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_scaleFactor, "ZuvevEngine.Canvas::set_scaleFactor", &Canvas_Set_Custom_PropScaleFactor)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_referencePixelsPerUnit, "ZuvevEngine.Canvas::get_referencePixelsPerUnit", &Canvas_Get_Custom_PropReferencePixelsPerUnit)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_referencePixelsPerUnit, "ZuvevEngine.Canvas::set_referencePixelsPerUnit", &Canvas_Set_Custom_PropReferencePixelsPerUnit)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_pixelPerfect, "ZuvevEngine.Canvas::get_pixelPerfect", &Canvas_Get_Custom_PropPixelPerfect)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_renderOrder, "ZuvevEngine.Canvas::get_renderOrder", &Canvas_Get_Custom_PropRenderOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_overrideSorting, "ZuvevEngine.Canvas::get_overrideSorting", &Canvas_Get_Custom_PropOverrideSorting)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_overrideSorting, "ZuvevEngine.Canvas::set_overrideSorting", &Canvas_Set_Custom_PropOverrideSorting)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_sortingOrder, "ZuvevEngine.Canvas::get_sortingOrder", &Canvas_Get_Custom_PropSortingOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_sortingOrder, "ZuvevEngine.Canvas::set_sortingOrder", &Canvas_Set_Custom_PropSortingOrder)
ZUVEV_BINDING(ZuvevEngine_Canvas_get_sortingLayerID, "ZuvevEngine.Canvas::get_sortingLayerID", &Canvas_Get_Custom_PropSortingLayerID)
ZUVEV_BINDING(ZuvevEngine_Canvas_set_sortingLayerID, "ZuvevEngine.Canvas::set_sortingLayerID", &Canvas_Set_Custom_PropSortingLayerID)
ZUVEV_BINDING(ZuvevEngine_Canvas_GetDefaultCanvasMaterial, "ZuvevEngine.Canvas::GetDefaultCanvasMaterial", &Canvas_CUSTOM_GetDefaultCanvasMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_alpha, "ZuvevEngine.CanvasGroup::get_alpha", &CanvasGroup_Get_Custom_PropAlpha)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_set_alpha, "ZuvevEngine.CanvasGroup::set_alpha", &CanvasGroup_Set_Custom_PropAlpha)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_interactable, "ZuvevEngine.CanvasGroup::get_interactable", &CanvasGroup_Get_Custom_PropInteractable)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_blocksRaycasts, "ZuvevEngine.CanvasGroup::get_blocksRaycasts", &CanvasGroup_Get_Custom_PropBlocksRaycasts)
ZUVEV_BINDING(ZuvevEngine_CanvasGroup_get_ignoreParentGroups, "ZuvevEngine.CanvasGroup::get_ignoreParentGroups", &CanvasGroup_Get_Custom_PropIgnoreParentGroups)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_SetColor, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_SetColor", &CanvasRenderer_CUSTOM_INTERNAL_CALL_SetColor)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_GetColor, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_GetColor", &CanvasRenderer_CUSTOM_INTERNAL_CALL_GetColor)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_INTERNAL_CALL_EnableRectClipping, "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping",
              &CanvasRenderer_CUSTOM_INTERNAL_CALL_EnableRectClipping)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_DisableRectClipping, "ZuvevEngine.CanvasRenderer::DisableRectClipping", &CanvasRenderer_CUSTOM_DisableRectClipping)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_hasPopInstruction, "ZuvevEngine.CanvasRenderer::set_hasPopInstruction", &CanvasRenderer_Set_Custom_PropHasPopInstruction)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_materialCount, "ZuvevEngine.CanvasRenderer::get_materialCount", &CanvasRenderer_Get_Custom_PropMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_materialCount, "ZuvevEngine.CanvasRenderer::set_materialCount", &CanvasRenderer_Set_Custom_PropMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetMaterial, "ZuvevEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_CUSTOM_SetMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_popMaterialCount, "ZuvevEngine.CanvasRenderer::set_popMaterialCount", &CanvasRenderer_Set_Custom_PropPopMaterialCount)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetPopMaterial, "ZuvevEngine.CanvasRenderer::SetPopMaterial", &CanvasRenderer_CUSTOM_SetPopMaterial)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetTexture, "ZuvevEngine.CanvasRenderer::SetTexture", &CanvasRenderer_CUSTOM_SetTexture)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SetMesh, "ZuvevEngine.CanvasRenderer::SetMesh", &CanvasRenderer_CUSTOM_SetMesh)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_Clear, "ZuvevEngine.CanvasRenderer::Clear", &CanvasRenderer_CUSTOM_Clear)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_cull, "ZuvevEngine.CanvasRenderer::get_cull", &CanvasRenderer_Get_Custom_PropCull)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_set_cull, "ZuvevEngine.CanvasRenderer::set_cull", &CanvasRenderer_Set_Custom_PropCull)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_absoluteDepth, "ZuvevEngine.CanvasRenderer::get_absoluteDepth", &CanvasRenderer_Get_Custom_PropAbsoluteDepth)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_get_hasMoved, "ZuvevEngine.CanvasRenderer::get_hasMoved", &CanvasRenderer_Get_Custom_PropHasMoved)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SplitUIVertexStreamsInternal, "ZuvevEngine.CanvasRenderer::SplitUIVertexStreamsInternal",
              &CanvasRenderer_CUSTOM_SplitUIVertexStreamsInternal)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_SplitIndiciesStreamsInternal, "ZuvevEngine.CanvasRenderer::SplitIndiciesStreamsInternal",
              &CanvasRenderer_CUSTOM_SplitIndiciesStreamsInternal)
ZUVEV_BINDING(ZuvevEngine_CanvasRenderer_CreateUIVertexStreamInternal, "ZuvevEngine.CanvasRenderer::CreateUIVertexStreamInternal",
              &CanvasRenderer_CUSTOM_CreateUIVertexStreamInternal)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint,
              "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_RectangleContainsScreenPoint)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint, "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustPoint)
ZUVEV_BINDING(ZuvevEngine_RectTransformUtility_INTERNAL_CALL_PixelAdjustRect, "ZuvevEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect",
              &RectTransformUtility_CUSTOM_INTERNAL_CALL_PixelAdjustRect)
