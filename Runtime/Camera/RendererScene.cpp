#include "Runtime/Camera/RendererScene.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingOutput.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace Zuvev
{
    RendererScene::RendererScene()
        : m_PendingRemoval(kMemDynamicArray)
        , m_RendererNodes(kMemDynamicArray)
        , m_BoundingBoxes(kMemDynamicArray)
        , m_VisibilityBits(kMemDynamicArray)
        , m_DirtyRenderers(kMemDynamicArray)
    {
        GlobalCallbacks::Get().sceneCulling.Register(&RendererScene::SceneAfterCullingOutputReady);
    }

    RendererScene::~RendererScene()
    {
        ClearIntermediateRenderers();
        CleanupUmbra();
        GlobalCallbacks::Get().sceneCulling.Unregister(&RendererScene::SceneAfterCullingOutputReady);
    }

    int RendererScene::AddRenderer(BaseRenderer* renderer)
    {
        if (m_PreventAddRemoveRenderer != 0)
            return -1;
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        return AddRendererInternal(renderer, renderer->GetLayer(), bounds);
    }

    int RendererScene::AddRendererInternal(BaseRenderer* renderer, int layer, const AABB& bounds)
    {
        const int handle = GetRendererCount();
        SceneNode node;
        node.renderer = renderer;
        node.layer = layer;
        m_RendererNodes.push_back(node);
        m_BoundingBoxes.push_back(bounds);
        m_VisibilityBits.push_back(0);
        return handle;
    }

    BaseRenderer* RendererScene::RemoveRenderer(int handle)
    {
        if (handle < 0 || handle >= GetRendererCount())
        {
            ErrorString("Invalid SceneHandle");
            return nullptr;
        }
        SceneNode& node = m_RendererNodes[handle];
        BaseRenderer* removed = node.renderer;
        if (m_PreventAddRemoveRenderer != 0)
        {
            // The renderer may be gone before the end of the camera's
            // render: the node lets go of it now, only the slot waits.
            if (node.pendingRemoval == 0)
                m_PendingRemoval.push_back(handle);
            node.pendingRemoval = 1;
            node.renderer = nullptr;
            node.dirtyBounds = 0;
            m_VisibilityBits[handle] = 0;
            return removed;
        }
        RemoveRendererNow(handle, removed);
        return removed;
    }

    void RendererScene::RemoveRendererNow(int handle, BaseRenderer*& removed)
    {
        if (handle < GetStaticObjectCount())
        {
            SceneNode& node = m_RendererNodes[handle];
            m_VisibilityBits[handle] = 0;
            node.renderer = nullptr;
            node.dirtyBounds = 0;
            node.pendingRemoval = 0;
            return;
        }
        const int last = GetRendererCount() - 1;
        if (handle != last)
        {
            m_RendererNodes[handle] = m_RendererNodes[last];
            m_BoundingBoxes[handle] = m_BoundingBoxes[last];
            // The byte moves whole: a renderer that stays visible keeps its
            // seen-last-frame and notified bits, so it is not notified again.
            m_VisibilityBits[handle] = m_VisibilityBits[last];
            if (m_RendererNodes[handle].dirtyBounds != 0)
                m_DirtyRenderers.push_back(handle);
            NotifyHandleChange(handle);
        }
        m_RendererNodes.pop_back();
        m_BoundingBoxes.pop_back();
        m_VisibilityBits.pop_back();
    }

    void RendererScene::NotifyHandleChange(int handle)
    {
        BaseRenderer* renderer = m_RendererNodes[handle].renderer;
        if (renderer != nullptr && m_Hooks.notifySceneHandleChange != nullptr)
            m_Hooks.notifySceneHandleChange(*renderer, handle);
    }

    void RendererScene::SetDirtyAABB(int handle)
    {
        SceneNode& node = m_RendererNodes[handle];
        if (node.dirtyBounds != 0)
            return;
        node.dirtyBounds = 1;
        m_DirtyRenderers.push_back(handle);
    }

    void RendererScene::RecalculateDirtyBounds()
    {
        const int count = GetRendererCount();
        for (int handle : m_DirtyRenderers)
        {
            if (handle >= count)
                continue;
            SceneNode& node = m_RendererNodes[handle];
            if (node.dirtyBounds == 0)
                continue;
            node.renderer->GetWorldAABB(m_BoundingBoxes[handle]);
            node.dirtyBounds = 0;
        }
        m_DirtyRenderers.clear();
    }

    int RendererScene::GetStaticObjectCount() const
    {
        if (m_UmbraTome == nullptr)
            return 0;
        IUmbra* umbra = GetIUmbra();
        return umbra != nullptr ? umbra->GetObjectCount(*m_UmbraTome) : 0;
    }

    void RendererScene::SceneAfterCullingOutputReady(IndexList& visibleLists, RendererCullData* rendererLists)
    {
        GetRendererScene().AfterCullingOutputReady(&visibleLists);
    }

    void RendererScene::AfterCullingOutputReady(const IndexList* visibleLists)
    {
        const int staticCount = GetStaticObjectCount();
        uint8_t* bits = m_VisibilityBits.data();
        const IndexList& staticList = visibleLists[kStaticRenderers];
        for (int i = 0; i < staticList.size; ++i)
            bits[staticList.indices[i]] |= kVisibleThisFrame;
        const IndexList& dynamicList = visibleLists[kDynamicRenderers];
        for (int i = 0; i < dynamicList.size; ++i)
            bits[staticCount + dynamicList.indices[i]] |= kVisibleThisFrame;

        SetPreventAddRemoveRenderer(true);
        // A script may change renderers in its message: re-read the arrays each step.
        for (int handle = 0; handle < GetRendererCount(); ++handle)
        {
            if (m_VisibilityBits[handle] != kVisibleThisFrame)
                continue;
            m_VisibilityBits[handle] |= kBecameVisibleNotified;
            if (BaseRenderer* renderer = m_RendererNodes[handle].renderer)
                renderer->RendererBecameVisible();
        }
        SetPreventAddRemoveRenderer(false);
    }

    void RendererScene::NotifyInvisible()
    {
        uint8_t* bits = m_VisibilityBits.data();
        int count = GetRendererCount();
        for (int handle = 0; handle < count; ++handle)
        {
            const uint8_t old = bits[handle];
            if (old == kVisibleLastFrame)
            {
                if (BaseRenderer* renderer = m_RendererNodes[handle].renderer)
                {
                    renderer->RendererBecameInvisible();
                    // The message may have removed renderers.
                    bits = m_VisibilityBits.data();
                    count = GetRendererCount();
                    if (handle >= count)
                        break;
                    // Removed, with another node moved in: that one is still to age.
                    if (m_RendererNodes[handle].renderer != renderer)
                    {
                        --handle;
                        continue;
                    }
                }
            }
            bits[handle] = (uint8_t)((old & kVisibleThisFrame) << 1);
        }
    }

    void RendererScene::BeginCameraRender()
    {
        if (!m_RebuildStaticPart)
            return;
        m_RebuildStaticPart = false;
        InitializeUmbra();
    }

    void RendererScene::EndCameraRender()
    {
        ApplyPendingRemovals();
    }

    void RendererScene::ApplyPendingRemovals()
    {
        if (m_PendingRemoval.empty())
            return;
        dynamic_array<int> pending(kMemDynamicArray);
        pending.swap(m_PendingRemoval);
        // Highest first, so that no slot still to remove is moved.
        std::sort(pending.begin(), pending.end());
        for (size_t i = pending.size(); i-- > 0;)
            RemoveRenderer(pending[i]);
    }

    void RendererScene::SwapNodes(int a, int b)
    {
        std::swap(m_RendererNodes[a], m_RendererNodes[b]);
        std::swap(m_BoundingBoxes[a], m_BoundingBoxes[b]);
        std::swap(m_VisibilityBits[a], m_VisibilityBits[b]);
        NotifyHandleChange(a);
        NotifyHandleChange(b);
    }

    void RendererScene::InitializeUmbra()
    {
        RecalculateDirtyBounds();
        CleanupUmbra();
        IUmbra* umbra = GetIUmbra();
        SceneSettings* settings = GetSceneSettingsPtr();
        if (umbra == nullptr || settings == nullptr || GetSceneSettings().GetUmbraTome() == nullptr)
            return;
        const Umbra::Tome& tome = *settings->GetUmbraTome();
        const int objectCount = umbra->GetObjectCount(tome);
        const std::vector<int>& renderers = settings->m_Renderers;

        // Every object gets a node of its own, so that the first objectCount
        // handles are exactly the static part: one that names no live
        // renderer of the scene, or a renderer another object already took,
        // gets a placeholder.
        for (int i = 0; i < objectCount; ++i)
        {
            const int userIndex = umbra->GetUserIndex(tome, i);
            int handle = -1;
            if (userIndex >= 0 && userIndex < (int)renderers.size() && m_Hooks.findRenderer != nullptr)
            {
                int sceneHandle = -1;
                BaseRenderer* renderer = m_Hooks.findRenderer(renderers[userIndex], sceneHandle);
                if (renderer != nullptr && sceneHandle >= 0 && sceneHandle < GetRendererCount() &&
                    m_RendererNodes[sceneHandle].renderer == renderer && m_RendererNodes[sceneHandle].umbraIndex == -1)
                    handle = sceneHandle;
            }
            if (handle < 0)
                handle = AddRendererInternal(nullptr, 0, AABB::zero);
            m_RendererNodes[handle].umbraIndex = i;
        }
        m_UmbraTome = &tome;

        for (int h = 0; h < GetRendererCount(); ++h)
        {
            for (;;)
            {
                const int k = m_RendererNodes[h].umbraIndex;
                if (k == -1 || k == h)
                    break;
                SwapNodes(h, k);
            }
        }
        m_UmbraVisibility = umbra->CreateSceneVisibility(tome);
    }

    void RendererScene::CleanupUmbra()
    {
        m_UmbraTome = nullptr;
        if (m_UmbraVisibility != nullptr)
        {
            if (IUmbra* umbra = GetIUmbra())
                umbra->ReleaseSceneVisibility(m_UmbraVisibility);
            m_UmbraVisibility = nullptr;
        }
        for (SceneNode& node : m_RendererNodes)
            node.umbraIndex = -1;
        // A slot whose removal waits for the end of the camera's render is
        // left to it.
        for (int handle = 0; handle < GetRendererCount();)
        {
            if (m_RendererNodes[handle].renderer == nullptr && m_RendererNodes[handle].pendingRemoval == 0)
                RemoveRenderer(handle);
            else
                ++handle;
        }
    }

    void RendererScene::ReleaseStorage()
    {
        if (!m_RendererNodes.empty() || !m_PendingRemoval.empty())
            return;
        ClearIntermediateRenderers();
        m_RendererNodes.shrink_to_fit();
        m_BoundingBoxes.shrink_to_fit();
        m_VisibilityBits.shrink_to_fit();
        m_DirtyRenderers.clear();
        m_DirtyRenderers.shrink_to_fit();
        m_PendingRemoval.shrink_to_fit();
    }

    namespace
    {
        RendererScene* s_Scene = nullptr;

        // The scene lives until the process exits, after the memory manager
        // has stopped: its arrays go back with the runtime's cleanup.
        void ReleaseRendererSceneStorage(void*)
        {
            if (s_Scene != nullptr)
                s_Scene->ReleaseStorage();
        }
        RegisterRuntimeInitializeAndCleanup s_RendererSceneCleanup(nullptr, &ReleaseRendererSceneStorage);
    }

    RendererScene& GetRendererScene()
    {
        static RendererScene scene;
        s_Scene = &scene;
        return scene;
    }
}
