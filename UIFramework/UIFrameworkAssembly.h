#pragma once
// The UI framework's image "ZuvevEngine.UI.dll": the event system, its data,
// handler interfaces, dispatch, raycasters and input modules (namespace
// ZuvevEngine.EventSystems) and the rest of the framework (ZuvevEngine.UI).
// Its classes derive from the engine assembly's, so the image is queued by
// a call after that assembly, never by a static initialiser.

namespace ZuvevEngine::UI
{
    inline constexpr const char kAssemblyName[] = "ZuvevEngine.UI.dll";
    inline constexpr const char kEventSystemsNamespace[] = "ZuvevEngine.EventSystems";
    inline constexpr const char kUINamespace[] = "ZuvevEngine.UI";

    // Registers every class of the image, each after the types its fields use.
    void RegisterUIFrameworkAssembly();
    // Queues RegisterUIFrameworkAssembly for vu2rid_init (the player, the
    // content build); once per process. Tests use RegisterTestImageOnce.
    void QueueRegistration();
}
