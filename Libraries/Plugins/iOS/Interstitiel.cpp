#include "Libraries/Plugins/iOS/Interstitiel.h"

#include <chrono>
#include <condition_variable>
#include <strings.h>

#include "Libraries/Plugins/iOS/Reachability.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Display/ImageView.h"
#include "Platform/Http/HttpConnection.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Url/PlatformUrl.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kOrvantaPromoServerKey = "OrvantaPromoServer";
const char* const kOrvantaImageServerKey = "OrvantaImageServer";
const char* const kOrvantaAffiliateTokenKey = "OrvantaAffiliateToken";

namespace
{
    const char kGameInstalledKey[] = "gameInstalled";
    const double kRequestTimeoutSeconds = 10.0;

    // Collects one response for FetchPromoText.
    class TextFetch : public HttpConnectionDelegate
    {
    public:
        void OnSentData(uint64_t, uint64_t) override {}
        void OnResponse(long status, const std::string&, int64_t) override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Status = status;
        }
        bool OnReceiveData(const void* bytes, size_t count) override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // A feed is a few kilobytes: a far larger answer is no feed.
            if (m_Body.size() + count > kMaximumBytes)
                return false;
            m_Body.append(static_cast<const char*>(bytes), count);
            return true;
        }
        void OnFinished(const std::string&, int errorCode) override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ErrorCode = errorCode;
            m_Finished = true;
            m_Changed.notify_all();
        }
        bool WaitFor(double seconds)
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Finished; });
        }
        bool Succeeded(std::string& text)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (!m_Finished || m_ErrorCode != kHttpErrorNone || m_Status < 200 || m_Status > 299)
                return false;
            text = m_Body;
            return true;
        }

    private:
        static constexpr size_t kMaximumBytes = 4u << 20;
        std::mutex m_Mutex;
        std::condition_variable m_Changed;
        std::string m_Body;
        long m_Status = 0;
        int m_ErrorCode = kHttpErrorUnknown;
        bool m_Finished = false;
    };

    bool IsLoopbackHost(const std::string& host)
    {
        return host == "127.0.0.1" || host == "[::1]" || host == "::1" || strcasecmp(host.c_str(), "localhost") == 0;
    }

    std::string BundleValue(const char* key)
    {
        std::string value;
        GetBundleInfoValue(key, value);
        return value;
    }

    std::string ServerSetting(const char* key)
    {
        std::string server = BundleValue(key);
        while (!server.empty() && server.back() == '/')
            server.pop_back();
        if (!server.empty() && !IsAllowedPromoHost(server))
        {
            ErrorString(("The cross-promotion server \"" + server + "\" is neither https nor a loopback host: nothing is fetched").c_str());
            server.clear();
        }
        return server;
    }

    // The picture's bytes, or empty when the URL is refused or the download fails.
    std::string FetchPicture(const std::string& url)
    {
        std::string bytes;
        if (url.empty() || !IsAllowedPromoImageURL(url) || !FetchPromoText(url, kRequestTimeoutSeconds, bytes))
            bytes.clear();
        return bytes;
    }

    std::string CurrentLanguage()
    {
        const char* language = ZuvevSystemLanguage();
        return language != nullptr && language[0] != '\0' ? language : "en";
    }
}

bool FetchPromoText(const std::string& url, double timeoutSeconds, std::string& text)
{
    HttpRequest request;
    request.url = url;
    request.method = "GET";
    TextFetch fetch;
    std::unique_ptr<HttpConnection> connection = StartHttpConnection(request, &fetch);
    if (connection == nullptr)
        return false;
    if (!fetch.WaitFor(timeoutSeconds))
        connection->Cancel();
    connection->Wait();
    return fetch.Succeeded(text);
}

bool IsAllowedPromoImageURL(const std::string& url)
{
    HttpURLParts parts;
    if (url.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos || !SplitHttpURL(url, parts) || parts.host.empty() ||
        !parts.user.empty() || !parts.password.empty())
        return false;
    if (strcasecmp(parts.scheme.c_str(), "https") == 0)
        return true;
    return strcasecmp(parts.scheme.c_str(), "http") == 0 && IsLoopbackHost(parts.host);
}

bool IsAllowedPromoHost(const std::string& baseURL)
{
    HttpURLParts parts;
    if (baseURL.find('\0') != std::string::npos || !SplitHttpURL(baseURL, parts) || parts.host.empty())
        return false;
    if (!parts.user.empty() || !parts.password.empty() || !parts.query.empty() || !parts.fragment.empty())
        return false;
    if (baseURL.find_first_of("?#@ \t\r\n") != std::string::npos)
        return false;
    if (strcasecmp(parts.scheme.c_str(), "https") == 0)
        return true;
    return strcasecmp(parts.scheme.c_str(), "http") == 0 && IsLoopbackHost(parts.host);
}

