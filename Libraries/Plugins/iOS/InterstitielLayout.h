#pragma once
// Where the interstitial puts its pieces, as pure functions of sizes in
// points (the view code in InterstitielView.cpp places views by them).
// `content` is the frame of the advertisement: the image button, or the
// video's frame.

#include <string>

#include "Platform/Display/PlatformDisplay.h"

namespace promo_layout
{
    // The pixels per point the advertisement's image is shown at: on a phone
    // wider than 320 points, the image's height over the screen's height
    // less 25 in landscape, its width over the screen's width less 25 in
    // portrait; else 2.
    double ImageScale(bool phone, display::Size screenBounds, bool landscape, display::Size imagePixels);
    // An image's size in points at a scale (0 for an empty image or a scale
    // that is not positive).
    display::Size PointSize(display::Size pixels, double scale);
    // The size in points that makes the image `width` points wide.
    display::Size SizeForWidth(display::Size pixels, double width);
    // The frame of that size centred in the container's size.
    display::Rect Centered(display::Size container, display::Size size);

    // "Videoresolution" as "WIDTHxHEIGHT"; false without "x" or without two
    // positive finite numbers.
    bool ParseVideoResolution(const std::string& text, double& width, double& height);
    // The video's frame in a container of the size: W / 1.5 wide on a pad,
    // W - 26 elsewhere, the resolution's aspect, H - 26 high when taller
    // than the container; centred.
    display::Rect VideoFrame(bool pad, display::Size container, double resolutionWidth, double resolutionHeight);

    // The survey's close button at the content's top right.
    display::Rect TopRightClose(const display::Rect& content, display::Size close);
    // The validate icon at the content's bottom right and the close button
    // at its bottom left, each moved up to end 5 points above the window's
    // bottom when it would reach below it.
    display::Rect BottomRightValidate(const display::Rect& content, display::Size icon, double windowHeight);
    display::Rect BottomLeftClose(const display::Rect& content, display::Size close, double windowHeight);
    // The video's play image: `width - 2 x close width` wide, centred in the
    // container's width, its bottom at the close button's top.
    display::Rect PlayImage(display::Size container, const display::Rect& content, display::Size playPixels, const display::Rect& close);

    // The survey's answer rows inside the content: yes in the upper row when
    // `yesAbove`, no in the other.
    void AnswerRows(const display::Rect& content, bool yesAbove, display::Rect& yes, display::Rect& no);
}
