#pragma once
// Whether the world is playing: true from program load; the player never clears it.

bool IsWorldPlaying();
