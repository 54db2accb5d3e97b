#include "Classes/UI/ActivityIndicator.h"

#include <memory>

namespace
{
    std::unique_ptr<ActivityIndicator> s_Indicator;
}

ActivityIndicator* ActivityIndicator::Instance() { return s_Indicator.get(); }

void ActivityIndicator::show(display::View& parent)
{
    _parent = &parent;
    parent.AddSubview(this);
    StartAnimating();
    SetNeedsLayout();
    LayoutIfNeeded();
}

void ActivityIndicator::LayoutSubviews()
{
    if (_parent != nullptr)
        SetCenter(_parent->Bounds().width / 2.0, _parent->Bounds().height / 2.0);
}

void ShowActivityIndicator(display::View* view, int style)
{
    if (s_Indicator != nullptr || style < 0 || view == nullptr)
        return;
    s_Indicator = std::make_unique<ActivityIndicator>(style);
    if (const display::Screen* screen = display::MainScreen())
        s_Indicator->SetContentScaleFactor(screen->Scale());
    s_Indicator->show(*view);
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    s_Indicator->RemoveFromSuperview();
    s_Indicator.reset();
}
