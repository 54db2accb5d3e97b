#pragma once
// Stand-in for the publisher's cross-promotion controller (the application
// delegate's promotion) until its own code exists. _ShowOrvantaPromo asks the
// controller to show its cross-promotion interstitial; the controller creates
// the interstitial once and does nothing when one already exists. Headless,
// the interstitial is a record: at most one, with every request counted.
// The controller's own code replaces this file.
//
// Threads: main thread.

// The native entry point the game's script code binds to (no arguments, no result).
extern "C" void _ShowOrvantaPromo();

// The requests received and the interstitials created (0 or 1).
int OrvantaPromoRequestCount();
int OrvantaPromoInterstitialCount();
// Back to no request and no interstitial.
void ResetOrvantaController();
