#pragma once
// The tag manager of the game-object binding tests, set up from a file of its
// own because the object model's headers and the scripting backend's do not
// mix in one file yet.

// A tag manager in its context slot with the built-in tags and the user tag.
void MakeTagManagerForTests(const char* userTag);
// Back to the built-in tags only.
void ResetTagManagerForTests();
void DestroyTagManagerForTests();
