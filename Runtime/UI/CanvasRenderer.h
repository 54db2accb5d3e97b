#pragma once
// The canvas renderer: the engine half of every UI graphic. The script side
// hands it a mesh, materials, a texture, a colour, a clip rect and a cull
// flag; the renderer only records what changed as dirty bits, and once a
// frame the canvas manager has it copy the changes into its requests (the
// main one, and the pop one drawn after its children with the pop materials).
//
// Threads: main thread.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/UI/CanvasData.h"

class Mesh;
class Texture;
namespace Zuvev
{
    class Material;
}

namespace UI
{
    class Canvas;

    class CanvasRenderer : public Zuvev::Component
    {
    public:
        // Dirty bits, in the order their synchronisation runs.
        enum DirtyFlags
        {
            kDirtyDepth = 0x100,
            kDirtyTransform = 0x002,
            kDirtyCulling = 0x200,
            kDirtyVertexPtr = 0x020,
            kDirtyBounds = 0x004,
            kDirtyWorldRect = 0x001,
            kDirtyClipRect = 0x010,
            kDirtyColor = 0x040,
            kDirtyInheritedAlpha = 0x080,
            kDirtyMaterial = 0x008,
            kDirtyEvenIfInactive = 0x400,
            kDirtyRebuildBatches = 0x800,
        };
        enum RequestKind
        {
            kMainRequest,
            kPopRequest,
        };

        CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode);
        ~CanvasRenderer() override;
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 222; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        static void InitializeClass();

        void MainThreadCleanup() override;
        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;

        DECLARE_OBJECT_SERIALIZE()

        // The script-side setters; each marks what it changed.
        void SetMesh(Mesh* mesh);
        // False (and no change) for a negative count.
        bool SetMaterialCount(int count);
        bool SetPopMaterialCount(int count);
        void SetMaterial(Zuvev::Material* material, int index);
        void SetPopMaterial(Zuvev::Material* material, int index);
        void SetTexture(Texture* texture);
        void SetColor(const ColorRGBAf& color);
        const ColorRGBAf& GetColor() const { return m_Color; }
        void SetShouldCull(bool cull);
        bool GetShouldCull() const { return m_ShouldCull; }
        void EnableRectClipping(const Rectf& rect);
        void DisableRectClipping();
        void SetHasPopInstruction(bool value);
        void Clear();

        // Used by the canvas and the manager.
        void AttachToCanvas(Canvas* canvas, RequestKind kind);
        void SetNextTransformChangedTriggeredByCanvas() { m_NextTransformChangeByCanvas = true; }
        void SyncDirtyElements();
        void OnTransformChanged(int mask);
        bool OnParentingChanged();
        void UpdatePotentialMeshCounts();
        void OnCanvasHierarchyChanged();

        // Accessors for the internal calls and the tests.
        int GetMaterialCount() const { return (int)m_Materials.size(); }
        int GetPopMaterialCount() const { return (int)m_PopMaterials.size(); }
        int GetMaterialID(int index) const { return m_Materials[(size_t)index].GetInstanceID(); }
        int GetPopMaterialID(int index) const { return m_PopMaterials[(size_t)index].GetInstanceID(); }
        TextureID GetTextureID() const { return m_TextureID; }
        bool GetRectClipping() const { return m_RectClipping; }
        const Rectf& GetClipRect() const { return m_ClipRect; }
        bool GetHasPopInstruction() const { return m_HasPopInstruction; }
        SharedMeshData* GetMeshData() const { return m_MeshData; }
        uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
        Canvas* GetCanvas() const { return m_Canvas; }
        const CanvasHandle& GetHandle() const { return m_Handle; }
        const CanvasHandle& GetPopHandle() const { return m_PopHandle; }
        // The main handle's event index when attached, else -1.
        int GetAbsoluteDepth() const { return m_Handle.IsAttached() ? m_Handle.eventIndex : -1; }
        // A transform-related change (0x407) waits for synchronisation.
        bool HasMoved() const { return (m_DirtyFlags & 0x407) != 0; }
        // The main request, or null while detached.
        const UIInstruction* GetRequest() const;
        uint32_t GetVertexCountContribution() const { return m_VertexCountContribution; }
        uint32_t GetIndexCountContribution() const { return m_IndexCountContribution; }

        // Clears every renderer's link to a canvas that goes away.
        static void ForgetCanvas(Canvas* canvas);

        // Marks the bits and joins the canvas's dirty set (nothing without a canvas).
        void Mark(uint16_t bits);

    private:
        void SetMaterialSlot(dynamic_array<PPtr<Zuvev::Material>>& slots, Zuvev::Material* material, int index);
        void SyncRequest(UIInstruction& request, CanvasData& data, const dynamic_array<PPtr<Zuvev::Material>>& materials, uint16_t flags);
        void ReleaseMesh();

        ColorRGBAf m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        SharedMeshData* m_MeshData = nullptr;
        MinMaxAABB m_MeshBounds;
        dynamic_array<SubMesh> m_SubMeshes;
        dynamic_array<PPtr<Zuvev::Material>> m_Materials;
        dynamic_array<PPtr<Zuvev::Material>> m_PopMaterials;
        TextureID m_TextureID = 0;
        bool m_TextureIsAlphaOnly = false;
        uint16_t m_DirtyFlags = 0;
        bool m_ShouldCull = false;
        bool m_RectClipping = false;
        Rectf m_ClipRect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
        bool m_HasPopInstruction = false;
        Canvas* m_Canvas = nullptr;
        uint32_t m_VertexCountContribution = 0;
        uint32_t m_IndexCountContribution = 0;
        bool m_NextTransformChangeByCanvas = false;
        CanvasHandle m_Handle;
        CanvasHandle m_PopHandle;
    };

    // Sets kCanvasOrderDirty on the canvas's parent and up while the parent's
    // request list is empty.
    void MarkUpwardFrom(Canvas* canvas, bool includeSelf);
}
