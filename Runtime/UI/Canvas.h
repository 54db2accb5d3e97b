#pragma once
// The canvas component: owns a user-interface hierarchy. Every canvas
// renderer below it hands it draw requests (CanvasData); the canvas keeps
// them in hierarchy order, rebuilds its batches on the job chain once a frame
// when anything changed, and is drawn by the canvas manager as an overlay, in
// front of its camera, or in the world. A canvas below another enabled canvas
// is nested: it keeps its own requests and batches and stands in its
// parent's requests as one placeholder, unless it overrides sorting, when the
// manager lists and draws it as if it were a root. A root overlay or camera
// canvas drives its own rect transform to cover the screen or camera view.
//
// Threads: main thread; the job chain of UIJobs.h owns the requests and
// batches between scheduling and UI::WaitOnBatchGeneration.
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/UI/CanvasData.h"
#include "Runtime/UI/UIBatches.h"

class Camera;
class Transform;

namespace UI
{
    class RectTransform;

    // Where a canvas draws.
    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    class Canvas : public Behaviour
    {
    public:
        Canvas(MemLabelIdentifier label, ObjectCreationMode mode);
        ~Canvas() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 223; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        // Message handlers, the canvas manager, the device-reset callback.
        static void InitializeClass();
        static void CleanupClass();

        void MainThreadCleanup() override;
        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;
        void AddToManager() override;
        void RemoveFromManager() override;
        // Destroys the batches and their device buffers; both dirty bits set.
        virtual void UnloadFromGfxDevice();

        DECLARE_OBJECT_SERIALIZE()

        // Setters of the internal calls; see the canvas's README for their rules.
        void SetScaleFactor(float value);
        void SetReferencePixelsPerUnit(float value);
        void SetOverrideSorting(bool value);
        void SetSortingLayerID(int value);
        void SetSortingOrder(int value);  // the low 16 bits are kept

        // Derived from the parent chain.
        Canvas* GetParentCanvas() const { return m_ParentCanvas; }
        bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
        Canvas& GetRootCanvas();
        const Canvas& GetRootCanvas() const;
        Canvas& GetSortingRoot();
        // The root's mode; a camera canvas whose camera is gone counts as an overlay.
        int GetRenderMode() const;
        // The root's live camera, or null.
        Camera* GetCamera() const;
        bool GetPixelPerfect() const;
        int GetSortingLayerID();
        int GetSortingOrder() { return GetSortingRoot().m_SortingOrder; }
        int GetTargetDisplay() const { return GetRootCanvas().m_TargetDisplay; }
        float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
        float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
        Matrix4x4f GetProjectionMatrix() const;
        Matrix4x4f GetRootLocalToWorldMatrix() const;
        Matrix4x4f GetRootWorldToLocalMatrix() const;
        float CalculateCanvasAlpha() const;

        // Frame operations of the canvas manager.
        void UpdateCanvasRectTransform(bool alignWithCamera);
        void AlignCanvasRectTransformWithCamera();
        void UpdateBatches(bool forceRectTransformUpdate);
        void RenderOverlays();
        // Emits one-frame renderers for the camera (null: the scene's list).
        void EmitWorldGeometry(Camera* camera, int& drawCounter, bool onRequest);

        // Hierarchy maintenance.
        void AddNestedCanvas(Canvas* canvas);
        void RemoveNestedCanvas(Canvas* canvas);
        void MarkAllNestedCanvasesDirty();
        void UpdateCanvasInvMatrix();
        void SyncTransformParent();
        const MinMaxAABB& EncapsulateChildrenMeshBounds();
        void TransformChanged(int mask);
        void CanvasHierarchyChanged();
        void UpdateBatchOrder();
        void UpdateEventIndexes();

        CanvasData& GetCanvasData() { return m_Data; }
        Batches& GetBatches() { return m_Batches; }
        const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
        RectTransform* GetRectTransform() const;

        int m_RenderMode = kWorldSpace;
        PPtr<Camera> m_Camera;
        Matrix4x4f m_OverlayProjection = Matrix4x4f::identity;
        CanvasData m_Data;
        Batches m_Batches;
        Canvas* m_ParentCanvas = nullptr;
        float m_OrderInParent = 0.0F;
        float m_ScaleFactor = 1.0F;
        float m_ReferencePixelsPerUnit = 100.0F;
        bool m_PixelPerfect = false;
        bool m_OverridePixelPerfect = false;
        bool m_ReceivesEvents = true;
        float m_PlaneDistance = 100.0F;
        int m_SortingLayerID = 0;
        int16_t m_SortingOrder = 0;
        int8_t m_TargetDisplay = 0;
        bool m_OverrideSorting = false;
        MinMaxAABB m_ChildrenBounds;
        bool m_ChildrenBoundsDirty = true;
        bool m_RectTransformDirty = false;
        int16_t m_SortingLayerValue = 0;
        dynamic_array<Canvas*> m_NestedCanvases;

    private:
        void AlignCanvasRectTransformWithCamera(int& changeMask);
        void BroadcastHierarchyChanged();
        void DrawRawMesh(const Batch& batch);
        void DrawIntermediateRenderer(const Batch& batch, const Matrix4x4f& matrix, int layer, Camera* camera, int drawOrder);
        void RefreshSortingLayerValue();
        void NumberEvents(int& counter);
    };

    // The product of the enabled canvas groups from transform up to, not
    // including, stop (or the top), times start; a group that ignores parent
    // groups ends the walk without the start value.
    float CalculateNestedAlpha(const Transform& transform, const Transform* stop, float start);
    // The nearest canvas on the game object or an ancestor, enabled or not.
    Canvas* FindAncestorCanvas(const Transform* transform);
    // Sends the message to every game object of the transform's hierarchy, depth first.
    void BroadcastDown(Transform& transform, const struct MessageIdentifier& message);
    // The screen's size in pixels; 0 x 0 without a screen manager.
    void ScreenSize(int& width, int& height);
    // The device-reset callback: UnloadFromGfxDevice on every loaded canvas.
    void UnloadAllCanvases();
}
