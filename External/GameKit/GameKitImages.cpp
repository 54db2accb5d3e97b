#include "External/GameKit/GameKitImages.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace GameCenter
{
    namespace
    {
        const int kPlaceholderSize = 76;

        ::Texture2D* NewTexture(int width, int height)
        {
            ::Texture2D* texture = ZUVEV_NEW(::Texture2D, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(texture);
            texture->Reset();
            if (width <= 0 || height <= 0 || !texture->InitTexture(width, height, kTexFormatARGB32, 0, 1, -1, 0))
                texture->InitTexture(kPlaceholderSize, kPlaceholderSize, kTexFormatARGB32, 0, 1, -1, 0);
            return texture;
        }
    }

    ScriptingObjectPtr GCImageToTexture2D(const Image& image)
    {
        ::Texture2D* texture = NewTexture(image.width, image.height);
        if (!image.png.empty())
            LoadMemoryBufferIntoTexture(*texture, image.png.data(), image.png.size(), kLoadImageUncompressed, false);
        texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return Scripting::ScriptingWrapperFor(texture);
    }

    ScriptingObjectPtr CreateEmptyUserImage()
    {
        ::Texture2D* texture = NewTexture(kPlaceholderSize, kPlaceholderSize);
        texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return Scripting::ScriptingWrapperFor(texture);
    }

    ScriptingObjectPtr CreateUserImage(const Image* image) { return image != nullptr ? GCImageToTexture2D(*image) : CreateEmptyUserImage(); }
}
