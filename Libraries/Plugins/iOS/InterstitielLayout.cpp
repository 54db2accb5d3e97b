#include "Libraries/Plugins/iOS/InterstitielLayout.h"

#include <cmath>
#include <cstdlib>

namespace promo_layout
{
    namespace
    {
        // A place moved up so that it ends 5 points above the window's bottom.
        display::Rect KeptInWindow(display::Rect frame, double windowHeight)
        {
            if (frame.y + frame.height > windowHeight)
                frame.y = std::trunc(windowHeight - 5.0 - frame.height);
            return frame;
        }

        bool ParsePositive(const std::string& text, double& value)
        {
            if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
                return false;
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            return end == text.c_str() + text.size() && std::isfinite(value) && value > 0.0;
        }
    }

    double ImageScale(bool phone, display::Size screenBounds, bool landscape, display::Size imagePixels)
    {
        if (!phone || screenBounds.width <= 320.0)
            return 2.0;
        return landscape ? imagePixels.height / (screenBounds.height - 25.0) : imagePixels.width / (screenBounds.width - 25.0);
    }

    display::Size PointSize(display::Size pixels, double scale)
    {
        if (!(scale > 0.0) || !std::isfinite(scale))
            return {};
        return { pixels.width / scale, pixels.height / scale };
    }

    display::Size SizeForWidth(display::Size pixels, double width)
    {
        if (pixels.width <= 0.0)
            return {};
        return { width, pixels.height * width / pixels.width };
    }

    display::Rect Centered(display::Size container, display::Size size)
    {
        return { (container.width - size.width) / 2.0, (container.height - size.height) / 2.0, size.width, size.height };
    }

    bool ParseVideoResolution(const std::string& text, double& width, double& height)
    {
        const size_t x = text.find('x');
        return x != std::string::npos && ParsePositive(text.substr(0, x), width) && ParsePositive(text.substr(x + 1), height);
    }

    display::Rect VideoFrame(bool pad, display::Size container, double resolutionWidth, double resolutionHeight)
    {
        double w = pad ? container.width / 1.5 : container.width - 26.0;
        double h = resolutionHeight * w / resolutionWidth;
        if (h > container.height)
        {
            h = container.height - 26.0;
            w = resolutionWidth * h / resolutionHeight;
        }
        return Centered(container, { w, h });
    }

    display::Rect TopRightClose(const display::Rect& content, display::Size close)
    {
        return { std::trunc(content.x + content.width - close.width - 5.0), content.y + 5.0, close.width, close.height };
    }

    display::Rect BottomRightValidate(const display::Rect& content, display::Size icon, double windowHeight)
    {
        return KeptInWindow({ std::trunc(content.x + content.width - icon.width - 5.0), std::trunc(content.y + content.height - icon.height - 5.0),
                              icon.width, icon.height },
                            windowHeight);
    }

    display::Rect BottomLeftClose(const display::Rect& content, display::Size close, double windowHeight)
    {
        return KeptInWindow({ std::trunc(content.x + 5.0), std::trunc(content.y + content.height - close.height - 5.0), close.width, close.height },
                            windowHeight);
    }

    display::Rect PlayImage(display::Size container, const display::Rect& content, display::Size playPixels, const display::Rect& close)
    {
        const display::Size size = SizeForWidth(playPixels, content.width - 2.0 * close.width);
        return { (container.width - size.width) / 2.0, close.y - size.height, size.width, size.height };
    }

    void AnswerRows(const display::Rect& content, bool yesAbove, display::Rect& yes, display::Rect& no)
    {
        const display::Rect upper{ content.x + 20.0, content.y + content.height - 20.0 - 2.0 * content.height / 10.0, content.width - 40.0,
                                   content.height / 10.0 };
        display::Rect lower = upper;
        lower.y = content.y + content.height - 10.0 - content.height / 10.0;
        yes = yesAbove ? upper : lower;
        no = yesAbove ? lower : upper;
    }
}
