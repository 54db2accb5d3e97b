#include "Libraries/Plugins/iOS/OrvantaPromo.h"

#include "Platform/Application/Application.h"
#include "Platform/KitJournal/KitJournal.h"

extern "C" void _ShowOrvantaPromo()
{
    WriteKitJournal("Orvanta", "ShowOrvantaPromo", "");
    app::Application* application = app::Application::Shared();
    if (application == nullptr)
        return;
    if (OrvantaPromoHost* host = dynamic_cast<OrvantaPromoHost*>(application->Delegate()))
        host->showOrvantaPromo();
}
