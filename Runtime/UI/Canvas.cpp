#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIJobs.h"

namespace UI
{
    namespace
    {
        // The transform-changed mask bits and the awake-mode bits this code reads.
        const int kParentingChanged = 0x20;
        const int kSiblingOrder = 0x80;

        dynamic_array<Canvas*>& LoadedCanvases()
        {
            static dynamic_array<Canvas*>* s_Loaded = new dynamic_array<Canvas*>(kMemRenderer);
            return *s_Loaded;
        }

        bool IsActiveAndEnabled(const Behaviour& behaviour) { return behaviour.IsAddedToManager(); }

        // Sets flag bits on the canvas and on every canvas up its parent chain.
        void SetChildrenBoundsDirtyUpward(Canvas* canvas)
        {
            for (; canvas != nullptr; canvas = canvas->m_ParentCanvas)
                canvas->m_ChildrenBoundsDirty = true;
        }

        void OnTransformChangedMessage(void* receiver, int, MessageData& data)
        {
            static_cast<Canvas*>(receiver)->TransformChanged(data.GetInt());
        }
        void OnCanvasHierarchyChangedMessage(void* receiver, int, MessageData&)
        {
            static_cast<Canvas*>(receiver)->CanvasHierarchyChanged();
        }

        // Whether a depth sorts before another in the parent's nested list.
        bool CompareCanvasDepth(Canvas* a, Canvas* b)
        {
            if (a->GetRenderMode() != kScreenSpaceOverlay && a->m_SortingLayerValue != b->m_SortingLayerValue)
                return a->m_SortingLayerValue < b->m_SortingLayerValue;
            const int orderA = a->GetSortingOrder();
            const int orderB = b->GetSortingOrder();
            if (orderA != orderB)
                return orderA < orderB;
            if (a->m_OrderInParent == -1.0F)
                return false;
            if (b->m_OrderInParent == -1.0F)
                return true;
            return a->m_OrderInParent < b->m_OrderInParent;
        }

        void SetNestedCanvasInstruction(Canvas& nested, UIInstruction& request)
        {
            request.nestedCanvas = true;
            RectTransform* rect = nested.GetRectTransform();
            Matrix4x4f transform;
            MultiplyMatrices3x4(nested.m_Data.canvasMatrix, nested.GetComponentTransform().GetLocalToWorldMatrix(), transform);
            request.transform = transform;
            const Rectf r = rect != nullptr ? rect->GetRect() : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
            request.localBounds = MinMaxAABB(Vector3f(r.x, r.y, 0.0F), Vector3f(r.x + r.width, r.y + r.height, 0.0F));
            request.canvasBounds = TransformBounds(transform, request.localBounds);
            request.box = VectorizedBox::FromBounds(request.canvasBounds);
        }

        void AddRenderersToCanvas(Transform& transform, Canvas& canvas, int& counter)
        {
            if (CanvasRenderer* renderer = transform.QueryComponent<CanvasRenderer>())
            {
                Canvas* nearest = FindAncestorCanvas(&transform);
                // A disabled canvas on the way counts as no canvas: the nearest enabled one decides.
                while (nearest != nullptr && nearest != &canvas && !IsActiveAndEnabled(*nearest))
                    nearest = FindAncestorCanvas(nearest->GetComponentTransform().GetParent());
                if (nearest == &canvas || nearest == nullptr)
                {
                    renderer->AttachToCanvas(&canvas, CanvasRenderer::kMainRequest);
                    for (int i = 0; i < transform.GetChildrenCount(); ++i)
                        AddRenderersToCanvas(transform.GetChild(i), canvas, counter);
                    if (renderer->GetHasPopInstruction())
                        renderer->AttachToCanvas(&canvas, CanvasRenderer::kPopRequest);
                    return;
                }
                Canvas* direct = nearest;
                while (direct->m_ParentCanvas != nullptr && direct->m_ParentCanvas != &canvas)
                    direct = direct->m_ParentCanvas;
                if (direct->m_ParentCanvas != &canvas || direct->m_OverrideSorting)
                    return;
                if (direct->m_OrderInParent == -1.0F)
                {
                    UIInstruction* request = canvas.m_Data.requests.push_back();
                    *request = UIInstruction();
                    request->depthIndex = (int32_t)canvas.m_Data.requests.size() - 1;
                    SetNestedCanvasInstruction(*direct, *request);
                    direct->m_OrderInParent = (float)counter++;
                }
                return;
            }
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                AddRenderersToCanvas(transform.GetChild(i), canvas, counter);
        }