std::string PercentEncodeQueryValue(const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const unsigned char c : value)
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
            encoded += static_cast<char>(c);
        else
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

void PromoSurveyLabels(const std::string& language, std::string& yes, std::string& no)
{
    const struct
    {
        const char* language;
        const char* yes;
        const char* no;
    } labels[] = {
        {"fr", "OUI", "NON"},
        {"pt", "SIM", "N\xC3\x83O"},
        {"es", "S\xC3\x8D", "NO"},
        {"ru", "\xD0\x94\xD0\x90", "\xD0\x9D\xD0\x95\xD0\xA2"},
        {"zh", "\xE6\x98\xAF", "\xE6\xB2\xA1\xE6\x9C\x89"},
        {"ja", "\xE3\x81\xAF\xE3\x81\x84", "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88"},
    };
    const std::string prefix = language.substr(0, 2);
    for (const auto& entry : labels)
        if (prefix == entry.language)
        {
            yes = entry.yes;
            no = entry.no;
            return;
        }
    yes = "YES";
    no = "NO";
}

std::string PromoFeedPath(bool pad, const std::string& appName, const std::string& orientation,
                          const std::string& language, const std::string& adId)
{
    return std::string(pad ? "/crosspromo/interstitiel/interstitiel_ipad.xml" : "/crosspromo/interstitiel/interstitiel.xml") +
           "?app=" + PercentEncodeQueryValue(appName) + "&orientation=" + PercentEncodeQueryValue(orientation) +
           "&lang=" + PercentEncodeQueryValue(language) + "&adid=" + PercentEncodeQueryValue(adId);
}

Interstitiel::Interstitiel(const display::Rect& frame, const std::string& appName, const std::string& orientation)
    : m_WindowFrame(frame), m_AppName(appName), m_Orientation(orientation), m_View(frame), m_Alive(std::make_shared<bool>(true))
{
    PromoSurveyLabels(CurrentLanguage(), m_YesLabel, m_NoLabel);
    m_AdId = ZuvevVendorIdentifier();
    m_Server = ServerSetting(kOrvantaPromoServerKey);
    m_ImageServer = ServerSetting(kOrvantaImageServerKey);
    // The threads' results come back through the main queue, drained by the
    // main run loop; without a server nothing is ever posted.
    if (!m_Server.empty())
        media::AttachMainQueueToRunLoop();

    startSelection();
    if (GetStandardUserDefaults().ObjectForKey(kGameInstalledKey) == nullptr)
        installedGame();
}

Interstitiel::~Interstitiel()
{
    stopObservingMovie();
    m_Alive.reset();
    waitForBackgroundWork();
}

void Interstitiel::waitForBackgroundWork()
{
    for (;;)
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_ThreadsMutex);
            threads.swap(m_Threads);
        }
        if (threads.empty())
            return;
        for (std::thread& thread : threads)
            thread.join();
    }
}

void Interstitiel::startThread(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_ThreadsMutex);
    m_Threads.emplace_back(std::move(work));
}

void Interstitiel::createAd()
{
    startSelection();
}

void Interstitiel::startSelection()
{
    m_OpenAd = false;
    if (m_Server.empty())
        return;
    // The selection reads a copy of the stored records: the user defaults
    // belong to the main thread.
    PromoRecords stored;
    UserDefaults& defaults = GetStandardUserDefaults();
    for (const std::string& key : defaults.Keys())
        if (key.compare(0, 3, "ad_") == 0)
        {
            PromoRecord record;
            if (defaults.GetDictionary(key, record))
                stored.emplace(key, std::move(record));
        }
    const std::string url = m_Server + PromoFeedPath(display::CurrentUserInterfaceIdiom() == display::kIdiomPad, m_AppName,
                                                     m_Orientation, CurrentLanguage(), m_AdId);
    std::weak_ptr<bool> alive = m_Alive;
    startThread([alive, this, url, imageServer = m_ImageServer, stored = std::move(stored)]() mutable {
        Select(alive, this, url, imageServer, std::move(stored));
    });
}

