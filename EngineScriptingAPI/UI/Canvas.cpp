#include "EngineScriptingAPI/UI/Canvas.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Camera;
class Mesh;
class Texture;
namespace UI
{
    class Canvas;
    class CanvasGroup;
    class CanvasRenderer;
}
namespace Zuvev
{
    class Material;
}

VU2RID_DESCRIBE(ZuvevEngine::ICanvasRaycastFilter) { c.Abstract(IsRaycastLocationValid); }

VU2RID_DESCRIBE(ZuvevEngine::Canvas::WillRenderCanvases) { c.NestedIn<ZuvevEngine::Canvas>(); }

VU2RID_DESCRIBE(ZuvevEngine::Canvas)
{
    VU2RID_STATIC_FIELD(willRenderCanvases);
    VU2RID_METHOD(add_willRenderCanvases);
    VU2RID_METHOD(remove_willRenderCanvases);
    VU2RID_PRIVATE_METHOD(SendWillRenderCanvases);
    VU2RID_METHOD(ForceUpdateCanvases);
    VU2RID_METHOD(get_renderMode);
    VU2RID_METHOD(get_isRootCanvas);
    VU2RID_METHOD(get_worldCamera);
    VU2RID_METHOD(get_scaleFactor);
    VU2RID_METHOD(set_scaleFactor);
    VU2RID_METHOD(get_referencePixelsPerUnit);
    VU2RID_METHOD(set_referencePixelsPerUnit);
    VU2RID_METHOD(get_pixelPerfect);
    VU2RID_METHOD(get_renderOrder);
    VU2RID_METHOD(get_overrideSorting);
    VU2RID_METHOD(set_overrideSorting);
    VU2RID_METHOD(get_sortingOrder);
    VU2RID_METHOD(set_sortingOrder);
    VU2RID_METHOD(get_sortingLayerID);
    VU2RID_METHOD(set_sortingLayerID);
    VU2RID_METHOD(GetDefaultCanvasMaterial);
}

VU2RID_DESCRIBE(ZuvevEngine::CanvasGroup)
{
    VU2RID_METHOD(get_alpha);
    VU2RID_METHOD(set_alpha);
    VU2RID_METHOD(get_interactable);
    VU2RID_METHOD(get_blocksRaycasts);
    VU2RID_METHOD(get_ignoreParentGroups);
    VU2RID_METHOD(IsRaycastLocationValid);
    c.Implements<ZuvevEngine::ICanvasRaycastFilter>();
}

VU2RID_DESCRIBE(ZuvevEngine::CanvasRenderer)
{
    VU2RID_METHOD(SetColor);
    VU2RID_METHOD(GetColor);
    VU2RID_METHOD(EnableRectClipping);
    VU2RID_METHOD(DisableRectClipping);
    VU2RID_METHOD(set_hasPopInstruction);
    VU2RID_METHOD(get_materialCount);
    VU2RID_METHOD(set_materialCount);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Material*, int32_t)>(&Self::SetMaterial)>("SetMaterial");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::Material*, ZuvevEngine::Texture*)>(&Self::SetMaterial)>("SetMaterial");
    VU2RID_METHOD(set_popMaterialCount);
    VU2RID_METHOD(SetPopMaterial);
    VU2RID_METHOD(SetTexture);
    VU2RID_METHOD(SetMesh);
    VU2RID_METHOD(Clear);
    VU2RID_METHOD(get_cull);
    VU2RID_METHOD(set_cull);
    VU2RID_METHOD(get_absoluteDepth);
    VU2RID_METHOD(get_hasMoved);
    VU2RID_METHOD(SplitUIVertexStreams);
    VU2RID_METHOD(CreateUIVertexStream);
    VU2RID_METHOD(AddUIVertexStream);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    typedef ReadOnlyScriptingObjectOfType<UI::Canvas> CanvasArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasGroup> CanvasGroupArgument;
    typedef ReadOnlyScriptingObjectOfType<UI::CanvasRenderer> CanvasRendererArgument;
    typedef ReadOnlyScriptingObjectOfType<Zuvev::Material> MaterialArgument;

    static_assert(sizeof(Color) == sizeof(ColorRGBAf) && sizeof(Rect) == sizeof(Rectf));

    Canvas::WillRenderCanvases* Canvas::willRenderCanvases;

    void Canvas::add_willRenderCanvases(WillRenderCanvases* value) { willRenderCanvases = Vu2Rid::Combine(willRenderCanvases, value); }
    void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) { willRenderCanvases = Vu2Rid::Remove(willRenderCanvases, value); }
    void Canvas::SendWillRenderCanvases()
    {
        if (willRenderCanvases != nullptr)
            willRenderCanvases->Invoke();
    }

    RenderMode Canvas::get_renderMode()
    {
        return static_cast<RenderMode>(ZUVEV_INTERNAL_CALL(int (*)(CanvasArgument), "ZuvevEngine.Canvas::get_renderMode()")(Handle(this)));
    }
    bool Canvas::get_isRootCanvas() { return ZUVEV_INTERNAL_CALL(bool (*)(CanvasArgument), "ZuvevEngine.Canvas::get_isRootCanvas()")(Handle(this)); }
    Camera* Canvas::get_worldCamera()
    {
        return Detail::Wrapper<Camera>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(CanvasArgument), "ZuvevEngine.Canvas::get_worldCamera()")(Handle(this)));
    }

