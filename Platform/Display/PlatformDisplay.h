#pragma once
// The platform's screens, windows, views and GL layers, headless. A screen
// has bounds in points, a scale (pixels per point), an optional native
// scale, its modes (sizes in pixels) and an overscan compensation; the main
// screen comes from the player's settings and tests connect and disconnect
// further ones, which posts kScreenDidConnectNotification and
// kScreenDidDisconnectNotification (the screen as sender) through the default
// notification centre. A window is placed on a screen or on none, and shown
// or hidden; a view has a frame, bounds and a content scale, subviews and a
// hidden flag, and a rendering view has a GL layer whose pixel size is its
// bounds times its content scale. Nothing reaches a real display: a layer's
// shown image is the pixels presented to it last (Platform/EGL).
//
// Ownership: screens belong to this layer and live for the process (a
// disconnected one stays valid, unlisted); windows and views belong to whoever
// made them; a view owns its layer.
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace display
{
    inline constexpr const char* kScreenDidConnectNotification = "UIScreenDidConnectNotification";
    inline constexpr const char* kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

    struct Size
    {
        double width = 0.0;
        double height = 0.0;
        bool operator==(const Size&) const = default;
    };
    struct Rect
    {
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
        Size size() const { return { width, height }; }
        bool operator==(const Rect&) const = default;
    };

    // A colour, components 0 to 1.
    struct Color
    {
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
        bool operator==(const Color&) const = default;
    };

    // A 2D affine transform, as the platform composes them: a point (x, y)
    // maps to (a·x + c·y + tx, b·x + d·y + ty).
    struct AffineTransform
    {
        double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
        bool operator==(const AffineTransform&) const = default;

        static AffineTransform Identity() { return {}; }
        // A rotation by `radians`: a = d = cos, b = sin, c = -sin.
        static AffineTransform Rotation(double radians);
        // This transform, then `then`.
        AffineTransform Concat(const AffineTransform& then) const;
        // The inverse; a transform that cannot be inverted is returned as it is.
        AffineTransform Inverted() const;
        bool IsIdentity() const { return *this == AffineTransform(); }
    };

    // View animations: switched off and on globally; a transaction groups the
    // changes between Begin and Commit (nesting counts).
    void SetAnimationsEnabled(bool enabled);
    bool AreAnimationsEnabled();
    void BeginAnimationTransaction();
    void CommitAnimationTransaction();
    int AnimationTransactionDepth();

    // The status bar: the interface orientation it is drawn for, hidden, style
    // (0 default, 1 light content).
    struct StatusBar
    {
        int orientation = 1;
        bool hidden = false;
        int style = 0;
    };
    StatusBar& SharedStatusBar();

    struct ScreenMode
    {
        Size size;  // pixels
        bool operator==(const ScreenMode&) const = default;
    };

    // What a screen is made of. Modes empty: one mode, bounds times scale.
    struct ScreenDesc
    {
        double widthPoints = 0.0;
        double heightPoints = 0.0;
        double scale = 1.0;
        bool hasNativeScale = false;
        double nativeScale = 0.0;  // may be NaN: callers must cope
        std::vector<ScreenMode> modes;
        int preferredMode = 0;     // index into modes
    };

    // Overscan compensation codes.
    enum OverscanCompensation
    {
        kOverscanScale = 0,
        kOverscanInsetBounds = 1,
        kOverscanInsetApplicationFrame = 2,
    };

    class Screen;
    Screen* SetMainScreen(const ScreenDesc& desc);
    bool DisconnectScreen(Screen* screen);

    class Screen
    {
    public:
        explicit Screen(const ScreenDesc& desc);

        Rect Bounds() const { return { 0.0, 0.0, m_Desc.widthPoints, m_Desc.heightPoints }; }
        double Scale() const { return m_Desc.scale; }
        bool HasNativeScale() const { return m_Desc.hasNativeScale; }
        double NativeScale() const { return m_Desc.nativeScale; }
        const std::vector<ScreenMode>& AvailableModes() const { return m_Desc.modes; }
        ScreenMode PreferredMode() const;
        ScreenMode CurrentMode() const { return m_CurrentMode; }
        // A mode of the screen's list; another one is ignored (false).
        bool SetCurrentMode(const ScreenMode& mode);
        int OverscanCompensation() const { return m_Overscan; }
        void SetOverscanCompensation(int compensation) { m_Overscan = compensation; }
        bool IsConnected() const { return m_Connected; }

    private:
        friend Screen* SetMainScreen(const ScreenDesc& desc);
        friend bool DisconnectScreen(Screen* screen);
        ScreenDesc m_Desc;
        ScreenMode m_CurrentMode;
        int m_Overscan = kOverscanScale;
        bool m_Connected = true;
    };

    // The connected screens: the main one first, then in connection order.
    const std::vector<Screen*>& Screens();
    // Null before SetMainScreen.
    Screen* MainScreen();
    // Replaces every screen by one main screen (no notification): the player's
    // settings at start-up, a test's fixture. Screens handed out before stay
    // valid but are no longer connected.
    Screen* SetMainScreen(const ScreenDesc& desc);
    // A new screen, listed, then kScreenDidConnectNotification is posted.
    Screen* ConnectScreen(const ScreenDesc& desc);
    // Unlists the screen (not the main one: false), then posts
    // kScreenDidDisconnectNotification; the object stays valid.
    bool DisconnectScreen(Screen* screen);

    class View;
    class ViewController;

    class Window
    {
    public:
        explicit Window(const Rect& frame) : m_Frame(frame) {}
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

        Rect Frame() const { return m_Frame; }
        void SetFrame(const Rect& frame) { m_Frame = frame; }
        Screen* GetScreen() const { return m_Screen; }
        void SetScreen(Screen* screen) { m_Screen = screen; }
        bool IsHidden() const { return m_Hidden; }
        void SetHidden(bool hidden) { m_Hidden = hidden; }
        // The window's top view (not owned); null removes it.
        View* RootView() const { return m_RootView; }
        void SetRootView(View* view);
        // The root view controller (not owned): its view becomes the root
        // view; the old controller's view disappears, the new one's appears
        // (will, then did). A controller is the root of one window at a time;
        // when either goes, the other forgets it.
        ViewController* RootViewController() const { return m_RootController; }
        void SetRootViewController(ViewController* controller);
        // Shown: not hidden and placed on a connected screen.
        bool IsVisible() const;

    private:
        friend class View;
        friend class ViewController;
        Rect m_Frame;
        Screen* m_Screen = nullptr;
        View* m_RootView = nullptr;
        ViewController* m_RootController = nullptr;
        bool m_Hidden = true;
    };

    class GLLayer;

    class View
    {
    public:
        enum Kind
        {
            kPlain,
            kRendering,  // has a GL layer
        };
        // Autoresizing mask bits.
        enum
        {
            kFlexibleWidth = 2,
            kFlexibleHeight = 16,
        };
        View(const Rect& frame, Kind kind = kPlain);
        virtual ~View();  // leaves its superview and window; its subviews lose their superview
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        // Frame in the superview's points. Setting it sets the bounds to
        // origin 0 and the frame's size; setting the bounds (a rotated view)
        // leaves the frame. A change of the bounds' size asks for a layout.
        Rect Frame() const { return m_Frame; }
        void SetFrame(const Rect& frame);
        Rect Bounds() const { return m_Bounds; }
        void SetBounds(const Rect& bounds);
        AffineTransform Transform() const { return m_Transform; }
        void SetTransform(const AffineTransform& transform) { m_Transform = transform; }
        // Layout: LayoutSubviews runs from LayoutIfNeeded when a layout was
        // asked for since the last one (a subclass places its subviews there).
        void SetNeedsLayout() { m_NeedsLayout = true; }
        bool NeedsLayout() const { return m_NeedsLayout; }
        void LayoutIfNeeded();
        virtual void LayoutSubviews() {}

        bool MultipleTouchEnabled() const { return m_MultipleTouch; }
        void SetMultipleTouchEnabled(bool enabled) { m_MultipleTouch = enabled; }
        bool ExclusiveTouch() const { return m_ExclusiveTouch; }
        void SetExclusiveTouch(bool exclusive) { m_ExclusiveTouch = exclusive; }
        int AutoresizingMask() const { return m_AutoresizingMask; }
        void SetAutoresizingMask(int mask) { m_AutoresizingMask = mask; }
        // Force touch: 0 unknown, 1 unavailable (this host), 2 available.
        enum { kForceTouchUnknown = 0, kForceTouchUnavailable = 1, kForceTouchAvailable = 2 };
        int ForceTouchCapability() const { return m_ForceTouch; }
        void SetForceTouchCapability(int capability) { m_ForceTouch = capability; }
        // Accessibility lets touches through to the view directly.
        bool AllowsDirectInteraction() const { return m_DirectInteraction; }
        void SetAllowsDirectInteraction(bool allows) { m_DirectInteraction = allows; }
        // A picture of the view as it shows now (frame, bounds, and for a
        // rendering view its layer's shown image); the caller owns it.
        std::unique_ptr<View> SnapshotView() const;

        double ContentScaleFactor() const { return m_ContentScale; }
        void SetContentScaleFactor(double scale) { m_ContentScale = scale; }
        bool IsHidden() const { return m_Hidden; }
        void SetHidden(bool hidden) { m_Hidden = hidden; }

        // Drawn by the painter (ViewPainter.h): the background colour (clear
        // by default), the alpha (the model value; PresentedAlpha is what an
        // alpha animation shows now), the corner radius and whether the view
        // clips its subviews to its bounds.
        Color BackgroundColor() const { return m_BackgroundColor; }
        void SetBackgroundColor(Color color) { m_BackgroundColor = color; }
        double Alpha() const { return m_Alpha; }
        // Ends a running alpha animation (its completion is not called).
        void SetAlpha(double alpha);
        double PresentedAlpha() const;
        double CornerRadius() const { return m_CornerRadius; }
        void SetCornerRadius(double radius) { m_CornerRadius = radius; }
        bool ClipsToBounds() const { return m_ClipsToBounds; }
        void SetClipsToBounds(bool clips) { m_ClipsToBounds = clips; }
        // A number of the owner's choosing (0 by default).
        int Tag() const { return m_Tag; }
        void SetTag(int tag) { m_Tag = tag; }

        // Touches: a view takes them while its interaction switch is on (the
        // default), it is shown and its alpha is above 0.01. HitTest answers
        // the deepest such view under the point (the view's bounds points),
        // the front subview first, or null outside; a touch that begins on a
        // view other than the one the platform delivers to goes to that
        // view's TouchChanged (phase as in Touch.h, the point in its bounds).
        bool UserInteractionEnabled() const { return m_UserInteraction; }
        void SetUserInteractionEnabled(bool enabled) { m_UserInteraction = enabled; }
        View* HitTest(double x, double y);
        virtual void TouchChanged(int phase, double x, double y) {}
        // The point of this view's bounds in the other view's bounds (both
        // under one top view; frame origins up the chain, no transforms).
        void ConvertPoint(double& x, double& y, const View& to) const;
        // Expires when the view goes, so that what refers to it can tell.
        std::weak_ptr<const void> Lifetime() const { return m_Lifetime; }

        // Subviews in order, not owned; a view has one superview at a time.
        void AddSubview(View* view);
        // Moves a subview to the end of the order (drawn last, hit first).
        void BringSubviewToFront(View* view);
        void RemoveFromSuperview();
        View* Superview() const { return m_Superview; }
        const std::vector<View*>& Subviews() const { return m_Subviews; }
        // The window whose root view this view is or lies under, or null.
        Window* GetWindow() const;

        // Null for a plain view.
        GLLayer* Layer() const { return m_Layer.get(); }

    private:
        friend class Window;
        friend void AnimateAlpha(View& view, double alpha, double duration, std::function<void()> completion);
        struct AlphaAnimation
        {
            double from = 1.0, to = 1.0;
            double start = 0.0, duration = 0.0;  // main run loop seconds
        };
        Rect m_Frame;
        Rect m_Bounds;
        Color m_BackgroundColor;
        double m_Alpha = 1.0;
        double m_CornerRadius = 0.0;
        bool m_ClipsToBounds = false;
        int m_Tag = 0;
        bool m_UserInteraction = true;
        std::unique_ptr<AlphaAnimation> m_AlphaAnimation;
        uint64_t m_AnimationGeneration = 0;
        std::shared_ptr<const void> m_Lifetime = std::make_shared<int>(0);
        AffineTransform m_Transform;
        bool m_NeedsLayout = true;
        bool m_MultipleTouch = false;
        bool m_ExclusiveTouch = false;
        bool m_DirectInteraction = false;
        int m_AutoresizingMask = 0;
        int m_ForceTouch = kForceTouchUnavailable;
        double m_ContentScale = 1.0;
        bool m_Hidden = false;
        View* m_Superview = nullptr;
        Window* m_Window = nullptr;  // set on a window's root view
        std::vector<View*> m_Subviews;
        std::unique_ptr<GLLayer> m_Layer;
    };

    // Animates the view's alpha to `alpha` over `duration` seconds of the main
    // run loop's clock on the linear curve: the model value is set at once,
    // PresentedAlpha moves, and the completion runs on the main run loop once
    // the time is over (not when the view went, or a later SetAlpha or
    // animation replaced this one). With animations switched off, or a
    // duration of 0, the change is immediate and the completion runs on the
    // next pass.
    void AnimateAlpha(View& view, double alpha, double duration, std::function<void()> completion = nullptr);

    // A layer's drawable colour formats.
    enum DrawableColorFormat
    {
        kDrawableRGBA8,
        kDrawableRGB565,
    };

    // The image a layer shows: RGBA8, rows top first (as a person sees them).
    struct LayerImage
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;  // width * height * 4
        uint64_t presentCount = 0;    // presents so far
    };

    // Draws a rendering view's subviews over the image just presented to its
    // layer (ViewPainter.h has one); none installed, the image stays as
    // presented.
    typedef void (*LayerOverlayPainter)(const View& view, LayerImage& image);
    void SetLayerOverlayPainter(LayerOverlayPainter painter);

    class GLLayer
    {
    public:
        explicit GLLayer(const View& view) : m_View(view) {}

        // The view's bounds and content scale.
        Rect Bounds() const;
        double ContentsScale() const;
        // Bounds times content scale, rounded to whole pixels (halves away
        // from zero), at least 0.
        int PixelWidth() const;
        int PixelHeight() const;

        bool IsOpaque() const { return m_Opaque; }
        void SetOpaque(bool opaque) { m_Opaque = opaque; }
        bool RetainedBacking() const { return m_RetainedBacking; }
        DrawableColorFormat ColorFormat() const { return m_ColorFormat; }
        void SetDrawableProperties(bool retainedBacking, DrawableColorFormat format)
        {
            m_RetainedBacking = retainedBacking;
            m_ColorFormat = format;
        }

        // What was presented last (empty before the first present).
        const LayerImage& ShownImage() const { return m_Shown; }
        // Called by the GL layer's present: the pixels become the shown image,
        // with the view's shown subviews painted over them when an overlay
        // painter is installed.
        void Show(int width, int height, std::vector<uint8_t> pixels);
        // Whether the last shown image has subviews painted over it (a
        // window then shows the shown image, not the presented pixels).
        bool HasOverlay() const { return m_HasOverlay; }
        // Expires when the layer goes, so that what refers to it can tell.
        std::weak_ptr<const void> Lifetime() const { return m_Lifetime; }

    private:
        const View& m_View;
        bool m_Opaque = false;
        bool m_RetainedBacking = false;
        DrawableColorFormat m_ColorFormat = kDrawableRGBA8;
        LayerImage m_Shown;
        bool m_HasOverlay = false;
        std::shared_ptr<const void> m_Lifetime = std::make_shared<int>(0);
    };
}
