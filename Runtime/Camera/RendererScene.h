#pragma once
// The one registry of every renderer that can be culled. Each registered
// renderer is a SceneNode in a flat array; the node's index is the renderer's
// scene handle, which the renderer keeps. Parallel to the nodes: the world
// bounds and one visibility byte. The scene learns from every culling pass
// which nodes were seen and sends the become-visible and become-invisible
// notifications. It also owns the one-frame renderers drawn by every camera,
// and, with occlusion data installed, keeps the occlusion data's objects at
// the first handles (the static part).
//
// While culling output is in use (the prevent-add-remove counter is raised)
// additions are refused and removals deferred to EndCameraRender: the node
// forgets its renderer at once (culling skips a node without one), only its
// slot stays until then.
//
// Threads: main thread. Culling jobs read the node and bounds arrays while no
// main-thread code changes them.

#include <cstdint>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"

class BaseRenderer;
class RendererCullData;
struct IndexList;

namespace Umbra
{
    class Tome;
    class Visibility;
}

namespace Zuvev
{
    // What the scene needs of the component renderers above it, installed by
    // their library: telling a renderer its new handle after a move,
    // finding the live renderer (class 25 or derived) of an instance ID with
    // its handle (null when there is none), and sending "OnWillRenderObject"
    // to a culled renderer's game object.
    struct RendererSceneHooks
    {
        void (*notifySceneHandleChange)(BaseRenderer& renderer, int newHandle) = nullptr;
        BaseRenderer* (*findRenderer)(int instanceID, int& sceneHandle) = nullptr;
        void (*sendWillRenderObject)(BaseRenderer& renderer) = nullptr;
    };

    class RendererScene
    {
    public:
        enum VisibilityBits : uint8_t
        {
            kVisibleThisFrame = 1 << 0,
            kVisibleLastFrame = 1 << 1,
            kBecameVisibleNotified = 1 << 2,
        };

        RendererScene();
        ~RendererScene();
        RendererScene(const RendererScene&) = delete;
        RendererScene& operator=(const RendererScene&) = delete;

        void SetHooks(const RendererSceneHooks& hooks) { m_Hooks = hooks; }
        const RendererSceneHooks& GetHooks() const { return m_Hooks; }

        // The new handle, or -1 while the counter is raised (nothing added).
        int AddRenderer(BaseRenderer* renderer);
        int AddRendererInternal(BaseRenderer* renderer, int layer, const AABB& bounds);
        // The removed node's renderer; null (and "Invalid SceneHandle") for a
        // bad handle. While the counter is raised the node drops its renderer
        // and the slot's removal waits for EndCameraRender.
        BaseRenderer* RemoveRenderer(int handle);
        // Puts the handle on the dirty-bounds list (once until the refresh).
        void SetDirtyAABB(int handle);
        void RecalculateDirtyBounds();

        int GetRendererCount() const { return (int)m_RendererNodes.size(); }
        int GetStaticObjectCount() const;
        int GetDynamicObjectCount() const { return GetRendererCount() - GetStaticObjectCount(); }
        SceneNode* GetStaticSceneNodes() { return m_RendererNodes.data(); }
        AABB* GetStaticBoundingBoxes() { return m_BoundingBoxes.data(); }
        SceneNode* GetDynamicSceneNodes() { return m_RendererNodes.data() + GetStaticObjectCount(); }
        AABB* GetDynamicBoundingBoxes() { return m_BoundingBoxes.data() + GetStaticObjectCount(); }
        SceneNode& GetRendererNode(int handle) { return m_RendererNodes[handle]; }
        const AABB& GetRendererAABB(int handle) const { return m_BoundingBoxes[handle]; }
        uint8_t GetVisibilityBits(int handle) const { return m_VisibilityBits[handle]; }
        bool HasPendingRemovals() const { return !m_PendingRemoval.empty(); }

        // A nesting counter: true adds 1, false subtracts 1.
        void SetPreventAddRemoveRenderer(bool prevent) { m_PreventAddRemoveRenderer += prevent ? 1 : -1; }
        bool IsPreventAddRemoveRenderer() const { return m_PreventAddRemoveRenderer != 0; }

        // The after-culling callback: marks the nodes of the static and
        // dynamic visible lists and notifies those that became visible.
        static void SceneAfterCullingOutputReady(IndexList& visibleLists, RendererCullData* rendererLists);
        void AfterCullingOutputReady(const IndexList* visibleLists);
        // Once per frame before rendering: notifies the renderers seen last
        // frame and not this one, then ages the visibility bytes.
        void NotifyInvisible();

        // Around the culling and rendering of each on-screen camera: the
        // first rebuilds the static part when asked to, the second carries
        // out the deferred removals.
        void BeginCameraRender();
        void EndCameraRender();
        // Whatever installs new occlusion data sets this.
        void SetRebuildStaticPart() { m_RebuildStaticPart = true; }

        void InitializeUmbra();
        void CleanupUmbra();

        // Frees the arrays once no renderer is left (the runtime's cleanup,
        // after the scenes are unloaded); with renderers left nothing changes.
        void ReleaseStorage();

        IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
        void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    private:
        void RemoveRendererNow(int handle, BaseRenderer*& removed);
        void ApplyPendingRemovals();
        void SwapNodes(int a, int b);
        void NotifyHandleChange(int handle);

        IntermediateRenderers m_IntermediateRenderers;
        dynamic_array<int> m_PendingRemoval;
        dynamic_array<SceneNode> m_RendererNodes;
        dynamic_array<AABB> m_BoundingBoxes;
        dynamic_array<uint8_t> m_VisibilityBits;
        dynamic_array<int> m_DirtyRenderers;
        Umbra::Visibility* m_UmbraVisibility = nullptr;
        const Umbra::Tome* m_UmbraTome = nullptr;
        int m_PreventAddRemoveRenderer = 0;
        bool m_RebuildStaticPart = false;
        RendererSceneHooks m_Hooks;
    };

    RendererScene& GetRendererScene();
}