// Plain getters and setters of one internal call each.
#define ZUVEV_CANVAS_GETTER(Class, Argument, Type, CallType, Name)                                                                   \
    Type Class::get_##Name()                                                                                                         \
    {                                                                                                                                \
        return ZUVEV_INTERNAL_CALL(CallType (*)(Argument), "ZuvevEngine." #Class "::get_" #Name "()")(Handle(this));                  \
    }
#define ZUVEV_CANVAS_SETTER(Class, Argument, Type, CallType, Name, Managed)                                                          \
    void Class::set_##Name(Type value)                                                                                               \
    {                                                                                                                                \
        ZUVEV_INTERNAL_CALL(void (*)(Argument, CallType), "ZuvevEngine." #Class "::set_" #Name "(" Managed ")")(Handle(this), value); \
    }

    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, float, float, scaleFactor)
    ZUVEV_CANVAS_SETTER(Canvas, CanvasArgument, float, float, scaleFactor, "System.Single")
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, float, float, referencePixelsPerUnit)
    ZUVEV_CANVAS_SETTER(Canvas, CanvasArgument, float, float, referencePixelsPerUnit, "System.Single")
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, bool, bool, pixelPerfect)
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, int32_t, int, renderOrder)
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, bool, bool, overrideSorting)
    ZUVEV_CANVAS_SETTER(Canvas, CanvasArgument, bool, bool, overrideSorting, "System.Boolean")
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, int32_t, int, sortingOrder)
    ZUVEV_CANVAS_SETTER(Canvas, CanvasArgument, int32_t, int, sortingOrder, "System.Int32")
    ZUVEV_CANVAS_GETTER(Canvas, CanvasArgument, int32_t, int, sortingLayerID)
    ZUVEV_CANVAS_SETTER(Canvas, CanvasArgument, int32_t, int, sortingLayerID, "System.Int32")

    Material* Canvas::GetDefaultCanvasMaterial()
    {
        return Detail::Wrapper<Material>(ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(), "ZuvevEngine.Canvas::GetDefaultCanvasMaterial()")());
    }

    ZUVEV_CANVAS_GETTER(CanvasGroup, CanvasGroupArgument, float, float, alpha)
    ZUVEV_CANVAS_SETTER(CanvasGroup, CanvasGroupArgument, float, float, alpha, "System.Single")
    ZUVEV_CANVAS_GETTER(CanvasGroup, CanvasGroupArgument, bool, bool, interactable)
    ZUVEV_CANVAS_GETTER(CanvasGroup, CanvasGroupArgument, bool, bool, blocksRaycasts)
    ZUVEV_CANVAS_GETTER(CanvasGroup, CanvasGroupArgument, bool, bool, ignoreParentGroups)

    bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) { return get_blocksRaycasts(); }

    void CanvasRenderer::SetColor(Color color)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, const ColorRGBAf*),
                            "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_SetColor(ZuvevEngine.CanvasRenderer,ZuvevEngine.Color&)")(
            Handle(this), reinterpret_cast<const ColorRGBAf*>(&color));
    }
    Color CanvasRenderer::GetColor()
    {
        Color color{};
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, ColorRGBAf*),
                            "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_GetColor(ZuvevEngine.CanvasRenderer,ZuvevEngine.Color&)")(
            Handle(this), reinterpret_cast<ColorRGBAf*>(&color));
        return color;
    }
    void CanvasRenderer::EnableRectClipping(Rect rect)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, const Rectf*),
                            "ZuvevEngine.CanvasRenderer::INTERNAL_CALL_EnableRectClipping(ZuvevEngine.CanvasRenderer,ZuvevEngine.Rect&)")(
            Handle(this), reinterpret_cast<const Rectf*>(&rect));
    }
    void CanvasRenderer::DisableRectClipping()
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument), "ZuvevEngine.CanvasRenderer::DisableRectClipping()")(Handle(this));
    }
    ZUVEV_CANVAS_SETTER(CanvasRenderer, CanvasRendererArgument, bool, bool, hasPopInstruction, "System.Boolean")
    ZUVEV_CANVAS_GETTER(CanvasRenderer, CanvasRendererArgument, int32_t, int, materialCount)
    ZUVEV_CANVAS_SETTER(CanvasRenderer, CanvasRendererArgument, int32_t, int, materialCount, "System.Int32")
    void CanvasRenderer::SetMaterial(Material* material, int32_t index)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, MaterialArgument, int),
                            "ZuvevEngine.CanvasRenderer::SetMaterial(ZuvevEngine.Material,System.Int32)")(Handle(this), Handle(material), index);
    }
    void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
    {
        const int32_t count = get_materialCount();
        set_materialCount(count > 1 ? count : 1);
        SetMaterial(material, 0);
        SetTexture(texture);
    }
    ZUVEV_CANVAS_SETTER(CanvasRenderer, CanvasRendererArgument, int32_t, int, popMaterialCount, "System.Int32")
    void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, MaterialArgument, int),
                            "ZuvevEngine.CanvasRenderer::SetPopMaterial(ZuvevEngine.Material,System.Int32)")(Handle(this), Handle(material), index);
    }
    void CanvasRenderer::SetTexture(Texture* texture)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, ReadOnlyScriptingObjectOfType<::Texture>),
                            "ZuvevEngine.CanvasRenderer::SetTexture(ZuvevEngine.Texture)")(Handle(this), Handle(texture));
    }
    void CanvasRenderer::SetMesh(Mesh* mesh)
    {
        ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument, ReadOnlyScriptingObjectOfType<::Mesh>),
                            "ZuvevEngine.CanvasRenderer::SetMesh(ZuvevEngine.Mesh)")(Handle(this), Handle(mesh));
    }
    void CanvasRenderer::Clear() { ZUVEV_INTERNAL_CALL(void (*)(CanvasRendererArgument), "ZuvevEngine.CanvasRenderer::Clear()")(Handle(this)); }
    ZUVEV_CANVAS_GETTER(CanvasRenderer, CanvasRendererArgument, bool, bool, cull)
    ZUVEV_CANVAS_SETTER(CanvasRenderer, CanvasRendererArgument, bool, bool, cull, "System.Boolean")
    ZUVEV_CANVAS_GETTER(CanvasRenderer, CanvasRendererArgument, int32_t, int, absoluteDepth)
    ZUVEV_CANVAS_GETTER(CanvasRenderer, CanvasRendererArgument, bool, bool, hasMoved)
