#pragma once
// The shell's ad banner views and interstitial ads as the engine holds them:
// opaque handles that the engine gives back when its script objects go. Both
// forward to the installed shell (ShellFunctions.h), which releases the
// wrapper; a null handle names none and is ignored; nothing without a shell.
//
// Threads: any. The script objects that own these handles give them back
// from their finalizers, on the runtime's finalizer thread, so the shell
// queues the release to its main thread.

void ZuvevAD_DestroyBanner(void* view);
void ZuvevAD_DestroyInterstitial(void* ad);
