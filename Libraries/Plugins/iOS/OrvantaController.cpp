#include "Libraries/Plugins/iOS/OrvantaController.h"

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Display/ViewPainter.h"

ZUVEV_APP_CONTROLLER_SUBCLASS(OrvantaController);

namespace
{
    // The load hook: the shell makes an OrvantaController unless a subclass
    // names itself later.
    const bool s_Named = (AppControllerClassName = "OrvantaController", true);
}

OrvantaController::OrvantaController()
{
    GetBundleInfoValue("CFBundleIdentifier", m_AppName);
    // The interstitial's views lie over the game's rendering view: the
    // painter draws them over each presented frame.
    display::InstallViewPainter();
}

OrvantaController::~OrvantaController() = default;

void OrvantaController::showOrvantaPromo()
{
    if (m_CrossPromo != nullptr)
        return;
    const display::Screen* screen = display::MainScreen();
    const display::Rect bounds = screen != nullptr ? screen->Bounds() : display::Rect();
    m_CrossPromo = std::make_unique<Interstitiel>(bounds, m_AppName, "portrait");
    m_CrossPromo->setDelegate(this);
}

void OrvantaController::interstitielDidLoad(Interstitiel* interstitiel, bool withVideo)
{
    if (interstitiel == nullptr)
        return;
    ZuvevRenderingViewHooks* view = zuvevView();
    interstitiel->show(view != nullptr ? view->platformView() : nullptr);
}
