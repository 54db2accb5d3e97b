#pragma once
// The class-table rows the player gives stand-in implementations until each
// class's own code exists: one list, called by the player's start-up
// (InitializeEngineNoGraphics) and by the content build, before the classes
// are initialized, so that both make and read the same objects. Later work
// adds its rows here; the code that builds a class's real implementation
// removes that class's row with its stand-in.
//
// Threads: main thread, at start-up.

void RegisterPlayerStandIns();

// Class-table rows whose library the player does not link on purpose, so
// they stay registered from their rows alone (without factory): the
// procedural-texture package asset, material and texture (184 to 186,
// library Substance, which tests and the data writer link). The start-up check and the load seeds leave them out.
bool IsClassLeftOutOfThePlayer(int classID);
