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
// The view (InterstitielView.cpp): a full-screen overlay over a black
// backdrop, the still image or the looping video (portrait, with a video, once
// the player reports a load state within 4 s), optionally a yes/no survey;
// a tap on the advertisement presents the store's product sheet (or opens
// the link when the sheet cannot load), a close button fades it out in
// 0.5 s. Places come from InterstitielLayout.h.
//
// Threads: the object lives on the main thread. The feed fetch, the selection
// with the advertisement's image downloads, and every statistics request run
// on threads of their own (each request at most 10 s); the selection works on
// a copy of the stored records and posts its choice to the main queue
// (Platform/Media/MainQueue.h), where it is stored and displayed and where
// every delegate callback is made. Destruction waits for the threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Libraries/Plugins/iOS/InterstitielFeed.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/Button.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/Media/MoviePlayers.h"
#include "Platform/Purchases/ProductSheet.h"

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

// The pictures of one advertisement as downloaded (encoded; empty when a
// download failed or was refused): the record's "Image", "Logoimage",
// "Headerimage" and "Playimage", and the close and validate buttons.
struct PromoImages
{
    std::string image, logo, header, play, close, validate;
};

// The store sheet's parameters for a system version: 8.3 and later four,
// from 8.0 three, earlier only the item identifier.
purchases::ProductParameters PromoStoreParameters(double systemVersion, const std::string& itunesId, const std::string& appName,
                                                  const std::string& affiliateToken);

class Interstitiel : public purchases::ProductSheetDelegate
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

    // Starts the video when it is shown, then puts the overlay on top of the
    // view (the game's root view).
    void show(display::View* parent);
    // Builds the overlay of the chosen advertisement.
    void displaySite();
    // The buttons' targets: close (fades out, then leaves the superview), a
    // tap on the advertisement, a survey answer (tag 0 yes, 1 no: sent on its
    // own thread, then closes at once).
    void goBack();
    void openAdTapped();
    void surveyVote(int tag);
    void removeAd();
    // The store sheet was closed by the user.
    void productViewControllerDidFinish(purchases::ProductSheet& sheet) override;

    // The view's state (tests).
    display::View& view() { return m_View; }
    display::View* generalView() const { return m_GeneralView.get(); }
    display::View* backdrop() const { return m_Backdrop.get(); }
    display::Button* adButton() const { return m_AdButton; }
    display::Button* coverButton() const { return m_CoverButton; }
    display::Button* closeButton() const { return m_CloseButton; }
    display::ImageView* validateIcon() const { return m_ValidateIcon; }
    display::ImageView* playImage() const { return m_PlayImage; }
    display::Button* answerButton(int tag) const { return m_AnswerButtons[tag == 0 ? 0 : 1]; }
    display::ActivityIndicatorView* loadingAlert() const { return m_LoadingAlert.get(); }
    media::MoviePlayerController* moviePlayer() const { return m_MoviePlayer.get(); }
    const display::Rect& videoFrame() const { return m_VideoFrame; }
    bool isSurvey() const { return m_IsSurvey; }
    bool storeLoad() const { return m_StoreLoad; }
    bool openad() const { return m_TappedBeforeSheet; }
    purchases::ProductSheet* productSheet() const { return m_Sheet.get(); }
    // The random bit that puts yes in the upper row; tests fix it.
    void setAnswerOrderSource(std::function<uint32_t()> random) { m_Random = std::move(random); }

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
    // Runs on a thread of its own: fetches the feed, chooses, and downloads
    // the choice's pictures.
    static void Select(std::weak_ptr<bool> alive, Interstitiel* self, std::string feedURL, std::string imageServer, PromoRecords stored);
    void takeChoice(PromoChoice choice, PromoImages images);
    void sendSurveyAnswer(bool yes);
    // The view's steps (InterstitielView.cpp).
    void clearViews();
    void displayImage();
    void displaySiteVideo();
    void moviePlayerLoadStateChanged();
    void displayImageTimer();
    void stopObservingMovie();
    // The survey's pieces over the content: the cover button, the close
    // button at the top right, the answers; added in that order.
    void addSurveyPieces(const display::Rect& content);
    // The validate icon and the close button at the content's bottom corners
    // (not added); the close button is returned.
    display::Button* addCornerPieces(const display::Rect& content);
    display::Button* addCloseButton(const display::Rect& frame, std::shared_ptr<const display::Image> image);
    template <class T> T* keep(std::unique_ptr<T> view);
    void openAdBackground();
    void scheduleSheetRetry();
    void sheetLoaded(bool loaded);
    void stopSpinner();
    std::shared_ptr<const display::Image> picture(const std::string& bytes, const char* name) const;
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
    std::string m_ImageServer;  // empty: no button images
    PromoImages m_Images;

    // The view: the interstitial itself, the container of what is shown, the
    // pieces (owned here, in the order made) and the named ones among them.
    display::View m_View;
    std::unique_ptr<display::View> m_GeneralView;
    std::unique_ptr<display::View> m_Backdrop;
    std::unique_ptr<display::ActivityIndicatorView> m_LoadingAlert;
    std::vector<std::unique_ptr<display::View>> m_Pieces;
    display::Button* m_AdButton = nullptr;
    display::Button* m_CoverButton = nullptr;
    display::Button* m_CloseButton = nullptr;
    display::ImageView* m_ValidateIcon = nullptr;
    display::ImageView* m_PlayImage = nullptr;
    display::Button* m_AnswerButtons[2] = { nullptr, nullptr };
    bool m_IsSurvey = false;
    display::Rect m_VideoFrame;
    std::unique_ptr<media::MoviePlayerController> m_MoviePlayer;
    bool m_ObservingMovie = false;
    std::unique_ptr<app::RunLoopTimer> m_FallbackTimer;  // the 4-second fallback to the image
    std::function<uint32_t()> m_Random;

    // The store sheet.
    std::unique_ptr<purchases::ProductSheet> m_Sheet;
    bool m_StoreLoad = false;
    bool m_TappedBeforeSheet = false;
    int m_SheetFailures = 0;      // failed loads in a row, for the retry delays
    std::unique_ptr<app::RunLoopTimer> m_SheetRetry;  // the next preparation, when one waits

    std::shared_ptr<bool> m_Alive;
    std::mutex m_ThreadsMutex;
    std::vector<std::thread> m_Threads;
};

// A picture's URL the cross-promotion may download: https, or http to a
// loopback host.
bool IsAllowedPromoImageURL(const std::string& url);

// Fetches the URL's body as text: false on a failed request, a status other
// than 2xx, or no answer within the time limit.
bool FetchPromoText(const std::string& url, double timeoutSeconds, std::string& text);
