#pragma once
// The player's part of loading: what the preload manager does while a
// synchronous load waits, and the steps the scene load calls when a scene
// load completes. Main thread.
//
// The loading code sits below the scripting runtime's start-up, so the
// player fills in the runtime's collection (SetAfterLoadCollection) once the
// runtime runs; programs without a runtime collect nothing.

#include <string>

#include "Runtime/Threads/EventCount.h"

// The player's only work while a synchronous load waits: waits at most 10 ms
// for the loading thread's next step, that is for a notification of
// `loadingProgress` after `seen`.
void SceneLoadingLoop(EventCount& loadingProgress, EventCount::Ticket seen);

// Nothing in this player; the scene load calls them at fixed points.
void PostprocessScene();
void VerifyNothingIsPersistentInLoadedScene(const std::string& scenePath);

// At the end of every scene load: the after-load clean-up callbacks, the
// unused pooled render textures released, the device's cached state
// invalidated, the repeated-log filter reset, a full collection of the
// scripting runtime, all renderers updated, the physics manager (slot 9)
// woken again, the due delayed calls of mask 16, and the current quality
// level applied again to the textures.
void CleanupAfterLoad();

// The full collection CleanupAfterLoad runs; null (the default) for none.
using AfterLoadCollection = void (*)();
void SetAfterLoadCollection(AfterLoadCollection collect);
