// Stands in for the interstitial's view and store sheet until their own code
// exists: the display of a chosen advertisement is the still-image variant,
// counted as an impression and announced to the delegate at once; showing it
// only remembers the view it was put on. The view's own code replaces this file.

#include "Libraries/Plugins/iOS/Interstitiel.h"

void Interstitiel::displaySite()
{
    m_PlayVideo = false;
    countImpression();
    if (m_Delegate != nullptr)
        m_Delegate->interstitielDidLoad(this, false);
}

void Interstitiel::show(display::View* parent)
{
    m_ShownOn = parent;
}
