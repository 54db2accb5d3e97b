#pragma once
// For tests and benchmarks (header only): a small HTTP/1.1 server on
// 127.0.0.1 at a port the system picks. Each connection gets a thread; every
// answer closes its connection. Responses are chosen by path, fixed or made
// per request by a handler (a Basic challenge met only by the right pair, for
// one); a body can be paced out in pieces. Every request is recorded. Nothing
// but the loopback address is ever listened on.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer
{
public:
    struct Response
    {
        int status = 200;
        std::string headers;        // extra lines, each "Name: value\r\n"
        std::string body;
        bool sendLength = true;     // without it the body ends when the connection closes
        bool stall = false;         // send the status and headers, then nothing until the client leaves
        size_t paceBytes = 0;       // above 0: the body goes in pieces of this size...
        int paceMilliseconds = 0;   // ...with this pause before each piece after the first
    };

    struct Request
    {
        std::string method;
        std::string path;
        std::string headers;        // the lines after the request line, as received
        std::string body;

        // The value of the first header of that name (case-insensitive), or "".
        std::string Header(const std::string& name) const
        {
            size_t start = 0;
            while (start < headers.size())
            {
                size_t end = headers.find("\r\n", start);
                if (end == std::string::npos)
                    end = headers.size();
                std::string line = headers.substr(start, end - start);
                size_t colon = line.find(':');
                if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0)
                {
                    size_t value = line.find_first_not_of(' ', colon + 1);
                    return value == std::string::npos ? std::string() : line.substr(value);
                }
                start = end + 2;
            }
            return std::string();
        }
        bool HasHeader(const std::string& name) const { return headers.find(name + ":") != std::string::npos; }
    };

    LoopbackHttpServer()
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_Listener, 64);
        socklen_t size = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_Port = ntohs(address.sin_port);
        m_AcceptThread = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer()
    {
        m_Stopping.store(true);
        m_AcceptThread.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            threads.swap(m_ConnectionThreads);
        }
        for (std::thread& thread : threads)
            thread.join();
        close(m_Listener);
    }

    typedef std::function<Response(const Request&)> Handler;

    // A handler that answers 401 with a Basic challenge unless the request
    // carries the Basic authorization of this user and password.
    static Handler BasicChallenge(const std::string& user, const std::string& password, const Response& granted)
    {
        std::string expected = "Basic " + Base64(user + ":" + password);
        return [expected, granted](const Request& request) {
            if (request.Header("Authorization") == expected)
                return granted;
            Response challenge;
            challenge.status = 401;
            challenge.headers = "WWW-Authenticate: Basic realm=\"loopback\"\r\n";
            challenge.body = "denied";
            return challenge;
        };
    }

    static std::string Base64(const std::string& text)
    {
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        size_t i = 0;
        for (; i + 2 < text.size(); i += 3)
        {
            unsigned v = unsigned(uint8_t(text[i])) << 16 | unsigned(uint8_t(text[i + 1])) << 8 | uint8_t(text[i + 2]);
            out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
        }
        if (i + 1 == text.size())
        {
            unsigned v = unsigned(uint8_t(text[i])) << 16;
            out += {digits[v >> 18], digits[(v >> 12) & 63], '=', '='};
        }
        else if (i + 2 == text.size())
        {
            unsigned v = unsigned(uint8_t(text[i])) << 16 | unsigned(uint8_t(text[i + 1])) << 8;
            out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], '='};
        }
        return out;
    }

    int Port() const { return m_Port; }

    // "http://127.0.0.1:<port><path>"
    std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

    void SetResponse(const std::string& path, const Response& response)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Responses[path] = response;
    }

    // The answer to each request of that path (called on a connection thread).
    void SetHandler(const std::string& path, Handler handler)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Handlers[path] = std::move(handler);
    }

    std::vector<Request> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

private:
    void AcceptLoop()
    {
        while (!m_Stopping.load())
        {
            pollfd descriptor = {m_Listener, POLLIN, 0};
            if (poll(&descriptor, 1, 10) <= 0)
                continue;
            int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ConnectionThreads.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(int connection)
    {
        Request request;
        if (ReadRequest(connection, request))
        {
            Response response;
            Handler handler;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request);
                auto found = m_Responses.find(request.path);
                auto handled = m_Handlers.find(request.path);
                if (handled != m_Handlers.end())
                    handler = handled->second;
                else if (found != m_Responses.end())
                    response = found->second;
                else
                    response.status = 404;
            }
            if (handler)
                response = handler(request);
            std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\nConnection: close\r\n" +
                               response.headers;
            if (response.sendLength)
                head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            head += "\r\n";
            if (SendAll(connection, head.data(), head.size()))
            {
                if (response.stall)
                    WaitUntilClientLeaves(connection);
                else if (request.method != "HEAD")
                    SendBody(connection, response);
            }
        }
        close(connection);
    }

    bool ReadRequest(int connection, Request& request)
    {
        std::string data;
        char buffer[65536];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
        {
            ssize_t count = ReadSome(connection, buffer, sizeof(buffer));
            if (count <= 0)
                return false;
            data.append(buffer, size_t(count));
        }
        size_t lineEnd = data.find("\r\n");
        std::string line = data.substr(0, lineEnd);
        size_t space = line.find(' ');
        size_t space2 = line.find(' ', space + 1);
        request.method = line.substr(0, space);
        request.path = line.substr(space + 1, space2 - space - 1);
        request.headers = data.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
        size_t length = size_t(atoll(request.Header("Content-Length").c_str()));
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length)
        {
            ssize_t count = ReadSome(connection, buffer, sizeof(buffer));
            if (count <= 0)
                return false;
            request.body.append(buffer, size_t(count));
        }
        return true;
    }

    ssize_t ReadSome(int connection, char* buffer, size_t size)
    {
        while (!m_Stopping.load())
        {
            pollfd descriptor = {connection, POLLIN, 0};
            int ready = poll(&descriptor, 1, 10);
            if (ready > 0)
                return recv(connection, buffer, size, 0);
            if (ready < 0)
                return -1;
        }
        return -1;
    }

    bool SendAll(int connection, const char* data, size_t size)
    {
        while (size > 0)
        {
            ssize_t sent = send(connection, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }

    void SendBody(int connection, const Response& response)
    {
        if (response.paceBytes == 0)
        {
            SendAll(connection, response.body.data(), response.body.size());
            return;
        }
        for (size_t offset = 0; offset < response.body.size() && !m_Stopping.load(); offset += response.paceBytes)
        {
            if (offset > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(response.paceMilliseconds));
            if (!SendAll(connection, response.body.data() + offset, std::min(response.paceBytes, response.body.size() - offset)))
                return;
        }
    }

    void WaitUntilClientLeaves(int connection)
    {
        char byte;
        while (ReadSome(connection, &byte, 1) > 0)
        {
        }
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    mutable std::mutex m_Mutex;
    std::map<std::string, Response> m_Responses;
    std::map<std::string, Handler> m_Handlers;
    std::vector<Request> m_Requests;
    std::vector<std::thread> m_ConnectionThreads;
    std::thread m_AcceptThread;
};
