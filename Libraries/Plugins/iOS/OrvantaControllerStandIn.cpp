#include "Libraries/Plugins/iOS/OrvantaControllerStandIn.h"

namespace
{
    int s_Requests = 0;
    bool s_InterstitialExists = false;
}

extern "C" void _ShowOrvantaPromo()
{
    ++s_Requests;
    s_InterstitialExists = true;
}

int OrvantaPromoRequestCount() { return s_Requests; }
int OrvantaPromoInterstitialCount() { return s_InterstitialExists ? 1 : 0; }

void ResetOrvantaController()
{
    s_Requests = 0;
    s_InterstitialExists = false;
}
