#include "Platform/Display/ImageView.h"

#include <fstream>
#include <iterator>

#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Platform/Folders/PlatformFolders.h"

namespace display
{
    namespace
    {
        UserInterfaceIdiom s_Idiom = kIdiomPhone;
        ImageDecoder s_Decoder;
        std::vector<std::string> s_Lookups;

        // A file name of the application folder itself: no folders, no NUL.
        bool IsBundleFileName(const std::string& name)
        {
            return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
        }

        bool ReadBundleFile(const std::string& fileName, std::vector<uint8_t>& bytes)
        {
            if (!IsBundleFileName(fileName))
                return false;
            std::ifstream file(std::string(ZuvevApplicationDir()) + "/" + fileName, std::ios::binary);
            if (!file)
                return false;
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return !file.bad();
        }

        std::shared_ptr<const Image> Decode(const uint8_t* bytes, size_t length, const std::string& name)
        {
            if (!s_Decoder || length == 0)
                return nullptr;
            auto image = std::make_shared<Image>();
            if (!s_Decoder(bytes, length, *image) || image->width <= 0 || image->height <= 0 ||
                image->pixels.size() != size_t(image->width) * size_t(image->height) * 4)
                return nullptr;
            image->name = name;
            return image;
        }
    }

    UserInterfaceIdiom CurrentUserInterfaceIdiom() { return s_Idiom; }
    void SetUserInterfaceIdiom(UserInterfaceIdiom idiom) { s_Idiom = idiom; }

    void SetImageDecoder(ImageDecoder decoder) { s_Decoder = std::move(decoder); }

    std::shared_ptr<const Image> ImageWithData(const std::string& bytes, const std::string& name)
    {
        return Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
    }

    std::shared_ptr<const Image> ImageNamed(const std::string& name)
    {
        s_Lookups.push_back("catalogue " + name);
        std::unique_ptr<PlatformDataAsset> asset = PlatformOpenDataAsset(name);
        return asset != nullptr ? Decode(asset->Data(), size_t(asset->Length()), name) : nullptr;
    }

    std::shared_ptr<const Image> ImageWithContentsOfResource(const std::string& name, const std::string& type)
    {
        const std::string fileName = type.empty() ? name : name + "." + type;
        s_Lookups.push_back("resource " + fileName);
        std::vector<uint8_t> bytes;
        return ReadBundleFile(fileName, bytes) ? Decode(bytes.data(), bytes.size(), fileName) : nullptr;
    }

    const std::vector<std::string>& ImageLookups() { return s_Lookups; }
    void ResetImageLookups() { s_Lookups.clear(); }

    ImageView::ImageView(std::shared_ptr<const Image> image)
        : View(image != nullptr ? Rect{ 0.0, 0.0, double(image->width), double(image->height) } : Rect{}), m_Image(std::move(image))
    {
        SetUserInteractionEnabled(false);
    }

    ActivityIndicatorView::ActivityIndicatorView(int style) : View(Rect{ 0.0, 0.0, style == 0 ? 37.0 : 20.0, style == 0 ? 37.0 : 20.0 }), m_Style(style) {}

    void ActivityIndicatorView::SetCenter(double x, double y)
    {
        const Rect frame = Frame();
        SetFrame({ x - frame.width / 2.0, y - frame.height / 2.0, frame.width, frame.height });
    }

    bool BundleHasInterfaceFile(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        return ReadBundleFile(name + ".nib", bytes);
    }

    std::vector<std::unique_ptr<View>> LoadInterfaceFile(const std::string& name)
    {
        std::vector<std::unique_ptr<View>> objects;
        if (BundleHasInterfaceFile(name))
        {
            const Screen* screen = MainScreen();
            objects.push_back(std::make_unique<InterfaceFileView>(screen != nullptr ? screen->Bounds() : Rect{}, name + ".nib"));
        }
        return objects;
    }
}
