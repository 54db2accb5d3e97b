// The interstitial's view and store sheet: the overlay of the chosen
// advertisement in its image or video variant, the survey, the close fade,
// and the product sheet prepared in the background and presented on a tap.

#include <cstdlib>
#include <random>
#include <strings.h>

#include "Libraries/Plugins/iOS/Interstitiel.h"
#include "Libraries/Plugins/iOS/InterstitielLayout.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Display/ImageView.h"
#include "Platform/Url/PlatformUrl.h"

namespace
{
    const double kVideoWaitSeconds = 4.0;
    const double kCloseFadeSeconds = 0.5;
    // A failed sheet is prepared again after 2, 4, 8, 16 and 32 s, then only
    // on a tap (a store that is not there is not asked without end).
    const int kSheetRetries = 5;
    const char kDefaultAffiliateToken[] = "7rQmPw";
    const display::Color kClear{ 0.0, 0.0, 0.0, 0.0 };
    const display::Color kAnswerColor{ 1.0, 64.0 / 255.0, 235.0 / 255.0, 1.0 };

    display::Size PixelSize(const display::Image* image)
    {
        return image != nullptr ? display::Size{ double(image->width), double(image->height) } : display::Size{};
    }

    // An image view showing the picture at the frame.
    std::unique_ptr<display::ImageView> PictureView(std::shared_ptr<const display::Image> image, const display::Rect& frame)
    {
        auto view = std::make_unique<display::ImageView>(frame);
        view->SetImage(std::move(image));
        return view;
    }

    bool IsWebLink(const std::string& url)
    {
        const size_t colon = url.find(':');
        if (colon == std::string::npos)
            return false;
        const std::string scheme = url.substr(0, colon);
        return strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "https") == 0;
    }
}

purchases::ProductParameters PromoStoreParameters(double systemVersion, const std::string& itunesId, const std::string& appName,
                                                  const std::string& affiliateToken)
{
    purchases::ProductParameters parameters;
    parameters[purchases::kProductParameterITunesItemIdentifier] = std::to_string(std::strtoll(itunesId.c_str(), nullptr, 10));
    const std::string campaign = "crosspromo-" + appName;
    if (systemVersion >= 8.0)
    {
        parameters[purchases::kProductParameterAffiliateToken] = affiliateToken;
        parameters[purchases::kProductParameterCampaignToken] = campaign;
    }
    if (systemVersion >= 8.3)
        parameters[purchases::kProductParameterProviderToken] = campaign;
    return parameters;
}

template <class T>
T* Interstitiel::keep(std::unique_ptr<T> view)
{
    T* kept = view.get();
    m_Pieces.push_back(std::move(view));
    return kept;
}

std::shared_ptr<const display::Image> Interstitiel::picture(const std::string& bytes, const char* name) const
{
    return bytes.empty() ? nullptr : display::ImageWithData(bytes, name);
}

void Interstitiel::clearViews()
{
    stopObservingMovie();
    m_FallbackTimer.reset();
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Stop();
    m_Pieces.clear();
    m_AdButton = m_CoverButton = m_CloseButton = nullptr;
    m_ValidateIcon = m_PlayImage = nullptr;
    m_AnswerButtons[0] = m_AnswerButtons[1] = nullptr;
    m_Backdrop.reset();
    m_GeneralView.reset();
    m_LoadingAlert.reset();
    m_MoviePlayer.reset();
}

