#pragma once
// The unload of the game scene before a single-mode scene load puts a new one
// in its place: every game object of the loaded scenes is destroyed with its
// hierarchy, the loaded scene records are dropped and the listeners of
// didDestroyWorld are told. Persistent game objects (assets) and those hidden
// with hide-flag value 4 (kept across loads) survive.
//
// Threads: main thread.

void UnloadGameScene();
