#pragma once
// One round-trip measurement to a host: an ICMP echo over a datagram socket,
// measured on the network manager's ping thread (PingImpl). The record is
// shared by its creator, the manager's queue and the ping thread; each holder
// calls Release once, and the last one destroys it.
//
// Threads: any; the time, the done flag and the address are read and written
// under the record's lock.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Mutex.h"

class Ping
{
public:
    // The record starts with references holders (the creator and the queue: 2).
    explicit Ping(const std::string& address, int references = 2);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    // The round trip in milliseconds; -1 while running or when no answer came.
    int GetTime();
    bool GetIsDone();
    std::string GetIP();
    // Both under one lock: a reader never sees the one without the other.
    void Begin();
    void Finish(int milliseconds);

    void Retain() { m_References.fetch_add(1, std::memory_order_acq_rel); }
    // The holder that brings the count to 0 destroys the record.
    void Release();

private:
    ~Ping() = default;

    int32_t m_TimeMs = -1;
    bool m_Done = false;
    std::string m_Address;
    std::atomic<int32_t> m_References;
    Mutex m_Lock;
};

// The ping thread's entry (a Ping*): measures one round trip and releases
// the thread's reference. Every exit leaves the record done; without an
// answer its time is -1.
void* PingImpl(void* ping);

// The 64-byte echo request PingImpl sends: type 8, code 0, identifier and
// sequence 0, 'X' in bytes 8 to 63, the checksum of the whole in bytes 2 and 3.
void BuildEchoRequest(uint8_t request[64]);
