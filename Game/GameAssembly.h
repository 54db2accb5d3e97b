#pragma once
// The game's script image "Assembly-Game.dll": GameLogic, InputHandler,
// SoundManager and the rest of the game's components. Its classes derive
// from the engine assembly's and call the UI framework and the platform
// kits, so it is queued by a call after those images, never by a static
// initialiser.

namespace Game
{
    inline constexpr const char kAssemblyName[] = "Assembly-Game.dll";

    // Registers every class of the image, each after the types its fields use.
    void RegisterGameAssembly();
    // Queues the kits' image, then RegisterGameAssembly, for vu2rid_init
    // (after the UI framework's); once per process. Tests use
    // RegisterTestImageOnce with both registration functions.
    void QueueRegistration();
}
