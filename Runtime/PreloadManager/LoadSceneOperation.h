#pragma once
// Loads one scene in the background and activates it on the main thread. On
// the loading thread it reads the scene's preload table and shared-assets
// file and every object of the scene file; the main thread wakes the assets
// in time slices meanwhile. Once everything is read and scene activation is
// allowed (progress waits at 0.9 until then), the main thread unloads the
// previous scene (single mode), wakes the scene's objects in class order and
// announces the new scene with "OnLevelWasLoaded" and its build index.
//
// A scene file that cannot be read is logged as an error: the previous scene
// stays, no empty scene is activated, and the operation still completes.
//
// Threads: Perform on the loading thread, holding the persistent manager's
// lock while it reads; everything else on the main thread.

#include <string>

#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

class LoadSceneOperation : public LoadOperation
{
public:
    // The scene's state must already be loading (the creator sets it).
    LoadSceneOperation(ZuvevScene& scene, const std::string& scenePath, RuntimeSceneManager::LoadingMode mode, bool mustCompleteNextFrame);
    // An operation that never integrated removes its scene from the scene manager.
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    void Perform() override;
    // True once everything is woken and the loading thread has finished, at
    // the earliest one step after both were first true.
    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override;

    // False after a scene file that could not be read (known once performed).
    bool DidReadSceneFile() const { return !m_SceneFileFailed; }

private:
    void UnloadStreams();
    void CleanupMemory();
    void PlayerLoadSceneFromThread();
    void PostLoadSceneAdditive();
    void CompleteLoadFirstScene();
    void CompletePreloadManagerLoadScene();
    void CompleteAwakeSequence();
    void DiscardFailedScene();

    ZuvevScene* m_Scene;
    std::string m_ScenePath;
    AwakeFromLoadQueue m_AwakeQueue{ kMemSerialization };
    RuntimeSceneManager::LoadingMode m_LoadingMode;
    bool m_AllowSceneActivation = true;
    bool m_DelayedOneFrame = false;
    bool m_MustCompleteNextFrame;
    bool m_SceneFileFailed = false;  // written by Perform, read after the status is published
};
