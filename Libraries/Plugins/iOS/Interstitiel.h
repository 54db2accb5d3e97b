#pragma once
// The publisher's cross-promotion interstitial: made at the game's start, it
// fetches the publisher's feed, chooses one advertisement with counters kept
// in the user defaults ("ad_<Id>" records, InterstitielFeed.h), displays it,
// and sends the statistics (impression, click, survey answer, the host
// game's first installation).
//
// Hosts are the bundle's "OrvantaPromoServer" (feed and statistics) and
// "OrvantaImageServer" (button images): base URLs, https, or http to a
// loopback host only. Unset or refused, nothing is fetched and the selection
// ends silently. Every query value is percent-encoded.
//
// Threads: the object lives on the main thread. The feed fetch, the selection
// and every statistics request run on threads of their own (each request at
// most 10 s); the selection works on a copy of the stored records and posts
// its choice to the main queue (Platform/Media/MainQueue.h), where it is
// stored and displayed and where every delegate callback is made. Destruction
// waits for the threads.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Libraries/Plugins/iOS/InterstitielFeed.h"
#include "Platform/Display/PlatformDisplay.h"

class Interstitiel;

// What the interstitial tells its owner, on the main thread.
class InterstitielDelegate
{
public:
    virtual ~InterstitielDelegate() {}
    virtual void interstitielDidLoad(Interstitiel* interstitiel, bool withVideo) {}
    virtual void interstitielDidFailToLoad() {}
    virtual void interstitielDidClose(Interstitiel* interstitiel, bool withVideo) {}
};

// The bundle key of the hosts, and of the affiliate token (default "7rQmPw").
extern const char* const kOrvantaPromoServerKey;   // "OrvantaPromoServer"
extern const char* const kOrvantaImageServerKey;   // "OrvantaImageServer"
extern const char* const kOrvantaAffiliateTokenKey; // "OrvantaAffiliateToken"

// A base URL the cross-promotion may fetch from: https, or http to
// 127.0.0.1, ::1 or localhost; no user, query or fragment.
bool IsAllowedPromoHost(const std::string& baseURL);
// Percent-encodes every byte but the unreserved letters, digits and "-._~".
std::string PercentEncodeQueryValue(const std::string& value);
// The survey labels for a language tag (its first two characters decide).
void PromoSurveyLabels(const std::string& language, std::string& yes, std::string& no);
// The feed request's path and query for the device.
std::string PromoFeedPath(bool pad, const std::string& appName, const std::string& orientation,
                          const std::string& language, const std::string& adId);

class Interstitiel
{
public:
    // Starts the selection and, when the user defaults hold no
    // "gameInstalled", the installation report.
    Interstitiel(const display::Rect& frame, const std::string& appName, const std::string& orientation);
    ~Interstitiel();
    Interstitiel(const Interstitiel&) = delete;
    Interstitiel& operator=(const Interstitiel&) = delete;

    void setDelegate(InterstitielDelegate* delegate) { m_Delegate = delegate; }
    InterstitielDelegate* delegate() const { return m_Delegate; }

    // Starts the selection again.
    void createAd();
    // Does nothing.
    void loadAd() {}
    // When an advertisement was chosen, starts its display; whether one was.
    bool hasAd();

    // The statistics, each on a thread of its own.
    void countImpression();
    void countClick();
    void installedGame();
    void surveyVote(bool yes);

    // Puts the overlay on top of the view (the game's root view).
    void show(display::View* parent);
    // Starts the display of the chosen advertisement.
    void displaySite();

    // The chosen advertisement (empty until one is chosen), and its state.
    const PromoRecord& adDico() const { return m_AdDico; }
    bool openAd() const { return m_OpenAd; }
    bool playvideo() const { return m_PlayVideo; }
    const std::string& theAdId() const { return m_AdId; }
    const std::string& appName() const { return m_AppName; }
    const std::string& orientation() const { return m_Orientation; }
    const display::Rect& windowFrame() const { return m_WindowFrame; }
    const std::string& yesLabel() const { return m_YesLabel; }
    const std::string& noLabel() const { return m_NoLabel; }
    // The view the overlay was shown on (null until shown).
    display::View* shownOn() const { return m_ShownOn; }

    // Waits until every thread started so far has ended (tests).
    void waitForBackgroundWork();

private:
    void startSelection();
    // Runs on a thread of its own: fetches the feed and chooses.
    static void Select(std::weak_ptr<bool> alive, Interstitiel* self, std::string feedURL, PromoRecords stored);
    void takeChoice(PromoChoice choice);
    void sendStatistic(const std::string& pathAndQuery, std::function<void()> done = nullptr);
    void startThread(std::function<void()> work);
    std::string value(const char* key) const;
    std::string shownImage() const;

    display::Rect m_WindowFrame;
    std::string m_AppName;
    std::string m_Orientation;
    std::string m_AdId;
    std::string m_YesLabel, m_NoLabel;
    std::string m_Server;   // empty: nothing is fetched
    PromoRecord m_AdDico;
    bool m_OpenAd = false;
    bool m_PlayVideo = false;
    InterstitielDelegate* m_Delegate = nullptr;
    display::View* m_ShownOn = nullptr;

    std::shared_ptr<bool> m_Alive;
    std::mutex m_ThreadsMutex;
    std::vector<std::thread> m_Threads;
};

// Fetches the URL's body as text: false on a failed request, a status other
// than 2xx, or no answer within the time limit.
bool FetchPromoText(const std::string& url, double timeoutSeconds, std::string& text);
