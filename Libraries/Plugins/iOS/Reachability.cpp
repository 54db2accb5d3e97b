#include "Libraries/Plugins/iOS/Reachability.h"

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/PlatformDevice.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

std::unique_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName)
{
    if (hostName.empty() || hostName.find('\0') != std::string::npos)
        return nullptr;
    return std::unique_ptr<Reachability>(new Reachability(hostName, false));
}

std::unique_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return std::unique_ptr<Reachability>(new Reachability("0.0.0.0", false));
}

std::unique_ptr<Reachability> Reachability::reachabilityForLocalWiFi()
{
    return std::unique_ptr<Reachability>(new Reachability("169.254.0.0", true));
}

Reachability::~Reachability()
{
    stopNotifier();
}

bool Reachability::startNotifier()
{
    if (m_NotifierSource != 0)
        return true;
    m_FlagsKnown = GetReachabilityFlags(m_LastFlags);
    m_NotifierSource = app::RunLoop::Main().AddInputSource([this] {
        uint32_t flags = 0;
        const bool known = GetReachabilityFlags(flags);
        if (known == m_FlagsKnown && (!known || flags == m_LastFlags))
            return false;
        m_FlagsKnown = known;
        m_LastFlags = flags;
        app::NotificationCenter::Default().Post(kReachabilityChangedNotification, this);
        return true;
    });
    return m_NotifierSource != 0;
}

void Reachability::stopNotifier()
{
    if (m_NotifierSource == 0)
        return;
    app::RunLoop::Main().RemoveInputSource(m_NotifierSource);
    m_NotifierSource = 0;
}

NetworkStatus Reachability::currentReachabilityStatus() const
{
    uint32_t flags = 0;
    if (!GetReachabilityFlags(flags))
        return kNotReachable;
    return m_AlwaysReturnLocalWiFiStatus ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags);
}

bool Reachability::connectionRequired() const
{
    uint32_t flags = 0;
    return GetReachabilityFlags(flags) && (flags & kReachabilityConnectionRequired) != 0;
}

std::string Reachability::flagStatusLine(uint32_t flags, const char* name)
{
    const struct
    {
        uint32_t flag;
        char letter;
    } letters[] = {
        {kReachabilityIsWWAN, 'W'}, {kReachabilityReachable, 'R'}, {0, ' '},
        {kReachabilityTransientConnection, 't'}, {kReachabilityConnectionRequired, 'c'},
        {kReachabilityConnectionOnTraffic, 'C'}, {kReachabilityInterventionRequired, 'i'},
        {kReachabilityConnectionOnDemand, 'D'}, {kReachabilityIsLocalAddress, 'l'}, {kReachabilityIsDirect, 'd'},
    };
    std::string line = "Reachability Flag Status: ";
    for (const auto& entry : letters)
        line += entry.flag == 0 ? ' ' : ((flags & entry.flag) != 0 ? entry.letter : '-');
    line += ' ';
    line += name;
    return line;
}

NetworkStatus Reachability::networkStatusForFlags(uint32_t flags)
{
    printf_console("%s\n", flagStatusLine(flags, "networkStatusForFlags").c_str());
    if ((flags & kReachabilityReachable) == 0)
        return kNotReachable;
    if ((flags & kReachabilityIsWWAN) != 0)
        return kReachableViaWWAN;
    if ((flags & kReachabilityConnectionRequired) == 0)
        return kReachableViaWiFi;
    const bool automatic = (flags & (kReachabilityConnectionOnTraffic | kReachabilityConnectionOnDemand)) != 0;
    if (automatic && (flags & kReachabilityInterventionRequired) == 0)
        return kReachableViaWiFi;
    return kNotReachable;
}

NetworkStatus Reachability::localWiFiStatusForFlags(uint32_t flags)
{
    printf_console("%s\n", flagStatusLine(flags, "localWiFiStatusForFlags").c_str());
    const uint32_t both = kReachabilityReachable | kReachabilityIsDirect;
    return (flags & both) == both ? kReachableViaWiFi : kNotReachable;
}
