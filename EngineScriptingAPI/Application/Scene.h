#pragma once
// ZuvevEngine.SceneManagement: Scene, a copy of the engine's handle of a
// loaded scene (its marshalled form is that integer), and SceneManager,
// the active scene and loading by name. A handle whose scene was unloaded
// answers a null name.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

#include "EngineScriptingAPI/Coroutines/AsyncOperation.h"

namespace ZuvevEngine::SceneManagement
{
    struct Scene
    {
        VU2RID_STRUCT(Scene);
        int32_t m_Handle;

        int32_t get_handle() const { return m_Handle; }
        System::String* get_name() const { return GetNameInternal(m_Handle); }
        static System::String* GetNameInternal(int32_t sceneHandle);
        int32_t GetHashCode() const { return m_Handle; }
        // True only for a boxed Scene with the same handle.
        bool Equals(System::Object* other) const;
    };

    enum class LoadSceneMode : int32_t
    {
        Single = 0,
        Additive = 1,
    };

    class SceneManager : public System::Object
    {
        VU2RID_CLASS(SceneManager, System::Object)
    public:
        static Scene GetActiveScene();
        // Starts loading the scene of the build (or of a loaded asset bundle)
        // with that name, done at the next frame. A name that matches none
        // is logged by the engine; nothing reaches the script.
        static void LoadScene(System::String* sceneName) { LoadScene(sceneName, LoadSceneMode::Single); }
        static void LoadScene(System::String* sceneName, LoadSceneMode mode);
        // The load operation (an AsyncOperation), or null when nothing matched.
        static ZuvevEngine::AsyncOperation* LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t sceneBuildIndex, bool isAdditive,
                                                               bool mustCompleteNextFrame);
    };
}