void Interstitiel::Select(std::weak_ptr<bool> alive, Interstitiel* self, std::string feedURL, std::string imageServer, PromoRecords stored)
{
    std::unique_ptr<Reachability> reachability = Reachability::reachabilityForInternetConnection();
    if (reachability->currentReachabilityStatus() == kNotReachable)
        return;
    std::string feed;
    if (!FetchPromoText(feedURL, kRequestTimeoutSeconds, feed))
        return;
    PromoChoice choice = ChoosePromo(feed, stored, [](const std::string& url) { return PlatformCanOpenURL(url); });
    // The pictures are read here, so that the main thread never waits for them.
    PromoImages images;
    if (choice.outcome == PromoChoice::kChosen)
    {
        const auto field = [&choice](const char* key) {
            const auto found = choice.record.find(key);
            return found != choice.record.end() ? found->second : std::string();
        };
        images.image = FetchPicture(field("Image"));
        if (!field("videoLink").empty())
        {
            images.logo = FetchPicture(field("Logoimage"));
            images.header = FetchPicture(field("Headerimage"));
            images.play = FetchPicture(field("Playimage"));
        }
        if (!imageServer.empty())
        {
            images.close = FetchPicture(imageServer + "/iphone/pushnotification/close@2x.png");
            images.validate = FetchPicture(imageServer + "/iphone/pushnotification/validate@2x.png");
        }
    }
    media::PostToMainQueue([alive, self, choice = std::move(choice), images = std::move(images)]() mutable {
        if (alive.lock() != nullptr)
            self->takeChoice(std::move(choice), std::move(images));
    });
}

void Interstitiel::takeChoice(PromoChoice choice, PromoImages images)
{
    if (choice.outcome != PromoChoice::kChosen)
    {
        if (m_Delegate != nullptr)
            m_Delegate->interstitielDidFailToLoad();
        return;
    }
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetDictionary(choice.key, choice.record);
    defaults.Synchronize();
    m_AdDico = std::move(choice.record);
    m_Images = std::move(images);
    m_OpenAd = true;
    displaySite();
}

bool Interstitiel::hasAd()
{
    if (m_OpenAd)
        displaySite();
    return m_OpenAd;
}

std::string Interstitiel::value(const char* key) const
{
    const auto found = m_AdDico.find(key);
    return found != m_AdDico.end() ? found->second : std::string();
}

std::string Interstitiel::shownImage() const
{
    return m_PlayVideo ? value("videoLink") : value("Image");
}

void Interstitiel::sendStatistic(const std::string& pathAndQuery, std::function<void()> done)
{
    if (m_Server.empty())
        return;
    const std::string url = m_Server + pathAndQuery;
    std::weak_ptr<bool> alive = m_Alive;
    startThread([url, alive, done = std::move(done)] {
        std::string ignored;
        FetchPromoText(url, kRequestTimeoutSeconds, ignored);
        if (done)
            media::PostToMainQueue([alive, done] {
                if (alive.lock() != nullptr)
                    done();
            });
    });
}

void Interstitiel::countImpression()
{
    sendStatistic("/stats/impression.php?adid=" + PercentEncodeQueryValue(m_AdId) + "&source=" + PercentEncodeQueryValue(m_AppName) +
                  "&name=" + PercentEncodeQueryValue(value("Appname")) + "&image=" + PercentEncodeQueryValue(shownImage()) +
                  "&type=" + (m_PlayVideo ? "1" : "0"));
}

void Interstitiel::countClick()
{
    sendStatistic("/stats/click.php?adid=" + PercentEncodeQueryValue(m_AdId) + "&name=" + PercentEncodeQueryValue(value("Appname")) +
                  "&image=" + PercentEncodeQueryValue(shownImage()) + "&source=" + PercentEncodeQueryValue(m_AppName));
}

void Interstitiel::sendSurveyAnswer(bool yes)
{
    sendStatistic("/stats/survey.php?adid=" + PercentEncodeQueryValue(m_AdId) + "&name=" + PercentEncodeQueryValue(value("Appname")) +
                  "&image=" + PercentEncodeQueryValue(shownImage()) + "&source=" + PercentEncodeQueryValue(m_AppName) +
                  "&answer=" + (yes ? "yes" : "no"));
}

void Interstitiel::installedGame()
{
    // Reported once per installation, whatever the answer: the mark is set
    // on the main thread once the request has ended.
    sendStatistic("/stats/install.php?adid=" + PercentEncodeQueryValue(m_AdId) + "&name=" + PercentEncodeQueryValue(m_AppName), [] {
        UserDefaults& defaults = GetStandardUserDefaults();
        defaults.SetString(kGameInstalledKey, "ok");
        defaults.Synchronize();
    });
}
