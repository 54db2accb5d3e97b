#include "EngineScriptingAPI/InternalCall.h"

namespace ZuvevEngine
{
    namespace
    {
        // Filled during static initialisation, read afterwards: no lock.
        constinit const InternalCallSite* s_FirstSite = nullptr;
    }

    namespace Detail
    {
        void RecordInternalCallSite(InternalCallSite& site)
        {
            site.next = s_FirstSite;
            s_FirstSite = &site;
        }
    }

    std::vector<const InternalCallSite*> InternalCallSites()
    {
        std::vector<const InternalCallSite*> sites;
        for (const InternalCallSite* site = s_FirstSite; site != nullptr; site = site->next)
            sites.push_back(site);
        return sites;
    }
}
