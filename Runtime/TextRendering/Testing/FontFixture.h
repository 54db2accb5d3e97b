#pragma once
// For the text rendering tests (test code only): a recording device as the
// current one (Texture2DOnRecordingDeviceTest), and the fonts a test tracks
// destroyed after it with their textures and materials.

#include <vector>

#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

class FontOnRecordingDeviceTest : public Texture2DOnRecordingDeviceTest
{
protected:
    void TearDown() override
    {
        for (int id : m_Fonts)
            if (auto* font = dynamic_cast<TextRenderingPrivate::Font*>(Object::IDToPointer(id)))
                FontTest::DestroyFont(*font);
        Texture2DOnRecordingDeviceTest::TearDown();
    }
    // Destroyed after the test.
    TextRenderingPrivate::Font& Track(TextRenderingPrivate::Font& font)
    {
        m_Fonts.push_back(font.GetInstanceID());
        return font;
    }

private:
    std::vector<int> m_Fonts;
};
