#include "EngineScriptingAPI/Application/Scene.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::SceneManagement::Scene)
{
    VU2RID_PRIVATE_FIELD(m_Handle);
    VU2RID_METHOD(get_handle);
    VU2RID_METHOD(get_name);
    VU2RID_METHOD(GetNameInternal);
    VU2RID_VIRTUAL(GetHashCode);
    VU2RID_VIRTUAL(Equals);
}
VU2RID_DESCRIBE(ZuvevEngine::SceneManagement::SceneManager)
{
    VU2RID_METHOD(GetActiveScene);
    c.Method<static_cast<void (*)(System::String*)>(&Self::LoadScene)>("LoadScene");
    c.Method<static_cast<void (*)(System::String*, ZuvevEngine::SceneManagement::LoadSceneMode)>(&Self::LoadScene)>("LoadScene");
    VU2RID_METHOD(LoadSceneAsyncNameIndexInternal);
}

namespace ZuvevEngine::SceneManagement
{
    System::String* Scene::GetNameInternal(int32_t sceneHandle)
    {
        return Detail::String(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(int), "ZuvevEngine.SceneManagement.Scene::GetNameInternal(System.Int32)")(sceneHandle));
    }

    bool Scene::Equals(System::Object* other) const { return Vu2Rid::Is<Scene>(other) && Vu2Rid::Unbox<Scene>(other).m_Handle == m_Handle; }

    Scene SceneManager::GetActiveScene()
    {
        Scene scene{};
        ZUVEV_INTERNAL_CALL(void (*)(int*), "ZuvevEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(ZuvevEngine.SceneManagement.Scene&)")(
            &scene.m_Handle);
        return scene;
    }

    void SceneManager::LoadScene(System::String* sceneName, LoadSceneMode mode)
    {
        LoadSceneAsyncNameIndexInternal(sceneName, -1, mode == LoadSceneMode::Additive, true);
    }

    ZuvevEngine::AsyncOperation* SceneManager::LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex, bool isAdditive,
                                                                  bool mustCompleteNextFrame)
    {
        return Detail::Wrapper<ZuvevEngine::AsyncOperation>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(ICallString, int, bool, bool),
                                "ZuvevEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)")(
                Detail::Text(sceneName), sceneBuildIndex, isAdditive, mustCompleteNextFrame));
    }
}
