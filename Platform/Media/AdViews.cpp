#include "Platform/Media/AdViews.h"

namespace media
{
    namespace
    {
        int s_InterstitialsCreated = 0;
    }

    display::Size BannerView::SizeThatFits(display::Size parent) const
    {
        if (m_AdType == kAdTypeMediumRectangle)
            return { 300.0, 250.0 };
        return { parent.width, parent.width >= 700.0 ? 66.0 : 50.0 };
    }

    void BannerView::FireDidLoad()
    {
        if (m_Delegate != nullptr)
            m_Delegate->bannerViewDidLoadAd(*this);
    }
    void BannerView::FireDidFail(const std::string& localizedDescription)
    {
        if (m_Delegate != nullptr)
            m_Delegate->bannerViewDidFailToReceiveAd(*this, localizedDescription);
    }
    bool BannerView::FireActionShouldBegin(bool willLeave)
    {
        return m_Delegate == nullptr || m_Delegate->bannerViewActionShouldBegin(*this, willLeave);
    }
    void BannerView::FireActionDidFinish()
    {
        if (m_Delegate != nullptr)
            m_Delegate->bannerViewActionDidFinish(*this);
    }

    InterstitialAd::InterstitialAd() { ++s_InterstitialsCreated; }

    int InterstitialAd::CreatedCount() { return s_InterstitialsCreated; }

    void InterstitialAd::PresentFromViewController(display::ViewController* controller) { m_PresentedFrom = controller; }

    void InterstitialAd::FireDidLoad()
    {
        if (m_Delegate != nullptr)
            m_Delegate->interstitialAdDidLoad(*this);
    }
    void InterstitialAd::FireDidUnload()
    {
        if (m_Delegate != nullptr)
            m_Delegate->interstitialAdDidUnload(*this);
    }
    void InterstitialAd::FireDidFail(const std::string& localizedDescription)
    {
        if (m_Delegate != nullptr)
            m_Delegate->interstitialAdDidFail(*this, localizedDescription);
    }
    bool InterstitialAd::FireActionShouldBegin(bool willLeave)
    {
        return m_Delegate == nullptr || m_Delegate->interstitialAdActionShouldBegin(*this, willLeave);
    }
    void InterstitialAd::FireActionDidFinish()
    {
        if (m_Delegate != nullptr)
            m_Delegate->interstitialAdActionDidFinish(*this);
    }
}
