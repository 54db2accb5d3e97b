#pragma once
// The spinning indicator shown over the splash while the game loads: at most
// one exists, centred in the view it is shown in.
//
// Threads: main thread.

#include "Platform/Display/ImageView.h"

class ActivityIndicator : public display::ActivityIndicatorView
{
public:
    explicit ActivityIndicator(int style) : display::ActivityIndicatorView(style) {}
    // The one shown, or null.
    static ActivityIndicator* Instance();
    // Remembers the parent, joins it and starts spinning.
    void show(display::View& parent);
    // Centres itself in the parent's bounds.
    void LayoutSubviews() override;

private:
    display::View* _parent = nullptr;
};

// The style is the bundle's "Zuvev_LoadingActivityIndicatorStyle" (0 large
// white, 1 white, 2 gray; -1 when absent). With no indicator yet and a style
// of 0 or more, a new one spins in the view; otherwise nothing happens.
void ShowActivityIndicator(display::View* view, int style);
// Stops, removes and frees the indicator, if there is one.
void HideActivityIndicator();
