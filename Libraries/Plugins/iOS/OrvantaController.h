#pragma once
// The publisher's application delegate: the shell's ZuvevAppController with
// the cross-promotion. Its load hook (a static initialiser) registers it and
// names it in AppControllerClassName, so the shell makes an OrvantaController;
// a subclass (the player's) names itself instead, before main reads the name.
// The first showOrvantaPromo makes the interstitial; it is kept for the
// process, so later requests do nothing. A loaded advertisement is put over
// the game's root view, where the view painter (installed by the controller)
// draws it over each presented frame and takes the touches on its buttons;
// nothing pauses the engine.
//
// Threads: main thread.

#include <memory>
#include <string>

#include "Classes/ZuvevAppController.h"
#include "Libraries/Plugins/iOS/Interstitiel.h"
#include "Libraries/Plugins/iOS/OrvantaPromo.h"

class OrvantaController : public ZuvevAppController, public InterstitielDelegate, public OrvantaPromoHost
{
public:
    OrvantaController();
    ~OrvantaController() override;

    void showOrvantaPromo() override;
    Interstitiel* crossPromo() const { return m_CrossPromo.get(); }
    // The host game's name for the publisher: the bundle's "CFBundleIdentifier".
    const std::string& promoAppName() const { return m_AppName; }

    void interstitielDidLoad(Interstitiel* interstitiel, bool withVideo) override;
    void interstitielDidFailToLoad() override {}
    void interstitielDidClose(Interstitiel* interstitiel, bool withVideo) override {}

private:
    std::string m_AppName;
    std::unique_ptr<Interstitiel> m_CrossPromo;
};
