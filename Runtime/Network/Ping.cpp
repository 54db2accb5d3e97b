#include "Runtime/Network/Ping.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Platform/Net/NetTypes.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkUtility.h"

namespace
{
    constexpr int kEchoSize = 64;
    constexpr int kNoAnswer = -1;

    // The measured time, or -1; the socket is closed before it returns.
    int MeasureRoundTrip(const std::string& address)
    {
        const int socketFD = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (socketFD < 0)
        {
            printf_console("Ping: Error creating socket\n");
            return kNoAnswer;
        }
        timeval timeout{};
        timeout.tv_sec = 1;
        if (setsockopt(socketFD, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        {
            printf_console("Ping: Error setting socket options\n");
            close(socketFD);
            return kNoAnswer;
        }
        sockaddr_in target{};
        target.sin_family = AF_INET;
        if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1 ||
            connect(socketFD, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0)
        {
            printf_console("Ping: Error during connect\n");
            close(socketFD);
            return kNoAnswer;
        }
        uint8_t request[kEchoSize];
        BuildEchoRequest(request);
        const RakNet::Time start = RakNet::GetTime();
        if (send(socketFD, request, sizeof(request), 0) != kEchoSize)
        {
            printf_console("Ping: Error sending ICMP packet\n");
            close(socketFD);
            return kNoAnswer;
        }
        uint8_t reply[kEchoSize];
        const ssize_t received = recv(socketFD, reply, sizeof(reply), 0);
        int result = kNoAnswer;
        if (received < 0)
            printf_console("Ping: Error receiving ICMP packet response. Possibly a timeout.\n");
        else if (received == 0)
            printf_console("Ping: Nothing to receive\n");
        else
            result = (int)(RakNet::GetTime() - start);
        if (close(socketFD) != 0)
            printf_console("Ping: Error closing socket\n");
        return result;
    }
}

Ping::Ping(const std::string& address, int references) : m_Address(address), m_References(references) {}

int Ping::GetTime()
{
    Mutex::AutoLock lock(m_Lock);
    return m_TimeMs;
}

bool Ping::GetIsDone()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Done;
}

std::string Ping::GetIP()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Address;
}

void Ping::Begin()
{
    Mutex::AutoLock lock(m_Lock);
    m_TimeMs = -1;
    m_Done = false;
}

void Ping::Finish(int milliseconds)
{
    Mutex::AutoLock lock(m_Lock);
    m_TimeMs = milliseconds;
    m_Done = true;
}

void Ping::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void BuildEchoRequest(uint8_t request[64])
{
    std::memset(request, 0, kEchoSize);
    request[0] = 8;
    std::memset(request + 8, 'X', kEchoSize - 8);
    uint16_t words[kEchoSize / 2];
    std::memcpy(words, request, kEchoSize);
    const uint16_t checksum = makeChecksum(words, kEchoSize);
    std::memcpy(request + 2, &checksum, sizeof(checksum));
}

void* PingImpl(void* argument)
{
    Ping& ping = *static_cast<Ping*>(argument);
    ping.Begin();
    const std::string address = ping.GetIP();
    int result = kNoAnswer;
    if (address.empty())
        ErrorString("No IP present in PingTime structure.");
    else
        result = MeasureRoundTrip(address);
    // Every exit ends the measurement, so a creator waiting on the flag is never left waiting.
    ping.Finish(result);
    ping.Release();
    return nullptr;
}
