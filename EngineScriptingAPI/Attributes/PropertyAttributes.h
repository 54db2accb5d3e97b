#pragma once
// The attributes that say how a serialized field is presented: a header
// above it, a value range, a tooltip, space before it, a text area of some
// lines, or not at all (HideInInspector). They only carry data; the player
// never reads them.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    // The base of the presenting attributes of fields.
    class PropertyAttribute : public System::Attribute
    {
        VU2RID_CLASS(PropertyAttribute, System::Attribute)
    };

    // Fields; several; inherited.
    class HeaderAttribute : public PropertyAttribute
    {
        VU2RID_CLASS(HeaderAttribute, PropertyAttribute)
    public:
        System::String* headerText;

        void Ctor(System::String* header) { headerText = header; }
    };

    // Fields; one; inherited.
    class RangeAttribute : public PropertyAttribute
    {
        VU2RID_CLASS(RangeAttribute, PropertyAttribute)
    public:
        float minValue;
        float maxValue;

        void Ctor(float min, float max)
        {
            minValue = min;
            maxValue = max;
        }
    };

    // Fields; one; inherited.
    class TooltipAttribute : public PropertyAttribute
    {
        VU2RID_CLASS(TooltipAttribute, PropertyAttribute)
    public:
        System::String* tooltipText;

        void Ctor(System::String* tooltip) { tooltipText = tooltip; }
    };

    // Fields; several; inherited. Without an argument the height is 8.
    class SpaceAttribute : public PropertyAttribute
    {
        VU2RID_CLASS(SpaceAttribute, PropertyAttribute)
    public:
        static constexpr float kDefaultHeight = 8.0F;

        float spaceHeight;

        void Ctor() { spaceHeight = kDefaultHeight; }
        void Ctor(float height) { spaceHeight = height; }
    };

    // Fields; one; inherited.
    class TextAreaAttribute : public PropertyAttribute
    {
        VU2RID_CLASS(TextAreaAttribute, PropertyAttribute)
    public:
        int32_t minLineCount;
        int32_t maxLineCount;

        void Ctor(int32_t minLines, int32_t maxLines)
        {
            minLineCount = minLines;
            maxLineCount = maxLines;
        }
    };

    class HideInInspector : public System::Attribute
    {
        VU2RID_CLASS(HideInInspector, System::Attribute)
    };

    void RegisterPropertyAttributes(Vu2RidImage* image, const char* nameSpace);
}