void Interstitiel::displaySite()
{
    clearViews();
    m_PlayVideo = false;
    openAdBackground();

    const display::Rect frame{ 0.0, 0.0, m_WindowFrame.width, m_WindowFrame.height };
    m_View.SetFrame(m_WindowFrame);
    m_View.SetAlpha(1.0);
    m_GeneralView = std::make_unique<display::View>(frame);
    m_GeneralView->SetAlpha(0.0);
    m_Backdrop = std::make_unique<display::View>(frame);
    m_Backdrop->SetBackgroundColor({ 0.0, 0.0, 0.0, 1.0 });
    m_Backdrop->SetAlpha(0.8);
    m_GeneralView->AddSubview(m_Backdrop.get());
    m_IsSurvey = value("Survey") == "yes";

    // The spinner first, so that a variant built at once finds it.
    m_LoadingAlert = std::make_unique<display::ActivityIndicatorView>(0);
    m_LoadingAlert->SetCenter(frame.width / 2.0, frame.height / 2.0);
    m_LoadingAlert->SetHidden(true);
    m_View.AddSubview(m_LoadingAlert.get());

    double resolutionWidth = 0.0, resolutionHeight = 0.0;
    if (m_Orientation == "landscape" || value("videoLink").empty() ||
        !promo_layout::ParseVideoResolution(value("Videoresolution"), resolutionWidth, resolutionHeight))
    {
        displayImage();
        return;
    }

    m_PlayVideo = true;
    m_GeneralView->SetTag(0);
    m_FallbackTimer = std::make_unique<app::RunLoopTimer>(
        [this] {
            m_FallbackTimer->Invalidate();
            displayImageTimer();
        },
        kVideoWaitSeconds);
    app::RunLoop::Main().AddTimer(*m_FallbackTimer, app::kCommonRunLoopModes);
    m_ObservingMovie = true;
    app::NotificationCenter::Default().AddObserver(this, media::kMoviePlayerLoadStateDidChangeNotification, [this](const app::Notification& n) {
        if (n.object == m_MoviePlayer.get())
            moviePlayerLoadStateChanged();
    });

    m_VideoFrame = promo_layout::VideoFrame(display::CurrentUserInterfaceIdiom() == display::kIdiomPad, frame.size(), resolutionWidth,
                                            resolutionHeight);
    m_MoviePlayer = std::make_unique<media::MoviePlayerController>(value("videoLink"));
    m_MoviePlayer->View().SetFrame(m_VideoFrame);
    m_MoviePlayer->SetMovieSourceType(media::kMovieSourceTypeStreaming);
    m_MoviePlayer->SetRepeatMode(1);
    m_MoviePlayer->SetControlStyle(0);
    m_MoviePlayer->SetShouldAutoplay(false);
    m_MoviePlayer->PrepareToPlay();
}

void Interstitiel::stopObservingMovie()
{
    if (!m_ObservingMovie)
        return;
    m_ObservingMovie = false;
    app::NotificationCenter::Default().RemoveObserver(this, media::kMoviePlayerLoadStateDidChangeNotification);
}

void Interstitiel::moviePlayerLoadStateChanged()
{
    if (m_GeneralView == nullptr)
        return;
    if (!m_PlayVideo)
    {
        stopObservingMovie();
        if (m_MoviePlayer != nullptr)
            m_MoviePlayer->Stop();
        return;
    }
    if (m_GeneralView->Tag() != 0)
        return;
    stopObservingMovie();
    m_GeneralView->SetTag(1);
    m_FallbackTimer->Invalidate();
    displaySiteVideo();
}

void Interstitiel::displayImageTimer()
{
    m_GeneralView->SetTag(1);
    // The observation stays while the image is shown, so that a load state
    // arriving late stops the player.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Stop();
    displayImage();
}

display::Button* Interstitiel::addCloseButton(const display::Rect& frame, std::shared_ptr<const display::Image> image)
{
    display::Button* close = keep(std::make_unique<display::Button>(frame));
    close->SetImage(std::move(image));
    close->SetTarget([this](display::Button&) { goBack(); });
    m_CloseButton = close;
    return close;
}

void Interstitiel::addSurveyPieces(const display::Rect& content)
{
    std::shared_ptr<const display::Image> closeImage = picture(m_Images.close, "close@2x.png");
    const display::Size closeSize = promo_layout::PointSize(PixelSize(closeImage.get()), 2.0);
    m_GeneralView->AddSubview(m_CoverButton);
    m_GeneralView->AddSubview(addCloseButton(promo_layout::TopRightClose(content, closeSize), closeImage));

    const uint32_t random = m_Random ? m_Random() : std::random_device()();
    display::Rect yes, no;
    promo_layout::AnswerRows(content, (random & 1u) != 0, yes, no);
    const bool pad = display::CurrentUserInterfaceIdiom() == display::kIdiomPad;
    for (int tag = 0; tag < 2; ++tag)
    {
        display::Button* answer = keep(std::make_unique<display::Button>(tag == 0 ? yes : no));
        answer->SetBackgroundColor(kAnswerColor);
        answer->SetTitle(tag == 0 ? m_YesLabel : m_NoLabel);
        answer->SetTitleColor({ 1.0, 1.0, 1.0, 1.0 });
        answer->SetTitleFontSize(pad ? 55.0 : 25.0);
        answer->SetCornerRadius(5.0);
        answer->SetClipsToBounds(true);
        answer->SetTag(tag);
        answer->SetTarget([this](display::Button& button) { surveyVote(button.Tag()); });
        m_AnswerButtons[tag] = answer;
        m_GeneralView->AddSubview(answer);
    }
}

