#pragma once
// ZuvevEngine.UI.Graphic: the base of every visible UI element. It keeps the
// colour, material and raycast-target flag, cached references to its rect
// transform, canvas renderer and canvas, and two dirty flags that queue it
// with CanvasUpdateRegistry, which rebuilds its geometry or material once a
// frame: the mesh is generated into one shared worker mesh and handed to
// the canvas renderer, which copies it. It answers the graphic raycaster's
// hit test and cross-fades the renderer's colour through a tween runner.
//
// GraphicRegistry indexes the graphics of each canvas (registered from
// enable to disable). Main thread; mesh generation runs one graphic at a
// time, start to end.
//
// IMaterialModifier and IMeshModifier are the interfaces of the components
// beside a graphic that rewrite its material or its mesh, in component order.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/Rendering/Material.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "UIFramework/EventSystem/UIBehaviour.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Utility/IndexedSet.h"

namespace ZuvevEngine::UI
{
    class VertexHelper;

    class IMaterialModifier : public System::Object
    {
        VU2RID_CLASS(IMaterialModifier, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<Material*(Material*)> GetModifiedMaterial{"GetModifiedMaterial", 0};
    };

    class Graphic : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(Graphic, EventSystems::UIBehaviour)
    public:
        typedef System::Action<> DirtyCallback;

        static ObjectRef<Material> s_DefaultMaterialCache;
        static ObjectRef<Texture> s_WhiteTextureCache;
        static ObjectRef<Mesh> s_SharedMesh;
        static VertexHelper* s_SharedVertexHelper;

        ObjectRef<Material> m_Material;
        Color m_Color;
        bool m_RaycastTarget;
        ObjectRef<RectTransform> m_CachedRectTransform;
        ObjectRef<CanvasRenderer> m_CachedCanvasRenderer;
        ObjectRef<Canvas> m_CachedCanvas;
        bool m_GeometryDirty;
        bool m_MaterialChanged;
        DirtyCallback* m_LayoutDirtyCallbacks;
        DirtyCallback* m_VerticesDirtyCallbacks;
        DirtyCallback* m_MaterialDirtyCallbacks;
        // The colour fade's TweenRunner<ColorTween>, made by the constructor.
        System::Object* m_ColorFader;
        // useLegacyMeshGeneration's backing field.
        bool m_UseLegacyMeshGeneration;

        // White, a raycast target, the fade runner hosted by this graphic,
        // legacy mesh generation.
        void Ctor();

        Color get_color() { return m_Color; }
        // Queues the vertices when any component differs.
        void set_color(Color value);
        bool get_raycastTarget() { return m_RaycastTarget; }
        void set_raycastTarget(bool value) { m_RaycastTarget = value; }
        bool get_useLegacyMeshGeneration() { return m_UseLegacyMeshGeneration; }
        void set_useLegacyMeshGeneration(bool value) { m_UseLegacyMeshGeneration = value; }
        // The renderer's absolute depth; -1 while it has none.
        int32_t get_depth();
        RectTransform* get_rectTransform();
        Canvas* get_canvas();
        CanvasRenderer* get_canvasRenderer();
        static Material* get_defaultGraphicMaterial();
        // The shared mesh "UI worker mesh", made on first use.
        static Mesh* get_workerMesh();

        virtual void SetAllDirty();
        virtual void SetLayoutDirty();
        virtual void SetVerticesDirty();
        virtual void SetMaterialDirty();
        virtual Material* get_defaultMaterial();
        virtual Material* get_material();
        virtual void set_material(Material* value);
        virtual Material* get_materialForRendering();
        virtual Texture* get_mainTexture();
        virtual void Rebuild(CanvasUpdate update);
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}
        virtual void UpdateMaterial();
        virtual void UpdateGeometry();
        // Obsolete: fills the mesh through the shared vertex helper.
        virtual void OnPopulateMesh(Mesh* m);
        // The default quad over the pixel-adjusted rect.
        virtual void OnPopulateMesh(VertexHelper* vh);
        virtual bool Raycast(Vector2 sp, Camera* eventCamera);
        virtual void SetNativeSize() {}
        // Obsolete; empty.
        virtual void OnFillVBO(System::Collections::Generic::List<UIVertex>* vbo) {}

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;
        void OnBeforeTransformParentChanged() override;
        void OnTransformParentChanged() override;
        void OnDidApplyAnimationProperties() override;
        void OnCanvasHierarchyChanged() override;

        Transform* get_transform_ICanvasElement() { return get_transform(); }
        bool IsDestroyed_ICanvasElement() { return IsDestroyed(); }

        Rect GetPixelAdjustedRect();
        Vector2 PixelAdjustPoint(Vector2 point);

        // Fades of the canvas renderer's colour; color stays as it is.
        void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
        void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
        void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
        static Color CreateColorFromAlpha(float alpha) { return Color(0.0F, 0.0F, 0.0F, alpha); }

        void RegisterDirtyLayoutCallback(DirtyCallback* action);
        void UnregisterDirtyLayoutCallback(DirtyCallback* action);
        void RegisterDirtyVerticesCallback(DirtyCallback* action);
        void UnregisterDirtyVerticesCallback(DirtyCallback* action);
        void RegisterDirtyMaterialCallback(DirtyCallback* action);
        void UnregisterDirtyMaterialCallback(DirtyCallback* action);

    protected:
        // The first active and enabled canvas on this object or above; none
        // at all clears the cache, only inactive ones keep it.
        void CacheCanvas();
        void DoMeshGeneration();
        void DoLegacyMeshGeneration();
    };

    class GraphicRegistry : public System::Object
    {
        VU2RID_CLASS(GraphicRegistry, System::Object)
    public:
        typedef IndexedSet<Graphic*> GraphicSet;
        typedef System::Collections::Generic::Dictionary<Canvas*, GraphicSet*> GraphicsByCanvas;
        typedef System::Collections::Generic::List<Graphic*> GraphicList;

        static GraphicRegistry* s_Instance;
        static GraphicList* s_EmptyList;
        GraphicsByCanvas* m_Graphics;

        void Ctor();
        static GraphicRegistry* get_instance();
        // Both ignore a null canvas; a canvas, once seen, keeps its (maybe empty) set.
        static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
        static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
        // The canvas's graphics, or one shared empty list: callers only read it.
        static GraphicList* GetGraphicsForCanvas(Canvas* canvas);
    };

    // Registers the interfaces, Graphic and GraphicRegistry.
    void RegisterGraphicClasses(Vu2RidImage* image, const char* nameSpace);
}
