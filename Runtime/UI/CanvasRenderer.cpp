#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UIJobs.h"

namespace UI
{
    namespace
    {
        // The alpha-only texture format.
        const int kAlphaOnlyFormat = 1;

        void CanvasRendererOnTransformChangedMessage(void* receiver, int, MessageData& data)
        {
            static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetInt());
        }
        void OnCanvasGroupChangedMessage(void* receiver, int, MessageData&)
        {
            static_cast<CanvasRenderer*>(receiver)->Mark(CanvasRenderer::kDirtyRebuildBatches | CanvasRenderer::kDirtyInheritedAlpha);
        }
        void CanvasRendererOnCanvasHierarchyChangedMessage(void* receiver, int, MessageData&)
        {
            static_cast<CanvasRenderer*>(receiver)->OnCanvasHierarchyChanged();
        }

        // The canvas's job chain may be reading the requests: wait before writing them.
        void WaitForChain(CanvasData& data)
        {
            if (data.owner != nullptr)
                WaitOnBatchGeneration(data.owner->m_Batches);
        }

        // Every live renderer, so that a canvas going away leaves no renderer pointing at it.
        dynamic_array<CanvasRenderer*>& LiveRenderers()
        {
            static dynamic_array<CanvasRenderer*>* s_Live = new dynamic_array<CanvasRenderer*>(kMemRenderer);
            return *s_Live;
        }
    }

    void MarkUpwardFrom(Canvas* canvas, bool includeSelf)
    {
        if (canvas == nullptr)
            return;
        if (includeSelf)
            canvas->m_Data.flags |= kCanvasOrderDirty;
        for (Canvas* parent = canvas->m_ParentCanvas; parent != nullptr; parent = parent->m_ParentCanvas)
        {
            parent->m_Data.flags |= kCanvasOrderDirty;
            if (!parent->m_Data.requests.empty())
                break;
        }
    }

    CanvasRenderer::CanvasRenderer(MemLabelIdentifier label, ObjectCreationMode mode)
        : Zuvev::Component(label, mode), m_SubMeshes(kMemRenderer), m_Materials(kMemRenderer), m_PopMaterials(kMemRenderer)
    {
        LiveRenderers().push_back(this);
    }

    // Runs on the batch-delete thread; the reference count is atomic.
    CanvasRenderer::~CanvasRenderer()
    {
        ReleaseMesh();
    }

    void CanvasRenderer::ForgetCanvas(Canvas* canvas)
    {
        for (CanvasRenderer* renderer : LiveRenderers())
            if (renderer->m_Canvas == canvas)
                renderer->m_Canvas = nullptr;
    }

    Object* CanvasRenderer::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<CanvasRenderer>(label, mode); }

    void CanvasRenderer::RegisterClass()
    {
        if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
            Zuvev::Component::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "CanvasRenderer", (int)sizeof(CanvasRenderer),
                              &CanvasRenderer::PRODUCE, false, true);
    }

    void CanvasRenderer::InitializeClass()
    {
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &CanvasRendererOnTransformChangedMessage, MessageIdentifier::kIntParameter);
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kCanvasGroupChanged, &OnCanvasGroupChangedMessage, 0);
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kCanvasHierarchyChanged, &CanvasRendererOnCanvasHierarchyChangedMessage, 0);
    }

    template<class TransferFunction>
    void CanvasRenderer::Transfer(TransferFunction& transfer)
    {
        Zuvev::Component::Transfer(transfer);
    }

    IMPLEMENT_OBJECT_SERIALIZE(CanvasRenderer)

    void CanvasRenderer::Mark(uint16_t bits)
    {
        m_DirtyFlags |= bits;
        if (m_Canvas != nullptr && gCanvasManager != nullptr)
            gCanvasManager->AddDirtyRenderer(m_Canvas, this);
    }

    void CanvasRenderer::ReleaseMesh()
    {
        if (m_MeshData != nullptr)
            m_MeshData->Release(kMemVertexData);
        m_MeshData = nullptr;
    }

    const UIInstruction* CanvasRenderer::GetRequest() const
    {
        return m_Handle.IsAttached() ? &m_Handle.data->requests[(size_t)m_Handle.requestIndex] : nullptr;
    }

    // ---------------------------------------------------------------- setters

    void CanvasRenderer::SetMesh(Mesh* mesh)
    {
        ReleaseMesh();
        m_SubMeshes.clear();
        m_MeshBounds.Init();
        if (mesh != nullptr)
        {
            m_MeshData = mesh->AcquireSharedMeshData();
            const AABB& bounds = mesh->GetBounds();
            m_MeshBounds = MinMaxAABB(bounds.GetCenter() - bounds.GetExtent(), bounds.GetCenter() + bounds.GetExtent());
            const int count = mesh->GetSubMeshCount();
            if (count > kMaxSubMeshes)
                WarningString(Format("Mesh has more than the %d submeshes. Extra submeshes will be ignored.", kMaxSubMeshes).c_str());
            for (int i = 0; i < count; ++i)
                m_SubMeshes.push_back(mesh->GetSubMesh((unsigned)i));
        }
        Mark(kDirtyRebuildBatches | kDirtyVertexPtr | kDirtyBounds | kDirtyWorldRect);
    }

    bool CanvasRenderer::SetMaterialCount(int count)
    {
        if (count < 0)
            return false;
        if ((size_t)count != m_Materials.size())
        {
            m_Materials.resize_initialized((size_t)count, PPtr<Zuvev::Material>());
            Mark(kDirtyRebuildBatches | kDirtyMaterial);
        }
        return true;
    }

    bool CanvasRenderer::SetPopMaterialCount(int count)
    {
        if (count < 0)
            return false;
        if ((size_t)count != m_PopMaterials.size())
        {
            m_PopMaterials.resize_initialized((size_t)count, PPtr<Zuvev::Material>());
            Mark(kDirtyRebuildBatches | kDirtyMaterial);
        }
        return true;
    }

    void CanvasRenderer::SetMaterialSlot(dynamic_array<PPtr<Zuvev::Material>>& slots, Zuvev::Material* material, int index)
    {
        if (index < 0 || (size_t)index >= slots.size())
        {
            ErrorString("Failed setting material. Index is out of bounds.");
            return;
        }
        const int id = material != nullptr ? material->GetInstanceID() : 0;
        if (slots[(size_t)index].GetInstanceID() == id)
            return;
        slots[(size_t)index] = PPtr<Zuvev::Material>(id);
        Mark(kDirtyRebuildBatches | kDirtyMaterial);
    }

    void CanvasRenderer::SetMaterial(Zuvev::Material* material, int index) { SetMaterialSlot(m_Materials, material, index); }
    void CanvasRenderer::SetPopMaterial(Zuvev::Material* material, int index) { SetMaterialSlot(m_PopMaterials, material, index); }

    void CanvasRenderer::SetTexture(Texture* texture)
    {
        const TextureID id = texture != nullptr ? texture->GetTextureID() : 0;
        const Texture2D* texture2D = dynamic_cast<const Texture2D*>(texture);
        const bool alphaOnly = texture2D != nullptr && (int)texture2D->GetDataFormat() == kAlphaOnlyFormat;
        if (id == m_TextureID && alphaOnly == m_TextureIsAlphaOnly)
            return;
        m_TextureID = id;
        m_TextureIsAlphaOnly = alphaOnly;
        Mark(kDirtyRebuildBatches | kDirtyMaterial);
    }

    void CanvasRenderer::SetColor(const ColorRGBAf& color)
    {
        if (!(color == m_Color))
            m_Color = color;
        Mark(kDirtyRebuildBatches | kDirtyColor);
    }

    void CanvasRenderer::SetShouldCull(bool cull)
    {
        if (cull == m_ShouldCull)
            return;
        m_ShouldCull = cull;
        Mark(kDirtyRebuildBatches | kDirtyCulling);
    }

    void CanvasRenderer::EnableRectClipping(const Rectf& rect)
    {
        if (m_RectClipping && m_ClipRect == rect)
            return;
        m_ClipRect = rect;
        m_RectClipping = true;
        Mark(kDirtyRebuildBatches | kDirtyClipRect);
    }

    void CanvasRenderer::DisableRectClipping()
    {
        if (!m_RectClipping)
            return;
        m_RectClipping = false;
        Mark(kDirtyRebuildBatches | kDirtyClipRect);
    }

    void CanvasRenderer::SetHasPopInstruction(bool value)
    {
        if (value == m_HasPopInstruction)
            return;
        m_HasPopInstruction = value;
        if (m_Canvas != nullptr)
            m_Canvas->m_Data.flags |= kCanvasOrderDirty;
    }

    void CanvasRenderer::Clear()
    {
        SetMesh(nullptr);
        m_Color = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
        SetMaterialCount(0);
        SetTexture(nullptr);
        Mark(kDirtyRebuildBatches | kDirtyEvenIfInactive | kDirtyColor | kDirtyVertexPtr | kDirtyMaterial | kDirtyBounds | kDirtyWorldRect);
    }

    // ---------------------------------------------------------------- canvas side

    void CanvasRenderer::AttachToCanvas(Canvas* canvas, RequestKind kind)
    {
        if (canvas == nullptr)
            return;
        m_Canvas = canvas;
        AddCanvasRendererToCanvas(kind == kMainRequest ? m_Handle : m_PopHandle, canvas->m_Data);
        m_VertexCountContribution = 0;
        m_IndexCountContribution = 0;
        Mark(0xBFF);
    }

    void CanvasRenderer::UpdatePotentialMeshCounts()
    {
        if (m_Canvas == nullptr)
            return;
        uint32_t vertices = 0;
        uint32_t indices = 0;
        if (!m_ShouldCull)
            for (size_t i = 0; i < std::min<size_t>(m_SubMeshes.size(), kMaxSubMeshes); ++i)
            {
                vertices += m_SubMeshes[i].vertexCount;
                indices += m_SubMeshes[i].indexCount;
            }
        if (m_HasPopInstruction)
        {
            vertices *= 2;
            indices *= 2;
        }
        CanvasData& data = m_Canvas->m_Data;
        if (vertices != m_VertexCountContribution)
        {
            data.totalVertexCount += vertices - m_VertexCountContribution;
            m_VertexCountContribution = vertices;
        }
        if (indices != m_IndexCountContribution)
        {
            data.totalIndexCount += indices - m_IndexCountContribution;
            m_IndexCountContribution = indices;
        }
    }

    void CanvasRenderer::SyncRequest(UIInstruction& request, CanvasData& data, const dynamic_array<PPtr<Zuvev::Material>>& materials, uint16_t flags)
    {
        const bool rebuild = (flags & kDirtyRebuildBatches) != 0;
        if ((flags & kDirtyDepth) != 0)
            request.depthIndex = (int32_t)(&request - data.requests.data());
        if ((flags & kDirtyTransform) != 0)
        {
            MultiplyMatrices3x4(data.canvasMatrix, GetComponentTransform().GetLocalToWorldMatrix(), request.transform);
            if (rebuild)
                data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyCulling) != 0)
        {
            request.cull = m_ShouldCull;
            data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyVertexPtr) != 0)
        {
            SetRequestMeshData(request, m_MeshData);
            const size_t copied = std::min<size_t>(m_SubMeshes.size(), kMaxSubMeshes);
            for (size_t i = 0; i < copied; ++i)
                request.subMeshes[i] = m_SubMeshes[i];
            request.subMeshCount = (int32_t)std::min<size_t>(copied, materials.size());
            data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyBounds) != 0)
        {
            request.localBounds = m_MeshBounds;
            data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyWorldRect) != 0)
        {
            DoSyncWorldRect(request);
            if (rebuild)
                data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyClipRect) != 0)
        {
            request.clipRect = m_ClipRect;
            request.rectClipping = m_RectClipping;
            if (rebuild)
                data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyColor) != 0)
        {
            request.color = m_Color;
            data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyInheritedAlpha) != 0)
        {
            request.inheritedAlpha = CalculateNestedAlpha(GetComponentTransform(), &m_Canvas->GetComponentTransform(), 1.0F);
            data.flags |= kCanvasGeometryDirty;
        }
        if ((flags & kDirtyMaterial) != 0)
        {
            const size_t copied = std::min<size_t>(materials.size(), kMaxSubMeshes);
            for (size_t i = 0; i < copied; ++i)
                request.materialIDs[i] = materials[i].GetInstanceID();
            request.subMeshCount = (int32_t)std::min<size_t>(std::min<size_t>(m_SubMeshes.size(), copied), kMaxSubMeshes);
            request.textureID = m_TextureID;
            request.alphaOnlyTexture = m_TextureIsAlphaOnly;
            data.flags |= kCanvasGeometryDirty;
        }
    }

    void CanvasRenderer::SyncDirtyElements()
    {
        if (!m_Handle.IsAttached() || m_DirtyFlags == 0)
            return;
        if (GetGameObjectPtr() != nullptr && !IsActive() && (m_DirtyFlags & kDirtyEvenIfInactive) == 0)
            return;
        const uint16_t flags = m_DirtyFlags;
        if ((flags & (kDirtyCulling | kDirtyVertexPtr)) != 0)
            UpdatePotentialMeshCounts();
        CanvasData& data = *m_Handle.data;
        SyncRequest(data.requests[(size_t)m_Handle.requestIndex], data, m_Materials, flags);
        if (m_PopHandle.IsAttached())
            SyncRequest(m_PopHandle.data->requests[(size_t)m_PopHandle.requestIndex], *m_PopHandle.data, m_PopMaterials, flags);
        m_DirtyFlags = 0;
    }

    void CanvasRenderer::OnTransformChanged(int mask)
    {
        const bool pixelPerfect = m_Canvas != nullptr && m_Canvas->GetRenderMode() != kWorldSpace && m_Canvas->GetPixelPerfect();
        if (m_NextTransformChangeByCanvas)
        {
            m_NextTransformChangeByCanvas = false;
            if ((mask & 0x100) != 0 && !pixelPerfect)
            {
                Mark(kDirtyTransform | kDirtyWorldRect | kDirtyClipRect);
                return;
            }
        }
        bool repopulate = true;
        if ((mask & 0x20) != 0)
            repopulate = OnParentingChanged();
        if ((mask & 0x80) != 0 && m_Handle.IsAttached())
        {
            m_Handle.data->flags |= kCanvasOrderDirty;
            repopulate = false;
        }
        if ((mask & (1 | 2 | 8)) != 0 && pixelPerfect)
        {
            MessageData empty;
            GetGameObject().SendMessageAny(kOnRectTransformDimensionsChange, empty);
        }
        if (repopulate)
            Mark(kDirtyRebuildBatches | kDirtyTransform | kDirtyWorldRect | kDirtyClipRect);
    }

    bool CanvasRenderer::OnParentingChanged()
    {
        if (gCanvasManager != nullptr)
            gCanvasManager->RemoveDirtyRenderer(m_Canvas, this);
        m_Canvas = FindAncestorCanvas(QueryComponentTransform());
        if (m_Canvas == nullptr)
        {
            if (m_Handle.IsAttached())
            {
                m_Handle.data->flags |= kCanvasOrderDirty;
                return false;
            }
            return true;
        }
        MarkUpwardFrom(m_Canvas, true);
        if (m_Handle.IsAttached() && m_Handle.data != &m_Canvas->m_Data)
            m_Handle.data->flags |= kCanvasOrderDirty;
        return false;
    }

    void CanvasRenderer::OnCanvasHierarchyChanged()
    {
        MarkUpwardFrom(m_Canvas, false);
        if (gCanvasManager != nullptr)
            gCanvasManager->RemoveDirtyRenderer(m_Canvas, this);
        m_Canvas = nullptr;
    }

    void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        Zuvev::Component::AwakeFromLoad(mode);
        if (IsActive() && (mode & 1) == 0 && !m_Handle.IsAttached())
        {
            m_Canvas = FindAncestorCanvas(QueryComponentTransform());
            MarkUpwardFrom(m_Canvas, true);
        }
    }

    void CanvasRenderer::CheckConsistency()
    {
        Zuvev::Component::CheckConsistency();
        if (m_Handle.IsAttached())
            m_Handle.data->flags |= kCanvasOrderDirty;
    }

    void CanvasRenderer::MainThreadCleanup()
    {
        for (CanvasHandle* handle : {&m_Handle, &m_PopHandle})
            if (handle->IsAttached())
            {
                CanvasData& data = *handle->data;
                WaitForChain(data);
                RemoveCanvasRendererFromCanvas(*handle, data);
            }
        Clear();
        if (gCanvasManager != nullptr)
            gCanvasManager->RemoveDirtyRenderer(m_Canvas, this);
        m_Canvas = nullptr;
        dynamic_array<CanvasRenderer*>& live = LiveRenderers();
        EraseAll(live, this);
        Zuvev::Component::MainThreadCleanup();
    }
}

void RegisterClass_CanvasRenderer()
{
    RegisterInitializeClassCallback(UI::CanvasRenderer::GetClassIDStatic(), &UI::CanvasRenderer::RegisterClass, &UI::CanvasRenderer::InitializeClass,
                                    nullptr, nullptr);
}
