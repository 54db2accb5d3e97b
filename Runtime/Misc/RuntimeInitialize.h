#pragma once
// Start-up and shutdown of the engine core, shared by the player and the test
// and benchmark mains so that every process brings the core up the same way.

// Records the calling thread as the main thread and starts the core services.
// Only the first call does anything; returns false when start-up failed.
bool RuntimeInitialize();

// Shuts the core down in reverse order; safe to call when never initialized.
void RuntimeCleanup();

bool IsRuntimeInitialized();

// The file system's start (after the memory manager, before the registered
// initialisers) and its shutdown (after the registered clean-ups). Programs
// that link the file system install them before RuntimeInitialize, so the
// test programs of the areas below it need not link it.
typedef void RuntimeServiceFunction();
void SetRuntimeFileSystemFunctions(RuntimeServiceFunction* start, RuntimeServiceFunction* shutdown);
