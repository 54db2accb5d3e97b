#include "Runtime/Graphics/RuntimeSceneManagerStandIn.h"

#include "Runtime/Graphics/Transform.h"

void ZuvevScene::AddRootToScene(ZuvevScene& scene, Transform& transform)
{
    if (transform.GetSceneRootNode().IsInList())
        return;
    scene.m_Roots.push_back(transform.GetSceneRootNode());
    transform.SetScene(&scene);
}

void ZuvevScene::RemoveRootFromScene(Transform& transform, bool)
{
    transform.GetSceneRootNode().RemoveFromList();
}

void ZuvevScene::ClearRoots()
{
    while (!m_Roots.empty())
        m_Roots.begin()->RemoveFromList();
}

ZuvevScene* RuntimeSceneManager::GetActiveScene() const
{
    return m_ActiveScene != nullptr ? m_ActiveScene : GetIntegratingScene();
}

bool RuntimeSceneManager::BeginIntegrateMainThread(ZuvevScene* scene)
{
    if (m_IntegratingCount == kMaxIntegratingScenes)
        return false;
    m_IntegratingScenes[m_IntegratingCount++] = scene;
    return true;
}

void RuntimeSceneManager::EndIntegrateMainThread()
{
    if (m_IntegratingCount == 0)
        return;
    ZuvevScene* scene = m_IntegratingScenes[--m_IntegratingCount];
    if (m_ActiveScene == nullptr)
        m_ActiveScene = scene;
}

RuntimeSceneManager& GetSceneManager()
{
    static RuntimeSceneManager manager;
    return manager;
}