display::Button* Interstitiel::addCornerPieces(const display::Rect& content)
{
    const double windowHeight = m_WindowFrame.height;
    std::shared_ptr<const display::Image> validate = picture(m_Images.validate, "validate@2x.png");
    m_ValidateIcon = keep(PictureView(validate, promo_layout::BottomRightValidate(content, promo_layout::PointSize(PixelSize(validate.get()), 2.0),
                                                                                  windowHeight)));
    std::shared_ptr<const display::Image> closeImage = picture(m_Images.close, "close@2x.png");
    const display::Size closeSize = promo_layout::PointSize(PixelSize(closeImage.get()), 2.0);
    return addCloseButton(promo_layout::BottomLeftClose(content, closeSize, windowHeight), closeImage);
}

void Interstitiel::displayImage()
{
    m_PlayVideo = false;
    std::shared_ptr<const display::Image> image = picture(m_Images.image, "Image");
    const display::Screen* screen = display::MainScreen();
    const display::Size screenBounds = screen != nullptr ? screen->Bounds().size() : m_WindowFrame.size();
    const double scale = promo_layout::ImageScale(display::CurrentUserInterfaceIdiom() == display::kIdiomPhone, screenBounds,
                                                  m_Orientation == "landscape", PixelSize(image.get()));
    const display::Rect content = promo_layout::Centered(m_GeneralView->Frame().size(), promo_layout::PointSize(PixelSize(image.get()), scale));

    m_AdButton = keep(std::make_unique<display::Button>(content));
    m_AdButton->SetBackgroundColor(kClear);
    m_AdButton->SetImage(image);
    m_GeneralView->AddSubview(m_AdButton);
    if (m_IsSurvey)
    {
        m_AdButton->SetUserInteractionEnabled(false);
        m_CoverButton = keep(std::make_unique<display::Button>(content));
        addSurveyPieces(content);
    }
    else
    {
        display::Button* close = addCornerPieces(content);
        m_AdButton->SetTarget([this](display::Button&) { openAdTapped(); });
        m_GeneralView->AddSubview(m_ValidateIcon);
        m_GeneralView->AddSubview(close);
    }
    m_View.AddSubview(m_GeneralView.get());
    m_View.BringSubviewToFront(m_GeneralView.get());
    m_GeneralView->SetAlpha(1.0);
    if (m_Delegate != nullptr)
        m_Delegate->interstitielDidLoad(this, false);
    countImpression();
}

void Interstitiel::displaySiteVideo()
{
    m_GeneralView->SetAlpha(1.0);
    const display::Rect video = m_VideoFrame;
    display::View& playerView = m_MoviePlayer->View();
    for (const auto& [bytes, name] : { std::pair{ &m_Images.logo, "Logoimage" }, std::pair{ &m_Images.header, "Headerimage" } })
    {
        std::shared_ptr<const display::Image> image = picture(*bytes, name);
        const display::Size size = promo_layout::SizeForWidth(PixelSize(image.get()), video.width);
        playerView.AddSubview(keep(PictureView(image, { 0.0, 0.0, size.width, size.height })));
    }
    m_GeneralView->AddSubview(&playerView);

    m_CoverButton = keep(std::make_unique<display::Button>(video));
    m_CoverButton->SetBackgroundColor(kClear);
    if (m_IsSurvey)
        addSurveyPieces(video);
    else
    {
        display::Button* close = addCornerPieces(video);
        m_CoverButton->SetTarget([this](display::Button&) { openAdTapped(); });
        std::shared_ptr<const display::Image> play = picture(m_Images.play, "Playimage");
        m_PlayImage = keep(PictureView(play, promo_layout::PlayImage(m_GeneralView->Frame().size(), video, PixelSize(play.get()), close->Frame())));
        m_GeneralView->AddSubview(m_CoverButton);
        m_GeneralView->AddSubview(m_PlayImage);
        m_GeneralView->AddSubview(close);
        m_GeneralView->AddSubview(m_ValidateIcon);
    }
    m_View.AddSubview(m_GeneralView.get());
    m_View.BringSubviewToFront(m_GeneralView.get());
    if (m_Delegate != nullptr)
        m_Delegate->interstitielDidLoad(this, true);
    countImpression();
}

