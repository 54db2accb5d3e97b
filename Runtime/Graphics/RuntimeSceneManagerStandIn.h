#pragma once
// Stand-in for the runtime scene manager until it exists: exactly what the
// transform hierarchy asks of it. A scene is its list of root transforms; the
// manager knows the active scene and the stack of scenes whose loaded objects
// are being integrated on the main thread.
//
// Threads: main thread only.

#include "Runtime/Containers/LinkedList.h"

class Transform;

class ZuvevScene
{
public:
    ZuvevScene() = default;
    ~ZuvevScene() { ClearRoots(); }
    ZuvevScene(const ZuvevScene&) = delete;
    ZuvevScene& operator=(const ZuvevScene&) = delete;

    typedef List<ListNode<Transform> > RootList;

    // Appends the transform's root node and records this scene on the
    // transform, unless the node is linked already.
    static void AddRootToScene(ZuvevScene& scene, Transform& transform);
    // Unlinks the node if linked; the transform keeps its scene.
    static void RemoveRootFromScene(Transform& transform, bool = false);
    void ClearRoots();

    RootList& GetRoots() { return m_Roots; }
    size_t GetRootCount() const { return m_Roots.size_slow(); }

private:
    RootList m_Roots;
};

class RuntimeSceneManager
{
public:
    // The active scene; without one, the scene being integrated; else null.
    ZuvevScene* GetActiveScene() const;
    void SetActiveScene(ZuvevScene* scene) { m_ActiveScene = scene; }
    // Top of the integration stack, or null.
    ZuvevScene* GetIntegratingScene() const { return m_IntegratingCount > 0 ? m_IntegratingScenes[m_IntegratingCount - 1] : nullptr; }
    // Loads integrate one at a time; a deeper stack is refused.
    bool BeginIntegrateMainThread(ZuvevScene* scene);
    // Pops the top scene; it becomes active when nothing is.
    void EndIntegrateMainThread();

private:
    ZuvevScene* m_ActiveScene = nullptr;
    enum { kMaxIntegratingScenes = 8 };
    ZuvevScene* m_IntegratingScenes[kMaxIntegratingScenes] = {};
    int m_IntegratingCount = 0;
};

RuntimeSceneManager& GetSceneManager();
