#include "EngineScriptingAPI/Text/TextGenerationSettings.h"

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Text/Font.h"

VU2RID_DESCRIBE(ZuvevEngine::TextGenerationSettings)
{
    VU2RID_FIELD(font);
    VU2RID_FIELD(color);
    VU2RID_FIELD(fontSize);
    VU2RID_FIELD(lineSpacing);
    VU2RID_FIELD(richText);
    VU2RID_FIELD(scaleFactor);
    VU2RID_FIELD(fontStyle);
    VU2RID_FIELD(textAnchor);
    VU2RID_FIELD(alignByGeometry);
    VU2RID_FIELD(resizeTextForBestFit);
    VU2RID_FIELD(resizeTextMinSize);
    VU2RID_FIELD(resizeTextMaxSize);
    VU2RID_FIELD(updateBounds);
    VU2RID_FIELD(verticalOverflow);
    VU2RID_FIELD(horizontalOverflow);
    VU2RID_FIELD(generationExtents);
    VU2RID_FIELD(pivot);
    VU2RID_FIELD(generateOutOfBounds);
    c.Method<static_cast<bool (Self::*)(ZuvevEngine::TextGenerationSettings) const>(&Self::Equals)>("Equals");
    VU2RID_PRIVATE_METHOD(CompareColors);
    VU2RID_PRIVATE_METHOD(CompareVector2);
}

namespace ZuvevEngine
{
    bool TextGenerationSettings::CompareColors(Color left, Color right)
    {
        return Mathf::Approximately(left.r, right.r) && Mathf::Approximately(left.g, right.g) && Mathf::Approximately(left.b, right.b) &&
               Mathf::Approximately(left.a, right.a);
    }

    bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
    {
        return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
    }

    // The order is part of the contract: a cache hit pays for every test, the
    // font's last. The best-fit bounds are compared twice, as they always were.
    bool TextGenerationSettings::Equals(TextGenerationSettings other) const
    {
        return CompareColors(color, other.color) && fontSize == other.fontSize && Mathf::Approximately(scaleFactor, other.scaleFactor) &&
               resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize &&
               Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle && richText == other.richText &&
               textAnchor == other.textAnchor && alignByGeometry == other.alignByGeometry &&
               resizeTextForBestFit == other.resizeTextForBestFit && resizeTextMinSize == other.resizeTextMinSize &&
               resizeTextMaxSize == other.resizeTextMaxSize && updateBounds == other.updateBounds &&
               horizontalOverflow == other.horizontalOverflow && verticalOverflow == other.verticalOverflow &&
               CompareVector2(generationExtents, other.generationExtents) && CompareVector2(pivot, other.pivot) &&
               generateOutOfBounds == other.generateOutOfBounds && font == other.font;
    }
}