        void NotifyRenderersOfCanvasMove(Transform& transform, Canvas& canvas, bool isRoot)
        {
            if (!isRoot)
                if (Canvas* other = transform.QueryComponent<Canvas>(); other != nullptr && other != &canvas)
                    return;
            if (CanvasRenderer* renderer = transform.QueryComponent<CanvasRenderer>())
                renderer->SetNextTransformChangedTriggeredByCanvas();
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                NotifyRenderersOfCanvasMove(transform.GetChild(i), canvas, false);
        }
    }

    void ScreenSize(int& width, int& height)
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        width = screen != nullptr ? screen->GetWidth() : 0;
        height = screen != nullptr ? screen->GetHeight() : 0;
    }

    Canvas* FindAncestorCanvas(const Transform* transform)
    {
        for (const Transform* t = transform; t != nullptr; t = t->GetParent())
            if (Canvas* canvas = t->QueryComponent<Canvas>())
                return canvas;
        return nullptr;
    }

    void BroadcastDown(Transform& transform, const MessageIdentifier& message)
    {
        MessageData empty;
        transform.GetGameObject().SendMessageAny(message, empty);
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            BroadcastDown(transform.GetChild(i), message);
    }

    float CalculateNestedAlpha(const Transform& transform, const Transform* stop, float start)
    {
        float product = 1.0F;
        for (const Transform* t = &transform; t != nullptr && t != stop; t = t->GetParent())
        {
            const CanvasGroup* group = t->QueryComponent<CanvasGroup>();
            if (group == nullptr || !group->GetEnabled())
                continue;
            product *= group->m_Alpha;
            if (group->m_IgnoreParentGroups)
                return product;
        }
        return product * start;
    }

    void UnloadAllCanvases()
    {
        for (Canvas* canvas : LoadedCanvases())
            canvas->UnloadFromGfxDevice();
    }

    // ---------------------------------------------------------------- class

    Canvas::Canvas(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode), m_NestedCanvases(kMemRenderer)
    {
        m_Data.owner = this;
        LoadedCanvases().push_back(this);
    }

    // Runs on the batch-delete thread: MainThreadCleanup has let go of everything shared.
    Canvas::~Canvas() {}

    Object* Canvas::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Canvas>(label, mode); }

    void Canvas::RegisterClass()
    {
        if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
            Behaviour::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Canvas", (int)sizeof(Canvas), &Canvas::PRODUCE, false, true);
    }

    void Canvas::InitializeClass()
    {
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChangedMessage, MessageIdentifier::kIntParameter);
        Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kCanvasHierarchyChanged, &OnCanvasHierarchyChangedMessage, 0);
        if (!GfxDevice::CleanupGfxDeviceResourcesCallbacks.IsRegistered(&UnloadAllCanvases))
            GfxDevice::CleanupGfxDeviceResourcesCallbacks.Register(&UnloadAllCanvases);
        InitializeCanvasManager();
    }

    void Canvas::CleanupClass()
    {
        GfxDevice::CleanupGfxDeviceResourcesCallbacks.Unregister(&UnloadAllCanvases);
        CleanupCanvasManager();
    }

    template<class TransferFunction>
    void Canvas::Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_RenderMode, "m_RenderMode");
        transfer.Transfer(m_Camera, "m_Camera", (TransferMetaFlags)0x800);
        transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
        transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
        transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
        transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
        transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", (TransferMetaFlags)1);
        transfer.Transfer(m_SortingOrder, "m_SortingOrder", (TransferMetaFlags)1);
        transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", (TransferMetaFlags)1);
    }

    IMPLEMENT_OBJECT_SERIALIZE(Canvas)

    // ---------------------------------------------------------------- derived values

    Canvas& Canvas::GetRootCanvas()
    {
        Canvas* canvas = this;
        while (canvas->m_ParentCanvas != nullptr)
            canvas = canvas->m_ParentCanvas;
        return *canvas;
    }

    const Canvas& Canvas::GetRootCanvas() const { return const_cast<Canvas*>(this)->GetRootCanvas(); }

    Canvas& Canvas::GetSortingRoot()
    {
        Canvas* canvas = this;
        while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverrideSorting)
            canvas = canvas->m_ParentCanvas;
        return *canvas;
    }

    int Canvas::GetRenderMode() const
    {
        const Canvas& root = GetRootCanvas();
        if (root.m_RenderMode == kScreenSpaceCamera && root.GetCamera() == nullptr)
            return kScreenSpaceOverlay;
        return root.m_RenderMode;
    }

    Camera* Canvas::GetCamera() const
    {
        return GetRootCanvas().m_Camera;
    }

    bool Canvas::GetPixelPerfect() const
    {
        const Canvas* canvas = this;
        while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverridePixelPerfect)
            canvas = canvas->m_ParentCanvas;
        return canvas->m_PixelPerfect;
    }

    int Canvas::GetSortingLayerID() { return GetSortingRoot().m_SortingLayerID; }

    Matrix4x4f Canvas::GetRootLocalToWorldMatrix() const
    {
        return GetRootCanvas().GetComponentTransform().GetLocalToWorldMatrix();
    }

    Matrix4x4f Canvas::GetRootWorldToLocalMatrix() const
    {
        return GetRootCanvas().GetComponentTransform().GetWorldToLocalMatrix();
    }

    Matrix4x4f Canvas::GetProjectionMatrix() const
    {
        int width = 0, height = 0;
        ScreenSize(width, height);
        Matrix4x4f projection;
        projection.SetOrtho(0.0F, (float)width, 0.0F, (float)height, -1000.0F, 1000.0F);
        return projection * GetRootLocalToWorldMatrix();
    }

    float Canvas::CalculateCanvasAlpha() const
    {
        if (m_ParentCanvas != nullptr)
            return CalculateNestedAlpha(GetComponentTransform(), &m_ParentCanvas->GetComponentTransform(), m_ParentCanvas->CalculateCanvasAlpha());
        return CalculateNestedAlpha(GetComponentTransform(), nullptr, 1.0F);
    }

    RectTransform* Canvas::GetRectTransform() const
    {
        return dynamic_cast<RectTransform*>(QueryComponentTransform());
    }

    void Canvas::RefreshSortingLayerValue()
    {
        const TagManager* tags = GetTagManagerPtr();
        m_SortingLayerValue = (int16_t)(tags != nullptr ? tags->GetSortingLayerValueFromUniqueID((uint32_t)m_SortingLayerID) : 0);
    }

    // ---------------------------------------------------------------- hierarchy

    void Canvas::AddNestedCanvas(Canvas* canvas)
    {
        m_NestedCanvases.push_back(canvas);
        m_Data.flags |= kCanvasOrderDirty;
    }

    void Canvas::RemoveNestedCanvas(Canvas* canvas)
    {
        Canvas** found = std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), canvas);
        if (found == m_NestedCanvases.end())
            return;
        m_NestedCanvases.erase(found);
        m_Data.flags |= kCanvasOrderDirty;
    }

    void Canvas::MarkAllNestedCanvasesDirty()
    {
        for (Canvas* nested : m_NestedCanvases)
        {
            nested->m_Data.flags |= kCanvasOrderDirty;
            nested->MarkAllNestedCanvasesDirty();
        }
    }

    void Canvas::UpdateCanvasInvMatrix()
    {
        m_Data.canvasMatrix = GetRootWorldToLocalMatrix();
        if (m_ParentCanvas != nullptr)
            m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    void Canvas::SyncTransformParent()
    {
        Canvas* parent = nullptr;
        for (Canvas* found = FindAncestorCanvas(GetComponentTransform().GetParent()); found != nullptr;
             found = FindAncestorCanvas(found->GetComponentTransform().GetParent()))
            if (IsActiveAndEnabled(*found))
            {
                parent = found;
                break;
            }
        if (parent == m_ParentCanvas)
            return;
        if (m_ParentCanvas != nullptr)
        {
            m_ChildrenBoundsDirty = true;
            SetChildrenBoundsDirtyUpward(m_ParentCanvas);
        }
        SetChildrenBoundsDirtyUpward(parent);
        if (m_ParentCanvas == nullptr || m_OverrideSorting)
            GetCanvasManager().RemoveCanvas(this);
        else
            m_ParentCanvas->RemoveNestedCanvas(this);
        if (parent == nullptr || m_OverrideSorting)
        {
            m_ParentCanvas = parent;
            GetCanvasManager().AddCanvas(this);
        }
        else
        {
            parent->AddNestedCanvas(this);
            m_ParentCanvas = parent;
        }
        UpdateCanvasInvMatrix();
    }

    void Canvas::TransformChanged(int mask)
    {
        if (!IsActiveAndEnabled(*this))
            return;
        if ((mask & kParentingChanged) != 0)
            SyncTransformParent();
        if ((mask & kSiblingOrder) != 0 && m_ParentCanvas != nullptr)
            m_ParentCanvas->m_Data.flags |= kCanvasOrderDirty;
        NotifyRenderersOfCanvasMove(GetComponentTransform(), *this, true);
        UpdateCanvasInvMatrix();
    }

    void Canvas::CanvasHierarchyChanged()
    {
        GetCanvasManager().MarkAllCanvasesDirty();
        if (IsActiveAndEnabled(*this))
            SyncTransformParent();
    }

    void Canvas::BroadcastHierarchyChanged()
    {
        BroadcastDown(GetComponentTransform(), kCanvasHierarchyChanged);
    }

    // ---------------------------------------------------------------- life cycle

    void Canvas::AddToManager()
    {
        GetCanvasManager().AddCanvas(this);
        BroadcastHierarchyChanged();
        UpdateCanvasInvMatrix();
        m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
        if (m_ParentCanvas != nullptr)
            m_ParentCanvas->m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    void Canvas::RemoveFromManager()
    {
        WaitOnBatchGeneration(m_Batches);
        if (m_ParentCanvas == nullptr || m_OverrideSorting)
            GetCanvasManager().RemoveCanvas(this);
        else
            m_ParentCanvas->RemoveNestedCanvas(this);
        Canvas* parent = m_ParentCanvas;
        BroadcastHierarchyChanged();
        m_ParentCanvas = nullptr;
        if (parent != nullptr)
            SetChildrenBoundsDirtyUpward(parent);
        // Nested canvases still pointing here re-home at the next hierarchy change.
        for (Canvas* nested : m_NestedCanvases)
            if (nested->m_ParentCanvas == this)
                nested->m_ParentCanvas = nullptr;
        m_NestedCanvases.clear();
        DestroyCanvasData(m_Data);
    }

    void Canvas::MainThreadCleanup()
    {
        WaitOnBatchGeneration(m_Batches);
        Behaviour::MainThreadCleanup();
        ClearCanvasData(m_Data);
        m_Batches.Destroy();
        CanvasRenderer::ForgetCanvas(this);
        dynamic_array<Canvas*>& loaded = LoadedCanvases();
        EraseAll(loaded, this);
        for (Canvas* other : loaded)
        {
            if (other->m_ParentCanvas == this)
                other->m_ParentCanvas = nullptr;
            EraseAll(other->m_NestedCanvases, this);
        }
        if (gCanvasManager != nullptr)
            gCanvasManager->RemoveCanvas(this);
    }

    void Canvas::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        Behaviour::AwakeFromLoad(mode);
        m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
        if ((mode & ~4) == 0 && IsActiveAndEnabled(*this))
        {
            m_RectTransformDirty = true;
            BroadcastDown(GetComponentTransform(), kOnRectTransformDimensionsChange);
        }
        if ((mode & (1 | 4 | 8)) != 0)
            RefreshSortingLayerValue();
    }

    void Canvas::CheckConsistency()
    {
        Behaviour::CheckConsistency();
        m_ScaleFactor = std::max(m_ScaleFactor, 0.001F);
        if (m_ParentCanvas != nullptr)
        {
            Canvas** found = std::find(m_ParentCanvas->m_NestedCanvases.begin(), m_ParentCanvas->m_NestedCanvases.end(), this);
            const bool nestedListed = found != m_ParentCanvas->m_NestedCanvases.end();
            if (nestedListed && m_OverrideSorting)
            {
                m_ParentCanvas->RemoveNestedCanvas(this);
                GetCanvasManager().AddCanvas(this);
            }
            else if (!nestedListed && !m_OverrideSorting)
            {
                m_ParentCanvas->AddNestedCanvas(this);
                GetCanvasManager().RemoveCanvas(this);
            }
        }
        if (GetRenderMode() == kScreenSpaceOverlay && gCanvasManager != nullptr)
            GetCanvasManager().SortList();
        if (GetGameObjectPtr() != nullptr)
            BroadcastHierarchyChanged();
        m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    void Canvas::UnloadFromGfxDevice()
    {
        WaitOnBatchGeneration(m_Batches);
        m_Batches.Destroy();
        m_Data.flags |= kCanvasGeometryDirty | kCanvasOrderDirty;
    }

    // ---------------------------------------------------------------- setters

    void Canvas::SetScaleFactor(float value)
    {
        Canvas& root = GetRootCanvas();
        if (std::isnan(value))
            return;
        value = std::max(value, 0.0001F);
        if (value == root.m_ScaleFactor)
            return;
        root.m_ScaleFactor = value;
        root.UpdateCanvasRectTransform(true);
        BroadcastDown(root.GetComponentTransform(), kOnRectTransformDimensionsChange);
    }

    void Canvas::SetReferencePixelsPerUnit(float value)
    {
        Canvas& root = GetRootCanvas();
        if (std::isnan(value))
            return;
        value = std::max(value, 0.0001F);
        if (value == root.m_ReferencePixelsPerUnit)
            return;
        root.m_ReferencePixelsPerUnit = value;
        BroadcastDown(root.GetComponentTransform(), kOnRectTransformDimensionsChange);
    }

    void Canvas::SetOverrideSorting(bool value)
    {
        if (m_ParentCanvas == nullptr || value == m_OverrideSorting)
            return;
        m_OverrideSorting = value;
        if (value)
        {
            m_ParentCanvas->RemoveNestedCanvas(this);
            GetCanvasManager().AddCanvas(this);
        }
        else
        {
            GetCanvasManager().RemoveCanvas(this);
            m_ParentCanvas->AddNestedCanvas(this);
        }
        BroadcastHierarchyChanged();
        UpdateCanvasInvMatrix();
    }

    void Canvas::SetSortingLayerID(int value)
    {
        if (GetRenderMode() == kScreenSpaceOverlay)
            return;
        if (m_ParentCanvas != nullptr && !m_OverrideSorting)
            return;
        const TagManager* tags = GetTagManagerPtr();
        if (tags == nullptr || !tags->IsSortingLayerUniqueIDValid((uint32_t)value))
            value = 0;
        if (value == m_SortingLayerID)
            return;
        m_SortingLayerID = value;
        RefreshSortingLayerValue();
    }

    void Canvas::SetSortingOrder(int value)
    {
        if (m_ParentCanvas != nullptr && !m_OverrideSorting)
            return;
        m_SortingOrder = (int16_t)value;
        if (GetRenderMode() == kScreenSpaceOverlay && gCanvasManager != nullptr)
            GetCanvasManager().SortList();
    }

    // ---------------------------------------------------------------- driven rect transform

    void Canvas::UpdateCanvasRectTransform(bool alignWithCamera)
    {
        RectTransform* rect = GetRectTransform();
        if (rect != nullptr && m_RenderMode != kWorldSpace && m_ParentCanvas == nullptr)
        {
            rect->SetDrivenByObject(this);
            rect->SetDrivenProperties(-1);
            rect->SetAnchorMin(Vector2f(0.0F, 0.0F));
            rect->SetAnchorMax(Vector2f(0.0F, 0.0F));
            rect->SetPivot(Vector2f(0.5F, 0.5F));
            const int mode = GetRenderMode();
            float w = 0.0F, h = 0.0F, scale = m_ScaleFactor;
            if (mode == kScreenSpaceCamera)
            {
                Camera* camera = GetCamera();
                const Rectf pixels = camera->GetCameraRect(false);
                w = pixels.width;
                h = pixels.height;
                double u = 1.0;
                if (h != 0.0F && !std::isnan(h))
                {
                    if (camera->GetOrthographic())
                        u = 2.0 * camera->GetOrthographicSize();
                    else
                        u = 2.0 * m_PlaneDistance * std::tan(camera->GetFov() * 3.14159265358979323846 / 180.0 / 2.0);
                    u /= h;
                }
                scale = (float)u * m_ScaleFactor;
            }
            else
            {
                int width = 0, height = 0;
                ScreenSize(width, height);
                w = (float)width;
                h = (float)height;
            }
            const Vector2f size(w / m_ScaleFactor, h / m_ScaleFactor);
            if (size.x != rect->GetSizeDelta().x || size.y != rect->GetSizeDelta().y)
                rect->SetSizeDelta(size);
            int changed = 0;
            const Vector3f& localScale = rect->GetLocalScale();
            if (localScale.x != scale || localScale.y != scale || localScale.z != scale)
            {
                rect->SetLocalScaleOnCompareWithoutNotification(Vector3f(scale, scale, scale));
                changed |= 8;
            }
            if (mode == kScreenSpaceOverlay)
            {
                rect->SetAnchoredPosition(Vector2f(w / 2.0F, h / 2.0F));
                const Quaternionf& rotation = rect->GetLocalRotation();
                if (!(rotation.x == 0.0F && rotation.y == 0.0F && rotation.z == 0.0F && rotation.w == 1.0F))
                {
                    rect->SetLocalRotationOnCompareWithoutNotification(Quaternionf::identity());
                    changed |= 2;
                }
            }
            else if (alignWithCamera)
                AlignCanvasRectTransformWithCamera(changed);
            if (changed != 0)
                rect->SendTransformChanged(changed);
        }
        else if (rect != nullptr && rect->GetDrivenByObject() == this)
            rect->SetDrivenByObject(nullptr);
        for (Canvas* nested : m_NestedCanvases)
            nested->UpdateCanvasRectTransform(true);
    }

    void Canvas::AlignCanvasRectTransformWithCamera(int& changeMask)
    {
        if (m_ParentCanvas != nullptr || GetRenderMode() != kScreenSpaceCamera)
            return;
        Camera* camera = GetCamera();
        Transform& own = GetComponentTransform();
        const Transform& cameraTransform = camera->GetComponentTransform();
        if (Transform::IsChildOrSameTransform(cameraTransform, own))
            return;
        const Quaternionf rotation = cameraTransform.GetRotation();
        const Vector3f position = cameraTransform.GetPosition() + RotateVectorByQuat(rotation, Vector3f(0.0F, 0.0F, m_PlaneDistance));
        const Vector3f current = own.GetPosition();
        if (!(current == position))
        {
            own.SetPositionWithoutNotification(position);
            changeMask |= 1;
        }
        const Quaternionf currentRotation = own.GetRotation();
        if (!(currentRotation.x == rotation.x && currentRotation.y == rotation.y && currentRotation.z == rotation.z && currentRotation.w == rotation.w))
        {
            own.SetRotationWithoutNotification(rotation);
            changeMask |= 2;
        }
    }

    void Canvas::AlignCanvasRectTransformWithCamera()
    {
        int changed = 0;
        AlignCanvasRectTransformWithCamera(changed);
        if (changed != 0)
            GetComponentTransform().SendTransformChanged(changed);
    }

    // ---------------------------------------------------------------- order and batches

    void Canvas::UpdateBatchOrder()
    {
        if ((m_Data.flags & kCanvasOrderDirty) == 0)
            return;
        WaitOnBatchGeneration(m_Batches);
        ClearCanvasData(m_Data);
        for (Canvas* nested : m_NestedCanvases)
            nested->m_OrderInParent = -1.0F;
        int counter = 0;
        AddRenderersToCanvas(GetComponentTransform(), *this, counter);
        std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), &CompareCanvasDepth);
        UpdateEventIndexes();
        m_Data.flags &= ~kCanvasOrderDirty;
        m_Data.flags |= kCanvasGeometryDirty;
    }

    void Canvas::NumberEvents(int& counter)
    {
        int slot = 0;
        size_t cursor = 0;
        for (CanvasHandle* handle : m_Data.handles)
        {
            if (handle != nullptr)
            {
                while (handle->requestIndex > slot && cursor < m_NestedCanvases.size())
                {
                    m_NestedCanvases[cursor++]->NumberEvents(counter);
                    ++slot;
                }
                handle->eventIndex = counter++;
            }
            ++slot;
        }
        for (; cursor < m_NestedCanvases.size(); ++cursor)
            m_NestedCanvases[cursor]->NumberEvents(counter);
    }

    void Canvas::UpdateEventIndexes()
    {
        int counter = 0;
        GetSortingRoot().NumberEvents(counter);
    }

    void Canvas::UpdateBatches(bool forceRectTransformUpdate)
    {
        bool refreshed = false;
        if (forceRectTransformUpdate || m_RectTransformDirty)
        {
            UpdateCanvasRectTransform(true);
            m_RectTransformDirty = false;
            refreshed = true;
        }
        const float alpha = CalculateCanvasAlpha();
        UpdateBatchOrder();
        WaitOnBatchGeneration(m_Batches);
        GetCanvasManager().UpdateDirtyRenderers(this);
        if ((m_Data.flags & kCanvasGeometryDirty) != 0)
        {
            ScheduleUIJobsForInstructions(m_Batches, alpha > 0.0F ? (int)m_Data.requests.size() : 0, m_Data.requests.data(), alpha, m_Data.totalVertexCount,
                                          m_Data.totalIndexCount, GetRenderMode() != kWorldSpace);
            m_Data.flags &= ~kCanvasGeometryDirty;
            SetChildrenBoundsDirtyUpward(this);
        }
        for (Canvas* nested : m_NestedCanvases)
            nested->UpdateBatches(refreshed);
    }

    const MinMaxAABB& Canvas::EncapsulateChildrenMeshBounds()
    {
        if (m_ChildrenBoundsDirty)
        {
            WaitOnBatchGeneration(m_Batches);
            m_ChildrenBounds = m_Batches.bounds;
            for (Canvas* nested : m_NestedCanvases)
                m_ChildrenBounds.Encapsulate(nested->EncapsulateChildrenMeshBounds());
            m_ChildrenBoundsDirty = false;
        }
        return m_ChildrenBounds;
    }

    // ---------------------------------------------------------------- drawing

    void Canvas::DrawRawMesh(const Batch& batch)
    {
        Zuvev::Material* material = dynamic_cast<Zuvev::Material*>(Object::IDToPointer(batch.materialID));
        if (material == nullptr || material->GetShader() == nullptr)
            return;
        GfxDevice& device = GetGfxDevice();
        const int passes = material->GetPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            const ChannelAssigns* channels = material->SetPassSlow(pass, GetSharedPassContext(), 0);
            if (channels == nullptr || m_Batches.vertexBuffer == nullptr || m_Batches.indexBuffer == nullptr)
                continue;
            for (int s = 0; s < batch.subBatchCount; ++s)
            {
                const SubBatch& sub = m_Batches.subBatches[(size_t)(batch.firstSubBatch + s)];
                if (sub.range.indexCount == 0)
                    continue;
                device.SetShaderPropertiesCopied(*sub.properties);
                VertexStreamSource stream;
                stream.buffer = m_Batches.vertexBuffer;
                stream.stride = m_Batches.vertexStride;
                device.DrawBuffers(m_Batches.indexBuffer, &stream, 1, &sub.range, 1, m_Batches.vertexDeclaration, *channels);
            }
        }
    }

    void Canvas::RenderOverlays()
    {
        WaitOnBatchGeneration(m_Batches);
        if (m_Batches.batches.empty())
        {
            for (Canvas* nested : m_NestedCanvases)
                nested->RenderOverlays();
            return;
        }
        GfxDevice& device = GetGfxDevice();
        size_t cursor = 0;
        for (const Batch& batch : m_Batches.batches)
        {
            if (batch.nestedCanvas)
            {
                if (cursor < m_NestedCanvases.size())
                    m_NestedCanvases[cursor++]->RenderOverlays();
                continue;
            }
            device.SetProjectionMatrix(GetProjectionMatrix());
            device.SetWorldMatrix(Matrix4x4f::identity);
            device.SetViewMatrix(Matrix4x4f::identity);
            DrawRawMesh(batch);
        }
    }

    void Canvas::DrawIntermediateRenderer(const Batch& batch, const Matrix4x4f& matrix, int layer, Camera* camera, int drawOrder)
    {
        const MinMaxAABB& bounds = EncapsulateChildrenMeshBounds();
        const Vector3f inf = Vector3f::infinityVec;
        if ((bounds.m_Min.x == inf.x && bounds.m_Min.y == inf.y && bounds.m_Min.z == inf.z) ||
            (bounds.m_Max.x == -inf.x && bounds.m_Max.y == -inf.y && bounds.m_Max.z == -inf.z))
            return;
        CanvasBatchIntermediateRenderer* renderer = AddCanvasIntermediateRenderer(
            m_Batches.vertexBuffer, m_Batches.vertexDeclaration, m_Batches.vertexStride, m_Batches.indexBuffer, matrix, (uint16_t)drawOrder,
            AABB(bounds.GetCenter(), bounds.GetExtent()), PPtr<Zuvev::Material>(batch.materialID), layer, kShadowCastingOff, false, camera);
        if (renderer == nullptr)
            return;
        Canvas& sortingRoot = GetSortingRoot();
        const TagManager* tags = GetTagManagerPtr();
        const int layerValue = tags != nullptr ? tags->GetSortingLayerValueFromUniqueID((uint32_t)sortingRoot.m_SortingLayerID) : 0;
        // Unsigned, as the layering word is: values from 0 up do not fit a signed product.
        renderer->m_GlobalLayeringData = (uint32_t)(layerValue + 32768) * 65536u + (uint32_t)(sortingRoot.m_SortingOrder + 32768);
        for (int s = 0; s < batch.subBatchCount; ++s)
        {
            SubBatch& sub = m_Batches.subBatches[(size_t)(batch.firstSubBatch + s)];
            renderer->AddSubBatch(sub.range, sub.properties);
        }
    }

    void Canvas::EmitWorldGeometry(Camera* camera, int& drawCounter, bool onRequest)
    {
        WaitOnBatchGeneration(m_Batches);
        if (camera != nullptr && !onRequest && !(camera->IsActive() && camera->GetEnabled()))
            return;
        const int layer = (int)GetGameObject().GetLayer();
        const Matrix4x4f matrix = GetRootLocalToWorldMatrix();
        // Without batches of its own a canvas still emits its nested canvases, as overlays draw them.
        if (m_Batches.batches.empty())
        {
            for (Canvas* nested : m_NestedCanvases)
                nested->EmitWorldGeometry(camera, drawCounter, onRequest);
            return;
        }
        size_t cursor = 0;
        for (const Batch& batch : m_Batches.batches)
        {
            if (batch.nestedCanvas)
            {
                if (cursor < m_NestedCanvases.size())
                    m_NestedCanvases[cursor++]->EmitWorldGeometry(camera, drawCounter, onRequest);
                continue;
            }
            ++drawCounter;
            DrawIntermediateRenderer(batch, matrix, layer, camera, drawCounter);
        }
    }
}

void RegisterClass_Canvas()
{
    RegisterInitializeClassCallback(UI::Canvas::GetClassIDStatic(), &UI::Canvas::RegisterClass, &UI::Canvas::InitializeClass, nullptr,
                                    &UI::Canvas::CleanupClass);
}
