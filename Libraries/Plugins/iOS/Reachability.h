#pragma once
// Network reachability for the cross-promotion: a target (the Internet, the
// link-local Wi-Fi network, or a host) whose status comes from the platform's
// reachability flags (Platform/Device), with a notifier that posts
// kReachabilityChangedNotification on the default notification centre when
// the flags change. Every status computation writes one
// "Reachability Flag Status: ..." line to the console first.
//
// Threads: the status calls from any thread; the notifier on the main thread.

#include <cstdint>
#include <memory>
#include <string>

// "kNetworkReachabilityChangedNotification"; the notification's object is the Reachability.
extern const char* const kReachabilityChangedNotification;

enum NetworkStatus
{
    kNotReachable = 0,
    kReachableViaWiFi = 1,  // or any path but the cellular network
    kReachableViaWWAN = 2,
};

// The flag bits the statuses read.
enum ReachabilityFlag : uint32_t
{
    kReachabilityTransientConnection = 1,
    kReachabilityReachable = 2,
    kReachabilityConnectionRequired = 4,
    kReachabilityConnectionOnTraffic = 8,
    kReachabilityInterventionRequired = 0x10,
    kReachabilityConnectionOnDemand = 0x20,
    kReachabilityIsLocalAddress = 0x10000,
    kReachabilityIsDirect = 0x20000,
    kReachabilityIsWWAN = 0x40000,
};

class Reachability
{
public:
    // Null when the target cannot be made (an empty host name).
    static std::unique_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
    // The zeroed IPv4 address: the Internet at large.
    static std::unique_ptr<Reachability> reachabilityForInternetConnection();
    // 169.254.0.0, answering the local Wi-Fi status.
    static std::unique_ptr<Reachability> reachabilityForLocalWiFi();
    ~Reachability();

    // Polls the flags on each pass of the main run loop and posts the
    // notification when they changed; true when scheduled (also when it
    // already was).
    bool startNotifier();
    void stopNotifier();

    NetworkStatus currentReachabilityStatus() const;
    // The connection-required flag; false when the flags cannot be read.
    bool connectionRequired() const;

    const std::string& target() const { return m_Target; }

    // The statuses of a flag set (each writes its status line first).
    static NetworkStatus networkStatusForFlags(uint32_t flags);
    static NetworkStatus localWiFiStatusForFlags(uint32_t flags);
    // "Reachability Flag Status: WR tcCiDld name", each letter '-' when its flag is clear.
    static std::string flagStatusLine(uint32_t flags, const char* name);

private:
    Reachability(std::string target, bool localWiFi) : m_Target(std::move(target)), m_AlwaysReturnLocalWiFiStatus(localWiFi) {}

    std::string m_Target;
    bool m_AlwaysReturnLocalWiFiStatus = false;
    uint64_t m_NotifierSource = 0;
    bool m_FlagsKnown = false;
    uint32_t m_LastFlags = 0;
};
