#include "Runtime/Misc/UnloadGameScene.h"


#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/SceneManager/SceneManager.h"

namespace
{
    enum { kDontDestroyOnLoadHideFlag = 4 };

    // The game objects of the scene: every loaded game object (or derived)
    // that is neither persistent nor hidden with hide-flag value 4.
    void CollectSceneGameObjects(dynamic_array<int>& result)
    {
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(Zuvev::GameObject::GetClassIDStatic(), gameObjects);
        result.reserve(gameObjects.size());
        for (size_t i = 0; i < gameObjects.size(); ++i)
        {
            Object& object = *gameObjects[i];
            if (!object.IsPersistent() && (object.GetHideFlags() & kDontDestroyOnLoadHideFlag) == 0)
                result.push_back(object.GetInstanceID());
        }
    }

    bool IsHierarchyRoot(Zuvev::GameObject& gameObject)
    {
        Transform* transform = gameObject.QueryComponentTransform();
        return transform != nullptr && transform->GetParent() == nullptr;
    }
}

void UnloadGameScene()
{
    const double start = GetTimeSinceStartup();
    dynamic_array<int> gameObjects(kMemTempAlloc);
    CollectSceneGameObjects(gameObjects);

    // Roots first, each with its hierarchy; then whatever no destroyed root
    // took with it (objects without a transform, children of kept objects).
    for (size_t i = 0; i < gameObjects.size(); ++i)
    {
        Zuvev::GameObject* gameObject = dynamic_instanceID_cast_object<Zuvev::GameObject>(Object::IDToPointer(gameObjects[i]));
        if (gameObject != nullptr && IsHierarchyRoot(*gameObject))
            DestroyObjectHighLevel(gameObject);
    }
    for (size_t i = 0; i < gameObjects.size(); ++i)
    {
        if (Object* object = Object::IDToPointer(gameObjects[i]))
            DestroyObjectHighLevel(object);
    }

    GetSceneManager().UnloadAllScenesWithoutDestroyingGameObjects();
    gGlobalCallback.didDestroyWorld.Invoke();

    const float seconds = (float)(GetTimeSinceStartup() - start);
    printf_console("UnloadTime: %f ms\n", seconds * 1000.0f);
}
