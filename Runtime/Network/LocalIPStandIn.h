#pragma once
// Stand-in for the legacy networking layer's local address until that layer
// exists: the device's local IPv4 address as text, read from the machine's
// interface list. No socket is opened and nothing is sent: the first IPv4
// address of an interface that is up and is not the loopback, or "0.0.0.0"
// when there is none.
//
// Threads: any.

#include <string>

struct ifaddrs;

std::string GetLocalIP();

// The choice GetLocalIP makes, over a given interface list (null: empty).
std::string FirstLocalIPv4Address(const ifaddrs* interfaces);