#undef ZUVEV_CANVAS_GETTER
#undef ZUVEV_CANVAS_SETTER

    namespace
    {
        typedef void (*SplitCall)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr,
                                  ScriptingObjectPtr);

        void Split(CanvasRenderer::VertexList* verts, CanvasRenderer::Vector3List* positions, CanvasRenderer::Color32List* colors,
                   CanvasRenderer::Vector2List* uv0S, CanvasRenderer::Vector2List* uv1S, CanvasRenderer::Vector3List* normals,
                   CanvasRenderer::Vector4List* tangents)
        {
            ZUVEV_INTERNAL_CALL(SplitCall, "ZuvevEngine.CanvasRenderer::SplitUIVertexStreamsInternal(System.Object,System.Object,System.Object,"
                                           "System.Object,System.Object,System.Object,System.Object)")(
                Handle(verts), Handle(positions), Handle(colors), Handle(uv0S), Handle(uv1S), Handle(normals), Handle(tangents));
        }
    }

    void CanvasRenderer::SplitUIVertexStreams(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                              Vector3List* normals, Vector4List* tangents, IndexList* indicies)
    {
        Split(verts, positions, colors, uv0S, uv1S, normals, tangents);
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectPtr, ScriptingObjectPtr),
                            "ZuvevEngine.CanvasRenderer::SplitIndiciesStreamsInternal(System.Object,System.Object)")(Handle(verts), Handle(indicies));
    }

    void CanvasRenderer::CreateUIVertexStream(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                              Vector3List* normals, Vector4List* tangents, IndexList* indicies)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr,
                                     ScriptingObjectPtr, ScriptingObjectPtr),
                            "ZuvevEngine.CanvasRenderer::CreateUIVertexStreamInternal(System.Object,System.Object,System.Object,System.Object,"
                            "System.Object,System.Object,System.Object,System.Object)")(
            Handle(verts), Handle(positions), Handle(colors), Handle(uv0S), Handle(uv1S), Handle(normals), Handle(tangents), Handle(indicies));
    }

    void CanvasRenderer::AddUIVertexStream(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                           Vector3List* normals, Vector4List* tangents)
    {
        Split(verts, positions, colors, uv0S, uv1S, normals, tangents);
    }

    void RegisterCanvasClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterListOnce<UIVertex>();
        Vu2Rid::RegisterListOnce<Vector3>();
        Vu2Rid::RegisterListOnce<Color32>();
        Vu2Rid::RegisterListOnce<Vector2>();
        Vu2Rid::RegisterListOnce<Vector4>();
        Vu2Rid::RegisterListOnce<int32_t>();
        Vu2Rid::RegisterEnum<RenderMode>(image, nameSpace, "RenderMode",
                                         {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                          {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                          {"WorldSpace", RenderMode::WorldSpace}});
        Vu2Rid::RegisterInterface<ICanvasRaycastFilter>(image, nameSpace, "ICanvasRaycastFilter");
        Vu2Rid::RegisterClass<Canvas>(image, nameSpace, "Canvas");
        Vu2Rid::RegisterClass<Canvas::WillRenderCanvases>(image, nameSpace, "WillRenderCanvases");
        Vu2Rid::RegisterClass<CanvasGroup>(image, nameSpace, "CanvasGroup");
        Vu2Rid::RegisterClass<CanvasRenderer>(image, nameSpace, "CanvasRenderer");
        Vu2Rid::RegisterClass<RectTransformUtility>(image, nameSpace, "RectTransformUtility");
    }
}
