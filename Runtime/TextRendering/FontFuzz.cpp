// libFuzzer target of the font: arbitrary bytes opened as a serialized file,
// each font object read through its stored type tree by the checked reader,
// woken as a loaded font (its embedded data opened by FreeType, its device
// faces found through the table double of the platform's lookup) and asked to
// cache a rich-text string taken from the input's last bytes at three sizes,
// on the null device. A crash, a hang, a huge allocation or a sanitizer
// report is a fault. WriteFontFuzzSeeds writes the seeds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/Testing/FontFuzzStart.h"

using TextRenderingPrivate::Font;

namespace
{
    const size_t kTextBytes = 48;

    void ReadWakeAndCache(CacheReaderBase& back, size_t start, size_t size, const TypeTree& stored, const std::vector<uint16_t>& text)
    {
        Font* font = ZUVEV_NEW_ALIGNED(Font, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(font);
        font->Reset();
        SafeBinaryRead reader;
        reader.Init(stored.Root(), (int64_t)start, (int64_t)size, 0, kMemDefault).InitRead(back, start, size);
        if (reader.BeginTransfer("Base", "Font", nullptr, true) != SafeBinaryRead::kNotFound)
        {
            font->VirtualRedirectTransfer(reader);
            reader.EndTransfer();
        }
        reader.GetCachedReader().End();
        // References do not resolve here: a dynamic font gets a cache texture of its own.
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        font->m_Texture = texture;
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        std::vector<TextRenderingPrivate::TextFormatChange> formats;
        TextRenderingPrivate::GetFormatString(text.data(), (int)text.size(), formats);
        for (int size : {0, 13, 60})
            font->CacheFontForText(text.data(), (int)text.size(), size, 1.0F, 0, formats);
        DestroySingleObject(font);
        DestroySingleObject(texture);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (FontTest::StartFontFuzzing(), true);
    (void)started;
    // The input's last bytes, as UTF-16 units, are the text to cache.
    const size_t textBytes = size < kTextBytes ? size & ~(size_t)1 : kTextBytes;
    std::vector<uint16_t> text(textBytes / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = (uint16_t)(data[size - textBytes + 2 * i] | (data[size - textBytes + 2 * i + 1] << 8));

    ForEachFuzzedObject(data, size, 2, [&](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        if (stored != nullptr)
            ReadWakeAndCache(back, start, byteSize, *stored, text);
    });
    return 0;
}