void Interstitiel::show(display::View* parent)
{
    m_ShownOn = parent;
    if (m_PlayVideo && m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
    if (parent != nullptr)
        parent->AddSubview(&m_View);
}

void Interstitiel::goBack()
{
    const bool withVideo = m_PlayVideo;
    if (withVideo && m_MoviePlayer != nullptr)
    {
        stopObservingMovie();
        m_MoviePlayer->Stop();
    }
    if (m_Delegate != nullptr)
        m_Delegate->interstitielDidClose(this, withVideo);
    std::weak_ptr<bool> alive = m_Alive;
    display::AnimateAlpha(m_View, 0.0, kCloseFadeSeconds, [this, alive] {
        if (alive.lock() != nullptr)
            removeAd();
    });
}

void Interstitiel::removeAd()
{
    m_View.RemoveFromSuperview();
}

void Interstitiel::surveyVote(int tag)
{
    // Sent on its own thread: the game does not wait for the server.
    sendSurveyAnswer(tag == 0);
    goBack();
}

void Interstitiel::openAdBackground()
{
    m_StoreLoad = false;
    const std::string itunesId = value("Itunesid");
    if (itunesId.empty() || app::ClassRegistry::Shared().Find(purchases::kProductSheetClassName) == nullptr)
        return;
    std::unique_ptr<app::Object> made(app::ClassRegistry::Shared().Make(purchases::kProductSheetClassName));
    auto* sheet = dynamic_cast<purchases::ProductSheet*>(made.get());
    if (sheet == nullptr)
        return;
    made.release();
    m_Sheet.reset(sheet);
    m_Sheet->SetDelegate(this);
    std::string affiliate = kDefaultAffiliateToken;
    GetBundleInfoValue(kOrvantaAffiliateTokenKey, affiliate);
    std::weak_ptr<bool> alive = m_Alive;
    purchases::ProductSheet* loading = m_Sheet.get();
    m_Sheet->LoadProduct(PromoStoreParameters(std::atof(ZuvevSystemVersion()), itunesId, m_AppName, affiliate),
                         [this, alive, loading](bool loaded, const std::string&) {
                             if (alive.lock() != nullptr && m_Sheet.get() == loading)
                                 sheetLoaded(loaded);
                         });
}

void Interstitiel::stopSpinner()
{
    if (m_LoadingAlert == nullptr)
        return;
    m_LoadingAlert->StopAnimating();
    m_LoadingAlert->SetHidden(true);
}

void Interstitiel::sheetLoaded(bool loaded)
{
    stopSpinner();
    if (loaded)
    {
        m_StoreLoad = true;
        m_SheetFailures = 0;
        if (m_TappedBeforeSheet)
            openAdTapped();
        return;
    }
    if (m_TappedBeforeSheet)
    {
        m_TappedBeforeSheet = false;
        const std::string link = value("Link");
        if (IsWebLink(link))
            PlatformOpenURL(link);
        return;
    }
    scheduleSheetRetry();
}

void Interstitiel::scheduleSheetRetry()
{
    if (m_SheetFailures >= kSheetRetries)
        return;
    const double delay = double(2 << m_SheetFailures);
    ++m_SheetFailures;
    // A timer of the interstitial's own, so that nothing of it waits in the
    // run loop once it is gone; it fires once.
    m_SheetRetry = std::make_unique<app::RunLoopTimer>(
        [this] {
            m_SheetRetry->Invalidate();
            if (!m_StoreLoad)
                openAdBackground();
        },
        delay);
    app::RunLoop::Main().AddTimer(*m_SheetRetry, app::kCommonRunLoopModes);
}

void Interstitiel::openAdTapped()
{
    if (m_StoreLoad && m_Sheet != nullptr)
    {
        m_TappedBeforeSheet = false;
        display::Window* window = m_View.GetWindow();
        display::ViewController* root = window != nullptr ? window->RootViewController() : nullptr;
        if (root != nullptr)
            root->PresentViewController(m_Sheet.get());
        countClick();
        return;
    }
    m_TappedBeforeSheet = true;
    if (m_LoadingAlert != nullptr)
    {
        m_View.BringSubviewToFront(m_LoadingAlert.get());
        m_LoadingAlert->SetHidden(false);
        m_LoadingAlert->StartAnimating();
    }
    // Without a sheet the link is the way to the game; after the retries
    // ran out, a tap prepares the sheet once more.
    if (m_Sheet == nullptr)
        sheetLoaded(false);
    else if (m_SheetFailures >= kSheetRetries)
    {
        m_SheetFailures = 0;
        openAdBackground();
    }
}

void Interstitiel::productViewControllerDidFinish(purchases::ProductSheet& sheet)
{
    stopSpinner();
    if (display::ViewController* presenter = sheet.PresentingViewController())
        presenter->DismissViewController();
    openAdBackground();
}
