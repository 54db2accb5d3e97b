#pragma once
// The audio module's interface object (IAudio): made and registered by the
// module's initializer, freed and unregistered by its clean-up, both run by
// the module manager (RegisterModule_Audio). Main thread.

// Makes the module's interface and registers it (SetIAudio); nothing when it exists.
void InitializeAudioModule();
// Frees the registered interface and registers null.
void CleanupAudioModule();

void RegisterModule_Audio();
