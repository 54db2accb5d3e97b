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

// Reads "ZUVEV_GIVE_CHANCE_TO_ATTACH_DEBUGGER" once per process; later calls
// keep what the first saw. Nothing else follows from it.
void GiveDebuggerChanceToAttachIfRequired();
bool WasDebuggerAttachRequested();
// Points the built-in resources at the bundle's "Data/zuvev default
// resources", and the extra resources at their own name.
void AddPathRemapsForBuiltinResources(const std::string& bundlePath);

bool InitializeEngineNoGraphics();
bool InitializeEngineGraphics();
void CleanupEngine();
void CleanupEngineGraphics();
// Destroys every object in five passes (scene game objects first, game
// managers last) and clears every manager slot.
void CleanupAllObjects();
