#pragma once
// The platform kits' script image "ServiceKits.dll": the classes the game
// calls for each kit (CryptoPlayerPrefs, ...) and the journal they share.
// Its classes derive from the core library only; the game's image comes
// after it. Queued by a call, never by a static initialiser.

namespace ServiceKits
{
    inline constexpr const char kAssemblyName[] = "ServiceKits.dll";

    void RegisterServiceKitsAssembly();
    // Queues RegisterServiceKitsAssembly for vu2rid_init; once per process.
    void QueueRegistration();
}
