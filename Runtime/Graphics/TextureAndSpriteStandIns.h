#pragma once
// Gives the class-table rows of the render texture and the sprite their
// stand-in implementations (factories), until the render-texture and sprite
// code exists. Call before the classes are initialized or at any time
// after; a program with the real classes does not call it.
//
// Threads: main thread.

void RegisterTextureAndSpriteStandIns();
