#pragma once
// The entry the game's scripts call for the publisher's cross-promotion, and
// what the application delegate answers it with (OrvantaController.h).
//
// Threads: main thread.

// What the application delegate does for _ShowOrvantaPromo.
class OrvantaPromoHost
{
public:
    virtual ~OrvantaPromoHost() {}
    virtual void showOrvantaPromo() = 0;
};

// No arguments, no result: writes the kit journal entry ("Orvanta",
// "ShowOrvantaPromo") and asks the application's delegate to show the
// interstitial; nothing more when there is no application or its delegate
// is no OrvantaPromoHost.
extern "C" void _ShowOrvantaPromo();
