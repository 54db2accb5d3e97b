#pragma once
// Stand-in for the unloading of the game scene until it exists: what the
// single-mode scene load relies on. Every loaded scene's game objects are
// destroyed, except those hidden with hide-flag value 4 (kept across loads,
// which belong to no scene's root list), and the loaded scene records are
// dropped; a scene still loading stays.
//
// Threads: main thread.

void UnloadGameScene();
