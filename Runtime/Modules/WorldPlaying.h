#pragma once
// Whether the world is playing: true from program load; the player never clears it.

bool IsWorldPlaying();

// Test-only: the edit-mode case (nothing is playing) for tests of behaviour
// that differs there. Restore true when done.
void SetWorldPlayingForTests(bool playing);
