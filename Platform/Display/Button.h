#pragma once
// The platform's button: a view showing an image for its normal state (scaled
// into its bounds) and a title in the bold system font of a size and colour,
// with a target run when a touch that began on it ends inside it.
//
// Threads: main thread.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Display/ImageView.h"

namespace display
{
    class Button : public View
    {
    public:
        explicit Button(const Rect& frame) : View(frame) {}

        const std::shared_ptr<const Image>& NormalImage() const { return m_Image; }
        void SetImage(std::shared_ptr<const Image> image) { m_Image = std::move(image); }
        const std::string& Title() const { return m_Title; }
        void SetTitle(std::string title) { m_Title = std::move(title); }
        // Points of the bold system font.
        double TitleFontSize() const { return m_TitleFontSize; }
        void SetTitleFontSize(double points) { m_TitleFontSize = points; }
        Color TitleColor() const { return m_TitleColor; }
        void SetTitleColor(Color color) { m_TitleColor = color; }

        // Run on touch-up inside; none: the button only takes the touch.
        void SetTarget(std::function<void(Button&)> target) { m_Target = std::move(target); }
        bool HasTarget() const { return static_cast<bool>(m_Target); }
        // What a touch-up inside does (a test's tap).
        void SendActions();
        // Down while a touch that began on it is inside it.
        bool IsHighlighted() const { return m_Highlighted; }

        void TouchChanged(int phase, double x, double y) override;

    private:
        bool Inside(double x, double y) const;
        std::shared_ptr<const Image> m_Image;
        std::string m_Title;
        double m_TitleFontSize = 15.0;
        Color m_TitleColor{ 1.0, 1.0, 1.0, 1.0 };
        std::function<void(Button&)> m_Target;
        bool m_Highlighted = false;
    };
}
