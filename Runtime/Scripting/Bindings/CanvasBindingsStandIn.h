#pragma once
// The canvas classes and internal calls until the canvas renderer exists: a
// Canvas (223), a CanvasGroup (225) and a CanvasRenderer (222) on their
// class-table rows with the plain fields the script calls read and write,
// the canvas geometry the rect-transform utility asks for (containment and
// pixel snapping), and the canvas manager's two per-frame callbacks: the
// first drives every root overlay canvas's rect transform to the screen, the
// second raises Canvas.SendWillRenderCanvases and then updates every listed
// canvas (the renderers' depths and moved flags). A canvas broadcasts
// "OnCanvasHierarchyChanged" down its hierarchy when it joins or leaves the
// list; a canvas group broadcasts "OnCanvasGroupChanged" when it is enabled
// or disabled, when its alpha changes and when its game object's parent or
// children change. The renderer keeps what it is
// handed (a copy of the mesh) for tests to read.
// The canvas code replaces each class here by switching its row.
//
// Threads: main thread.

#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Scripting/Bindings/UIVertexRecord.h"

class Camera;
class Mesh;
class Texture;
class Transform;
namespace Zuvev
{
    class Material;
}

namespace UI
{
    class RectTransform;

    // Where a canvas draws: over the screen, in front of a camera, or in the scene.
    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    class Canvas : public Behaviour
    {
    public:
        Canvas(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 223; }
        // An enabled canvas on an active game object is in the canvas manager's render order.
        void AddToManager() override;
        void RemoveFromManager() override;

        // The nearest canvas on a parent game object; null for a root canvas.
        Canvas* GetParentCanvas() const;
        Canvas& GetRootCanvas();
        bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
        // The root canvas's values.
        float GetScaleFactor() { return GetRootCanvas().m_ScaleFactor; }
        float GetReferencePixelsPerUnit() { return GetRootCanvas().m_ReferencePixelsPerUnit; }
        // The value of the nearest canvas upward that overrides sorting or is the root.
        int GetSortingOrder();
        // The position in the manager's render order; -1 while not in it.
        int GetRenderOrder() const;
        // The root canvas's render mode.
        int GetEffectiveRenderMode() { return GetRootCanvas().m_RenderMode; }
        // The nearest canvas upward that overrides sorting, else the root.
        Canvas& GetSortingRoot();

        // The render mode, camera, pixel-perfect and sorting fields under the
        // canvas's own names; the scale factor and units per pixel are not kept.
        DECLARE_OBJECT_SERIALIZE()

        int m_RenderMode = kScreenSpaceOverlay;
        PPtr<Camera> m_Camera;
        float m_ScaleFactor = 1.0F;
        float m_ReferencePixelsPerUnit = 100.0F;
        bool m_PixelPerfect = false;
        bool m_OverrideSorting = false;
        int m_SortingOrder = 0;
        int m_SortingLayerID = 0;
        // How often the manager updated this canvas's batches.
        int m_BatchUpdateCount = 0;
    };

    // A behaviour in the class table, although scripts see a plain component.
    class CanvasGroup : public Behaviour
    {
    public:
        CanvasGroup(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 225; }
        // Both broadcast "OnCanvasGroupChanged" down the hierarchy.
        void AddToManager() override;
        void RemoveFromManager() override;
        // Broadcasts "OnCanvasGroupChanged" when the value differs.
        void SetAlpha(float alpha);
        // Broadcasts "OnCanvasGroupChanged" while the game object is active.
        void SendCanvasGroupChanged();
        // The class initialiser: the transform's parent-changed and
        // children-changed messages send the group change.
        static void InitializeClass();

        float m_Alpha = 1.0F;
        bool m_Interactable = true;
        bool m_BlocksRaycasts = true;
        bool m_IgnoreParentGroups = false;
    };

    class CanvasRenderer : public Zuvev::Component
    {
    public:
        CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
        ~CanvasRenderer() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 222; }

        // What SetMesh was handed, copied at the call.
        struct MeshCopy
        {
            std::vector<Vector3f> positions;
            std::vector<ColorRGBA32> colors;
            std::vector<Vector2f> uv0;
            std::vector<Vector2f> uv1;
            std::vector<Vector3f> normals;
            std::vector<Vector4f> tangents;
            std::vector<uint32_t> indices;
        };

        // The transform-related bits of m_DirtyFlags, which a batch update clears.
        enum DirtyFlags
        {
            kPositionDirty = 1 << 0,
            kRectDirty = 1 << 1,
            kDepthDirty = 1 << 2,
        };
        // Set at attach and by a change of the transform (or an ancestor's)
        // since the last canvas update; cleared by the update.
        bool HasMoved() const;
        // The place of this renderer among the renderers under its sorting
        // root, depth first, as of the last canvas update; -1 before it and
        // when no listed canvas is above an active renderer.
        int GetAbsoluteDepth() const { return m_AbsoluteDepth; }
        // Drops the render data (mesh, materials, texture) and the colour goes back to white.
        void Clear();
        // Copies the mesh's vertices and submesh 0's indices; null empties the copy.
        void SetMesh(Mesh* mesh);
        // The canvas update: the depth and a fresh pose to compare moves with.
        void OnCanvasUpdate(int absoluteDepth);

        // Nothing beyond the component's fields.
        DECLARE_OBJECT_SERIALIZE()

        ColorRGBAf m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        bool m_EnableRectClipping = false;
        Rectf m_ClipRect;
        bool m_HasPopInstruction = false;
        std::vector<PPtr<Zuvev::Material>> m_Materials;
        std::vector<PPtr<Zuvev::Material>> m_PopMaterials;
        PPtr<Texture> m_Texture;
        PPtr<Mesh> m_Mesh;
        MeshCopy m_MeshCopy;
        bool m_Cull = false;
        int m_DirtyFlags = kPositionDirty;
        int m_AbsoluteDepth = -1;
        // The pose and rect of the last canvas update.
        Matrix4x4f m_LastLocalToWorld;
        Rectf m_LastRect;
    };

    // Whether the screen point lies on the rect. With a camera, the camera's
    // ray through the point is intersected with the two triangles of the
    // rect's world-space quad; without one the point is compared with the
    // corners' x and y (edges count as inside). False without a rect.
    bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rect, Camera* camera);
    // The point (in the element's space) and the rect (in its own space)
    // snapped to the canvas's pixel grid: whole pixels of the root canvas's
    // scale factor. Unchanged without a canvas, on a world-space canvas or
    // with a scale factor of 0.
    Vector2f PixelAdjustPoint(const Vector2f& point, Transform* elementTransform, Canvas* canvas);
    Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);

    namespace CanvasManager
    {
        // The listed canvases: overlay ones (by their root's mode) before the
        // first whose sorting root has a greater sorting order, the others appended.
        const std::vector<Canvas*>& GetCanvases();
        // The player loop's rect-transform callback: every listed root canvas
        // of effective mode 0 covers the screen, at its scale factor.
        void UpdateCanvasRectTransforms();
        // The player loop's canvas-update callback: Canvas.SendWillRenderCanvases
        // (a script exception is logged), then every listed canvas's update.
        void WillRenderCanvases();
        // The default user-interface material, made on first use; null without
        // the material class.
        Zuvev::Material* GetDefaultCanvasMaterial();
    }
}

// Gives the three rows their stand-ins (the group's with its class
// initialiser) and puts the canvas manager's callbacks into their player-loop
// slots. Call before the classes are initialized.
void RegisterCanvasStandIn();
