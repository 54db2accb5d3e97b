#pragma once
// Shared by the life-cycle tests and benchmarks: the start-up the engine runs
// for game objects and behaviours (classes, message identifiers, class
// initialization, message tables) with the component stand-ins, once per
// process, with an active scene.

#include <functional>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/SceneManager/SceneManager.h"

// The 2D body's class (Runtime/Physics2D): programs that make bodies link it,
// and its class initialisation starts the 2D state.
enum { kRigidbody2DClassID = 50 };

// What a 2D body does when it is sent kDidModifyMotion (nothing while empty):
// a receiver for tests of messages sent to single objects.
inline std::function<void(Object& receiver, MessageData& data)>& DidModifyMotionReceiver()
{
    static std::function<void(Object&, MessageData&)> receiver;
    return receiver;
}

inline void ReceiveDidModifyMotion(void* receiver, int, MessageData& data)
{
    if (DidModifyMotionReceiver())
        DidModifyMotionReceiver()(*static_cast<Object*>(receiver), data);
}

// registerModules runs once, after the class initialisation and before the
// message tables are built (a module's object and its test handlers).
inline void EnsureObjectLifecycleInitialized(void (*registerModules)() = nullptr)
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    EnsureAllClassesRegistered();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::RegisterMessageHandler(kRigidbody2DClassID, kDidModifyMotion, &ReceiveDidModifyMotion, 0);
    if (registerModules != nullptr)
        registerModules();
    Zuvev::GameObject::InitializeMessageHandlers();
    static ZuvevScene scene;
    scene.SetLoadingState(ZuvevScene::kLoaded);
    GetSceneManager().SetActiveScene(scene);
}

#include <string>
#include <vector>

#include "Runtime/Testing/LogCapture.h"

// The logged messages (their first lines) without the script stack trace and
// the file and line the console appends.
inline std::vector<std::string> LoggedMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.text.substr(0, entry.text.find('\n')));
    return messages;
}
