#pragma once
// ZuvevEngine.Canvas, CanvasGroup and CanvasRenderer: script wrappers of the
// canvas components, on which the user-interface library builds its
// hierarchy and meshes. Every member forwards to one internal call, except
// the willRenderCanvases event with its entry point and the
// SetMaterial(material, texture) overload.
//
// willRenderCanvases is raised by the engine once per frame, after the
// scripts' LateUpdate and before the canvases' batches are built, through
// SendWillRenderCanvases; ForceUpdateCanvases raises it at once. Its
// listeners live in a registered static field (main thread only, unguarded).
//
// The vertex-stream methods convert between a List<UIVertex> and parallel
// component lists, refilling the result lists in place (the storage replaced
// when too small, the count set, the list counted as modified). A null list
// or an index beyond a component list raises ArgumentException and changes
// nothing.

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/Component.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "EngineScriptingAPI/UI/UIVertex.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine
{
    // Where a canvas draws.
    enum class RenderMode : int32_t
    {
        ScreenSpaceOverlay = 0,
        ScreenSpaceCamera = 1,
        WorldSpace = 2,
    };

    // The user-interface library's raycast filter: whether a screen point on
    // the element counts for raycasts.
    class ICanvasRaycastFilter : public System::Object
    {
        VU2RID_CLASS(ICanvasRaycastFilter, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<bool(Vector2, Camera*)> IsRaycastLocationValid{"IsRaycastLocationValid", 0};
    };

    class Canvas : public Behaviour
    {
        VU2RID_CLASS(Canvas, Behaviour)
    public:
        class WillRenderCanvases : public Vu2Rid::DelegateOf<void()>
        {
            VU2RID_CLASS(WillRenderCanvases, Vu2Rid::DelegateOf<void()>)
        };

        // The listeners, in the order added; null without any.
        static WillRenderCanvases* willRenderCanvases;
        static void add_willRenderCanvases(WillRenderCanvases* value);
        static void remove_willRenderCanvases(WillRenderCanvases* value);
        // Called by the engine each frame: the listeners, when there are any.
        static void SendWillRenderCanvases();
        static void ForceUpdateCanvases() { SendWillRenderCanvases(); }

        RenderMode get_renderMode();
        bool get_isRootCanvas();
        Camera* get_worldCamera();
        // The getters answer the root canvas's values; the setters set this canvas's.
        float get_scaleFactor();
        void set_scaleFactor(float value);
        float get_referencePixelsPerUnit();
        void set_referencePixelsPerUnit(float value);
        bool get_pixelPerfect();
        int32_t get_renderOrder();
        bool get_overrideSorting();
        void set_overrideSorting(bool value);
        // The nearest canvas upward that overrides sorting or is the root answers.
        int32_t get_sortingOrder();
        void set_sortingOrder(int32_t value);
        int32_t get_sortingLayerID();
        void set_sortingLayerID(int32_t value);
        static Material* GetDefaultCanvasMaterial();
    };

    class CanvasGroup : public Component
    {
        VU2RID_CLASS(CanvasGroup, Component)
    public:
        float get_alpha();
        void set_alpha(float value);
        bool get_interactable();
        bool get_blocksRaycasts();
        bool get_ignoreParentGroups();
        // blocksRaycasts, whatever the point and camera.
        bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);
    };

    class CanvasRenderer : public Component
    {
        VU2RID_CLASS(CanvasRenderer, Component)
    public:
        typedef System::Collections::Generic::List<UIVertex> VertexList;
        typedef System::Collections::Generic::List<Vector3> Vector3List;
        typedef System::Collections::Generic::List<Color32> Color32List;
        typedef System::Collections::Generic::List<Vector2> Vector2List;
        typedef System::Collections::Generic::List<Vector4> Vector4List;
        typedef System::Collections::Generic::List<int32_t> IndexList;

        // The vertex colour multiplier.
        void SetColor(Color color);
        Color GetColor();
        void EnableRectClipping(Rect rect);
        void DisableRectClipping();
        void set_hasPopInstruction(bool value);
        // A negative count or a slot index outside the count raises ArgumentException.
        int32_t get_materialCount();
        void set_materialCount(int32_t value);
        void SetMaterial(Material* material, int32_t index);
        // At least one slot; the material into slot 0, then the texture.
        void SetMaterial(Material* material, Texture* texture);
        void set_popMaterialCount(int32_t value);
        void SetPopMaterial(Material* material, int32_t index);
        void SetTexture(Texture* texture);
        void SetMesh(Mesh* mesh);
        void Clear();
        bool get_cull();
        void set_cull(bool value);
        // -1 when the renderer is under no canvas.
        int32_t get_absoluteDepth();
        bool get_hasMoved();

        // Each component list gets one entry per vertex, then the index list 0 .. count - 1.
        static void SplitUIVertexStreams(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                         Vector3List* normals, Vector4List* tangents, IndexList* indicies);
        // The vertex list gets one vertex per index, made of the components at that index.
        static void CreateUIVertexStream(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                         Vector3List* normals, Vector4List* tangents, IndexList* indicies);
        // The split without the index list.
        static void AddUIVertexStream(VertexList* verts, Vector3List* positions, Color32List* colors, Vector2List* uv0S, Vector2List* uv1S,
                                      Vector3List* normals, Vector4List* tangents);
    };

    // Registers the canvas classes and the rect-transform utility with the engine assembly's image.
    void RegisterCanvasClasses(Vu2RidImage* image, const char* nameSpace);
}
