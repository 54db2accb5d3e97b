#pragma once
// Gives the class-table row of the sprite its stand-in implementation
// (factory), until the sprite code exists. Call before the classes are initialized or at any time
// after; a program with the real classes does not call it.
//
// Threads: main thread.

void RegisterTextureAndSpriteStandIns();
