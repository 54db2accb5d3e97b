#include "Game/Utility/SceneUtilities.h"

#include "EngineScriptingAPI/Time.h"
#include "Game/Camera/GameCamera.h"

namespace Game
{
    using ZuvevEngine::Vector3;

    void FollowCamera::Awake() { tr = get_transform(); }

    void FollowCamera::LateUpdate()
    {
        Vector3 position = tr->get_position();
        position.x = GameCamera::instance->tr->get_position().x;
        tr->set_position(position);
    }

    void LookAtCamera::Start() { GameCamera::FaceCamera(get_transform()); }

    void DebugFPS::Ctor()
    {
        Super::Ctor();
        fps = 15.0F;
        updateInterval = 0.5F;
    }

    void DebugFPS::Start()
    {
        text = GetComponent<ZuvevEngine::UI::Text>();
        timeLeft = updateInterval;
        lastTime = ZuvevEngine::Time::get_realtimeSinceStartup();
    }

    void DebugFPS::Update()
    {
        const float now = ZuvevEngine::Time::get_realtimeSinceStartup();
        const float dt = now - lastTime;
        lastTime = now;
        // A frame without real time between it and the last would add an infinite rate.
        if (dt <= 0.0F)
            return;
        ++frames;
        timeLeft -= dt;
        accumulated += 1.0F / dt;
        if (timeLeft > 0.0F)
            return;
        fps = accumulated / static_cast<float>(frames);
        text->set_text(System::String::Format(Vu2Rid::NewString("{0:F1} FPS"), fps));
        timeLeft = updateInterval;
        accumulated = 0.0F;
        frames = 0;
        ++updates;
    }

    void AsyncTask::Awake() { ZuvevEngine::Object::DontDestroyOnLoad(get_gameObject()); }
}

VU2RID_DESCRIBE(Game::FollowCamera)
{
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(LateUpdate);
}

VU2RID_DESCRIBE(Game::LookAtCamera) { VU2RID_METHOD(Start); }

VU2RID_DESCRIBE(Game::FollowEgg) {}

VU2RID_DESCRIBE(Game::DebugFPS)
{
    VU2RID_PRIVATE_FIELD(frames);
    VU2RID_PRIVATE_FIELD(accumulated);
    VU2RID_PRIVATE_FIELD(fps);
    VU2RID_PRIVATE_FIELD(updates);
    VU2RID_PRIVATE_FIELD(lastTime);
    VU2RID_PRIVATE_FIELD(timeLeft);
    VU2RID_FIELD(updateInterval);
    VU2RID_PRIVATE_FIELD(text);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(GetFPS);
    VU2RID_METHOD(HasFPS);
}

VU2RID_DESCRIBE(Game::AsyncTask) { VU2RID_METHOD(Awake); }

namespace Game
{
    void RegisterSceneUtilities(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<FollowCamera>(image, nameSpace, "FollowCamera");
        Vu2Rid::RegisterClass<LookAtCamera>(image, nameSpace, "LookAtCamera");
        Vu2Rid::RegisterClass<FollowEgg>(image, nameSpace, "FollowEgg");
        Vu2Rid::RegisterClass<DebugFPS>(image, nameSpace, "DebugFPS");
        Vu2Rid::RegisterClass<AsyncTask>(image, nameSpace, "AsyncTask");
    }
}
