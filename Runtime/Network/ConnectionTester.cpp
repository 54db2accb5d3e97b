#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
    constexpr uint8_t kReachabilityRequest = 253;
    constexpr uint8_t kReachabilityAnswer = 254;
    constexpr unsigned kShutdownBlockMS = 200;

    // The kit's NAT types 0 to 4 as result codes.
    constexpr int kNatTypeResults[] = {ConnectionTester::kPublicAddress, 7, 8, 5, 6};
}

ConnectionTester::ConnectionTester(NetworkManager& manager, const SystemAddress& tester, int kind, WallClock clock)
    : m_Manager(manager), m_TestKind(kind), m_Peer(RakNetworkFactory::GetRakPeerInterface()), m_NatTypeClient(new NatTypeDetectionClient()),
      m_TesterAddress(tester), m_Clock(clock)
{
    m_StartTime = Now();
    m_Peer->AttachPlugin(m_NatTypeClient);
    m_Peer->AttachPlugin(&m_PunchthroughClient);
    const std::string host = tester.ToString(false);
    if (!m_Peer->Startup(1, 30, 0) || !m_Peer->Connect(host.c_str(), tester.port, nullptr, 0))
    {
        m_Manager.NetworkError(nullptr, "Failed to connect to connection tester at %s", tester.ToString().c_str());
        Finish(kError);
    }
}

ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(m_NatTypeClient);
    delete m_NatTypeClient;
    m_Peer->DetachPlugin(&m_PunchthroughClient);
    RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

void ConnectionTester::Finish(int status)
{
    m_Status = status;
    m_TestKind = kNoTest;
    m_Peer->Shutdown(kShutdownBlockMS);
}

void ConnectionTester::ReportReachable() { Finish(kPublicAddress); }

int ConnectionTester::Update()
{
    if (m_TestKind != kNoTest && Now() - m_StartTime >= kTimeoutSeconds)
    {
        m_Manager.NetworkError(nullptr, "Timeout during connection test");
        // Kept, so that the next frames still report the timeout.
        m_Status = kError;
        m_TestKind = kNoTest;
        return kError;
    }
    if (!m_Peer->IsActive() || m_TestKind == kNoTest)
        return m_Status;

    const std::string tester = m_TesterAddress.ToString();
    while (m_Peer->IsActive())
    {
        Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        int result = kNoResult;
        bool finished = true;
        const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
        switch (id)
        {
            case ID_CONNECTION_REQUEST_ACCEPTED:
                StartTest();
                finished = false;
                break;
            case ID_ALREADY_CONNECTED:
                m_Manager.NetworkInfo(nullptr, "Already connected to connection tester, attempting to trigger new test.");
                StartTest();
                finished = false;
                break;
            case ID_CONNECTION_ATTEMPT_FAILED:
                m_Manager.NetworkInfo(nullptr, "Failed to connect to connection tester at %s", tester.c_str());
                result = kError;
                break;
            case ID_NO_FREE_INCOMING_CONNECTIONS:
                m_Manager.NetworkError(nullptr, "The connection tester is not accepting new connections, test finished.");
                result = kError;
                break;
            case ID_DISCONNECTION_NOTIFICATION:
                m_Manager.NetworkInfo(nullptr, "Disconnected from connection tester.");
                result = kError;
                break;
            case ID_CONNECTION_LOST:
                m_Manager.NetworkError(nullptr, "Lost connection to connection tester.");
                result = kError;
                break;
            case ID_CONNECTION_BANNED:
                m_Manager.NetworkInfo(nullptr, "The connection tester has banned this connection.");
                result = kError;
                break;
            case NatTypeDetectionClient::kWireResult:
            {
                const int type = packet->length > 1 ? packet->data[1] : -1;
                if (type >= 0 && type < (int)(sizeof(kNatTypeResults) / sizeof(kNatTypeResults[0])))
                    result = kNatTypeResults[type];
                else
                {
                    m_Manager.NetworkError(nullptr, "Connection Tester returned invalid NAT type.");
                    result = kError;
                }
                break;
            }
            case kReachabilityAnswer:
                result = kTesterAnswered;
                break;
            default:
                m_Manager.NetworkInfo(nullptr, "Received invalid message type %d from connection tester at %s", id, packet->systemAddress.ToString().c_str());
                finished = false;
                break;
        }
        m_Peer->DeallocatePacket(packet);
        if (finished)
        {
            Finish(result);
            break;
        }
    }
    return m_Status;
}

void ConnectionTester::StartTest()
{
    if (m_TestKind == kNatTypeTest)
    {
        m_Manager.NetworkInfo(nullptr, "Starting NAT connection test.");
        m_NatTypeClient->DetectNATType(m_TesterAddress);
        return;
    }
    const int32_t port = m_Manager.GetPort();
    RakNet::BitStream request;
    request.Write(kReachabilityRequest);
    request.Write(port);
    m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE, 0, m_TesterAddress);
    m_Manager.NetworkInfo(nullptr, "Connection Tester requesting test on external IP and port %d", port);
}
