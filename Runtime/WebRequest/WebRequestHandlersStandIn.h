#pragma once
// The web-request handlers and response helpers that downloads are built on:
// a reference-counted upload handler holding the body, a download handler
// collecting the response in memory, the request and response header maps
// and the status code.
//
// Threads: the transport calls the On... callbacks on its connection thread
// while the main thread reads; the download buffer, its flags and the
// response state are guarded by their own mutexes, so every getter may be
// called at any time. A pointer from GetBytes stays valid while the caller
// holds Lock, or for good once the content is complete.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"

class UploadHandler
{
public:
    UploadHandler() = default;
    UploadHandler(const UploadHandler&) = delete;
    UploadHandler& operator=(const UploadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The release that reaches 0 destroys the handler.
    void Release();

    virtual int Prepare() { return 0; }
    virtual void OnSentData(size_t bytesSent) = 0;
    virtual void OnAbort() {}

protected:
    virtual ~UploadHandler() {}

private:
    std::atomic<int> m_RefCount{1};
};

class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    virtual int Prepare() { return 0; }
    // Answers false when the bytes cannot be kept (out of memory): the
    // transport then fails the request.
    virtual bool OnReceiveData(const void* bytes, size_t count) = 0;
    virtual void OnReceiveContentLength(uint64_t length) = 0;
    virtual void OnCompleteContent() = 0;
    virtual void OnAbort() {}
    virtual bool HasPendingData() const { return false; }

protected:
    virtual ~DownloadHandler() {}

private:
    std::atomic<int> m_RefCount{1};
};

// Holds a copy of the body bytes.
class UploadHandlerRaw : public UploadHandler
{
public:
    UploadHandlerRaw(const void* bytes, size_t length);

    const uint8_t* GetBytes() const { return m_Bytes.data(); }
    size_t GetLength() const { return m_Bytes.size(); }
    size_t GetBytesSent() const { return m_BytesSent.load(std::memory_order_relaxed); }
    // Sent ÷ total, 1 when the total is 0.
    float GetProgress() const;

    void OnSentData(size_t bytesSent) override { m_BytesSent.store(bytesSent, std::memory_order_relaxed); }

private:
    dynamic_array<uint8_t> m_Bytes;
    std::atomic<size_t> m_BytesSent{0};
};

// Collects the response body in memory.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    // At most this much is reserved ahead from an announced content length,
    // so that a server's length claim alone cannot exhaust memory.
    enum { kMaxReserveAhead = 64 * 1024 * 1024 };

    DownloadHandlerBuffer();

    bool OnReceiveData(const void* bytes, size_t count) override;
    // Reserves room for that many bytes (up to kMaxReserveAhead); the
    // progress counts against the whole length.
    void OnReceiveContentLength(uint64_t length) override;
    void OnCompleteContent() override;

    // Guards the bytes against the connection thread's appends.
    void Lock() const { m_Mutex.Lock(); }
    void Unlock() const { m_Mutex.Unlock(); }
    const uint8_t* GetBytes() const;
    size_t GetLength() const;
    bool IsContentComplete() const;
    // 1 when complete, otherwise bytes received ÷ the announced length, or
    // 0.5 while no length is known.
    float GetProgress() const;

private:
    mutable Mutex m_Mutex;
    dynamic_array<uint8_t> m_Bytes;
    uint64_t m_Reserved = 0;
    bool m_ContentComplete = false;
};

struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};
typedef std::map<std::string, std::string, CaseInsensitiveLess> HeaderMap;

// Headers by name, case-insensitive.
class HeaderHelper
{
public:
    HeaderHelper() = default;
    explicit HeaderHelper(const std::map<std::string, std::string>& headers);

    void SetHeader(const std::string& name, const std::string& value) { m_Headers[name] = value; }
    // The value, or "" when the header is absent.
    std::string GetHeader(const std::string& name) const;
    const HeaderMap& GetHeaders() const { return m_Headers; }
    // Every header as "Name: value\r\n", in name order.
    std::string GetAllHeaders() const;
    // Replaces the map from response header lines ("Name: value", separated
    // by CR LF or LF). A line without a colon, or with an empty name, is
    // skipped; a line that starts with a blank continues the previous value;
    // a name that repeats joins its values with ", ".
    void SetAllHeaders(const std::string& text);

private:
    HeaderMap m_Headers;
};

class StatusHelper
{
public:
    long GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(long code) { m_StatusCode = code; }

private:
    long m_StatusCode = 0;
};

// The response state a transport fills: the status code and the response
// headers, written on the connection thread and read on the main thread.
class ResponseHelper
{
public:
    void SetResponse(long statusCode, const std::string& headerLines);
    long GetStatusCode() const;
    std::string GetAllHeaders() const;
    std::string GetHeader(const std::string& name) const;

private:
    mutable Mutex m_Mutex;
    StatusHelper m_Status;
    HeaderHelper m_Headers;
};
