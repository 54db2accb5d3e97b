#pragma once
// The script image "CameraRigsAndInput.dll": general-purpose camera rigs and
// the cross-platform virtual input they read. The game never calls them; they
// act only where a scene attaches them. Its classes derive from the engine
// assembly's and the UI framework's, so it is queued by a call after the
// game's image, never by a static initialiser.

namespace CameraRigsAndInput
{
    inline constexpr const char kAssemblyName[] = "CameraRigsAndInput.dll";

    // Registers every class of the image, each after the types its fields use.
    void RegisterCameraRigsAndInputAssembly();
    // Queues RegisterCameraRigsAndInputAssembly for vu2rid_init, after the
    // images it builds on; once per process. Tests use RegisterTestImageOnce.
    void QueueRegistration();
}
