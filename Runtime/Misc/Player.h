#pragma once
// The player's start-up and shutdown behind the engine entry points: the
// engine without graphics (classes, modules, settings and input), with
// graphics (device, shaders, built-in resources, all global managers), the
// first scene, and the teardown of every object at shutdown.
//
// Threads: main thread.

#include <string>

// Classes, the message tables, the batch-delete and read threads, modules,
// the screen manager, the data archive, then the settings and input from
// "globalgamemanagers". False with the reason printed to the console.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& bundlePath);
// The engine graphics, the GPU check, the hardware report and the global
// managers. False with the reason printed.
bool PlayerInitEngineGraphics();
// A bootstrap scene, then the first scene of the build loaded at once.
void PlayerLoadFirstScene();
// Notifies the quit and shuts the engine down; false (and nothing torn down)
// when the quit was cancelled. Runs once: later calls answer true.
bool PlayerCleanup(bool forceQuit);

bool InitializeEngineNoGraphics();
bool InitializeEngineGraphics();
void CleanupEngine();
void CleanupEngineGraphics();
// Destroys every object in five passes (scene game objects first, game
// managers last) and clears every manager slot.
void CleanupAllObjects();
