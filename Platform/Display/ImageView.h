#pragma once
// Pictures and the views that show them, headless: images from the bundle's
// resources or from the asset catalogue, image views, the spinning activity
// indicator and views loaded from the bundle's compiled interface files.
// Nothing is drawn; each view keeps what it shows, and the lookups are kept
// in order (ImageLookups) so that a test can tell which picture was asked for.
//
// Bundle resources are files of the application folder (ZuvevApplicationDir)
// named "NAME.TYPE"; the catalogue is Platform/DataAssets; an interface file
// is "NAME.nib" in the application folder. Names that could reach outside
// those folders (a "/" or NUL, a ".." segment) find nothing.
//
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Display/PlatformDisplay.h"

namespace display
{
    // The device's kind of interface (a setting). kIdiomUnknown stands for a
    // system too old to answer the question.
    enum UserInterfaceIdiom
    {
        kIdiomUnknown = -1,
        kIdiomPhone = 0,
        kIdiomPad = 1,
    };
    UserInterfaceIdiom CurrentUserInterfaceIdiom();
    void SetUserInterfaceIdiom(UserInterfaceIdiom idiom);

    // A decoded picture: RGBA8, rows top first, and where it came from.
    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        std::string name;  // the resource's file name or the catalogue name
    };

    // Turns encoded bytes into an image (false: not a picture it reads).
    // The application installs one; without it nothing decodes.
    typedef std::function<bool(const uint8_t* bytes, size_t length, Image& image)> ImageDecoder;
    void SetImageDecoder(ImageDecoder decoder);

    // The catalogue's image of the name; null when the catalogue is absent,
    // holds no such name or the bytes do not decode.
    std::shared_ptr<const Image> ImageNamed(const std::string& name);
    // The bundle resource "name.type", decoded; null when missing or unreadable.
    std::shared_ptr<const Image> ImageWithContentsOfResource(const std::string& name, const std::string& type);

    // Encoded bytes from elsewhere (a download), decoded; null when they do
    // not decode. Not a lookup.
    std::shared_ptr<const Image> ImageWithData(const std::string& bytes, const std::string& name);

    // The lookups made so far, in order ("catalogue NAME" or "resource NAME.TYPE"),
    // and the reset.
    const std::vector<std::string>& ImageLookups();
    void ResetImageLookups();

    // Shows one image (or none) scaled into its bounds. Takes no touches
    // unless switched on: a touch goes to the view below.
    class ImageView : public View
    {
    public:
        explicit ImageView(const Rect& frame) : View(frame) { SetUserInteractionEnabled(false); }
        // A view the image's size (in points) showing it; an empty view for none.
        explicit ImageView(std::shared_ptr<const Image> image);
        const Image* GetImage() const { return m_Image.get(); }
        const std::shared_ptr<const Image>& SharedImage() const { return m_Image; }
        void SetImage(std::shared_ptr<const Image> image) { m_Image = std::move(image); }

    private:
        std::shared_ptr<const Image> m_Image;
    };

    // The spinning indicator: styles 0 large white, 1 white, 2 gray. Its
    // frame is its style's size (37 points square for the large one, else 20).
    class ActivityIndicatorView : public View
    {
    public:
        explicit ActivityIndicatorView(int style);
        int Style() const { return m_Style; }
        void StartAnimating() { m_Animating = true; }
        void StopAnimating() { m_Animating = false; }
        bool IsAnimating() const { return m_Animating; }
        // Moves the frame so that its centre is the point.
        void SetCenter(double x, double y);

    private:
        int m_Style;
        bool m_Animating = false;
    };

    // A view made from a compiled interface file; it records the file's name.
    class InterfaceFileView : public View
    {
    public:
        InterfaceFileView(const Rect& frame, std::string fileName) : View(frame), m_FileName(std::move(fileName)) {}
        const std::string& FileName() const { return m_FileName; }

    private:
        std::string m_FileName;
    };

    // Whether the bundle holds the compiled interface file "name.nib".
    bool BundleHasInterfaceFile(const std::string& name);
    // Its top-level objects (headless: one view the main screen's bounds),
    // owned by the caller; none when the file is missing.
    std::vector<std::unique_ptr<View>> LoadInterfaceFile(const std::string& name);
}
