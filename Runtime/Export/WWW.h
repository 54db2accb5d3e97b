#pragma once
// A download started by script code or by the engine: a URL, optional post
// data and request headers in; the response bytes, headers and an error text
// out. The platform class (iPhoneWWW) performs the transfer; this base adds
// what every platform shares: the engine-version request header, the
// reference count, the error text, the time-left estimate, the bundle stream
// of a download whose data is an archive container, and a completion call
// for code that waits for the download.
//
// Threads: created, read and released on any thread; the platform delivers
// data (FeedZuvevWebStream) on its connection thread. CallWhenDone on the
// main thread.

#include <atomic>
#include <map>
#include <string>

#include "Runtime/Threads/Mutex.h"

#include "Runtime/Threads/ThreadPriority.h"
#include "Runtime/Utilities/Hash128.h"

class AudioClip;
class Object;
class ZuvevWebStream;

// The engine version that every http and https request names.
#define ZUVEV_VERSION_HEADER "X-Zuvev-Version"
#define ZUVEV_VERSION_TEXT "5.3.2p4"

class WWW
{
public:
    typedef std::map<std::string, std::string> HeaderMap;
    enum Type { kWWWTypePlatform = 1, kWWWTypeCached = 2 };

    // A new platform download with one reference, started at once. Requests
    // to URLs beginning with "http" (so https too) get the engine-version
    // header, replacing a caller's value. postLength -1: no post data. The
    // first flag is not used.
    static WWW* Create(const char* url, const char* postData, int postLength, const HeaderMap& headers,
                       bool firstFlag = false, bool cached = false, const Hash128& cacheVersion = Hash128(),
                       uint32_t crc = 0);
    // The header map Create sends for that URL and caller's map.
    static HeaderMap PrepareHeaders(const char* url, const HeaderMap& headers);

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The release that reaches 0 destroys the download.
    void Release();

    // The bytes received so far. While the transfer may still append, read
    // them (and their size) between LockPartialData and UnlockPartialData;
    // once HasDownloadedOrMayBlock answers true they no longer change.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() const = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() const = 0;
    virtual double GetETA() const = 0;
    // Around reads of the partial data while the transfer may still append.
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    // With a bundle stream: once the stream is finished (or the transfer
    // ended without its whole content, which the stream then never gets);
    // else IsDownloadingDone.
    virtual bool IsDone() const;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // The error text; empty when there is none.
    virtual std::string GetError() const { return GetCachedErrorString(); }
    virtual void SetError(const std::string& error);
    virtual std::string GetUrl() const = 0;
    virtual std::string GetResponseHeaders() const;
    virtual bool HasDownloadedOrMayBlock() = 0;
    virtual void BlockUntilDone() = 0;
    virtual int GetSecurityPolicy() const { return 1; }
    virtual int GetType() const = 0;
    // The bundle stream fed from this download; null until the data shows
    // an archive signature, or when it never does.
    virtual ZuvevWebStream* GetZuvevWebStream() const { return m_WebStream.load(std::memory_order_acquire); }
    // The stream's answer once there is one, else the cached flag.
    virtual bool IsCached() const;
    virtual ThreadPriority GetThreadPriority() const;
    // Also the priority of the stream's background conversion.
    virtual void SetThreadPriority(ThreadPriority priority);
    // The clip streaming from this download: stored, not owned.
    virtual AudioClip* GetAudioClip() const { return m_AudioClip; }
    virtual void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }
    virtual bool IsDownloadingDone() const = 0;

    // The error; when there is none and the bundle stream failed, it becomes
    // the stream's error followed by " URL: " and the URL (once).
    std::string GetCachedErrorString() const;
    // The expected size when the server gives none: the bundle stream's
    // archive size, 0 until it can tell.
    size_t GetEstimatedDownloadSize() const;

    // Called by the platform on its data thread for every chunk with false,
    // and once with true when the content is complete. Tests the data for an
    // archive signature once 13 bytes (the longest signature with its zero)
    // or the whole content have arrived; for an archive container creates
    // the bundle stream and feeds it every byte not fed yet.
    void FeedZuvevWebStream(bool allData);

    typedef void DoneCallback(Object* object, void* userData);
    typedef void CleanupCallback(void* userData);
    // Calls callback(object, userData) once, in the first frame pass of the
    // delayed calls in which the download is done, then the cleanup (also when
    // the call is cancelled or the object goes first). The call holds a
    // reference to the download until then.
    void CallWhenDone(DoneCallback* callback, Object* object, void* userData, CleanupCallback* cleanup);
    // The delayed-call function of CallWhenDone, for cancelling those calls.
    static void DelayedCallCallback(Object* object, void* record);
    // Drops the wait that CallWhenDone queued for object with this user data,
    // running its cleanup; nothing when there is none.
    static void CancelCallWhenDone(Object* object, void* userData);

protected:
    WWW(bool cached, const Hash128& cacheVersion, uint32_t crc);
    virtual ~WWW();

private:
    std::atomic<ZuvevWebStream*> m_WebStream{nullptr};  // holds one reference
    bool m_StreamTested = false;  // data thread only
    size_t m_BytesFed = 0;        // data thread only
    AudioClip* m_AudioClip = nullptr;
    mutable Mutex m_Mutex;  // the error, the priority and the stream's creation
    mutable std::string m_Error;
    bool m_Cached;
    Hash128 m_CacheVersion;
    uint32_t m_CRC;
    ThreadPriority m_ThreadPriority = kNormalPriority;
    std::string m_ResponseHeaders;
    std::atomic<int> m_RefCount{1};
};

// Seconds left: the bytes still to come (never negative) over the rate so
// far, with the time since startTime counted as at least 0.1 s. With no
// bytes done the answer is infinite.
double CalculateEta(double bytesDone, double bytesTotal, double startTime);
