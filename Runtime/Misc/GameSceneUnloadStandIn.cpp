#include "Runtime/Misc/GameSceneUnloadStandIn.h"

#include "Runtime/SceneManager/SceneManager.h"

void UnloadGameScene()
{
    RuntimeSceneManager& scenes = GetSceneManager();
    for (size_t i = 0; i < scenes.GetSceneCount(); ++i)
        if (scenes.GetSceneAt(i)->GetLoadingState() == ZuvevScene::kLoaded)
            scenes.GetSceneAt(i)->UnloadSceneObjects();
    scenes.UnloadAllScenesWithoutDestroyingGameObjects();
}
