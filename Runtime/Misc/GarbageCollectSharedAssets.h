#pragma once
// Unused-asset collection: a mark-and-sweep pass over every object of the
// instance-ID map that destroys the assets nothing alive refers to any more
// (files' assets and run-time assets outside the scene). Roots are the
// scene's components, the global managers, objects whose hide flags forbid
// unloading, what the marking callbacks of GlobalCallbacks report and, with
// script references, what the managed heap reaches. Scene game objects and
// transforms and asset bundles are never destroyed here.
//
// Threads: main thread, with no loading in progress (the caller's business).

#include "Runtime/Serialize/GarbageCollectorMarking.h"

// Destroys every unreachable candidate in one batch and reports the count on
// the console. scriptReferences: objects the managed heap reaches stay too.
void GarbageCollectSharedAssets(bool scriptReferences);
