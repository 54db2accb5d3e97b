// Number texts and composite formatting (String.Format), invariant culture.

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"
#include "Platform/ManagedRuntime/Vu2RidPrivate.h"

namespace
{
    using System::Object;
    using System::String;

    [[noreturn]] void RaiseFormat(const char* message) { Vu2Rid::RaiseException("System", "FormatException", message); }

    const char kBadFormat[] = "Input string was not in a correct format.";
    const char kBadSpecifier[] = "Format specifier was invalid.";

    void AppendASCII(std::u16string& out, const char* text, size_t length) { out.append(text, text + length); }
    void AppendASCII(std::u16string& out, const std::string& text) { out.append(text.begin(), text.end()); }

    // A finite non-zero number as its shortest round-trip decimal digits:
    // value = 0.d1 d2 ... x 10^(exponent + 1), i.e. d1 is at 10^exponent.
    struct Decimal
    {
        bool negative = false;
        std::string digits;
        int exponent = 0;
    };

    template<class F>
    Decimal ShortestDecimal(F value)
    {
        char buffer[64];
        std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
        Decimal d;
        const char* p = buffer;
        if (*p == '-')
        {
            d.negative = true;
            ++p;
        }
        for (; p < r.ptr && *p != 'e'; ++p)
            if (*p != '.')
                d.digits += *p;
        if (p < r.ptr)
            std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, r.ptr, d.exponent);
        while (d.digits.size() > 1 && d.digits.back() == '0')
            d.digits.pop_back();
        return d;
    }

    // Round-trip text: exponent form for decimal exponents up to -5 or from 15.
    template<class F>
    void AppendFloating(std::u16string& out, F value)
    {
        if (std::isnan(value))
        {
            out += u"NaN";
            return;
        }
        if (std::isinf(value))
        {
            out += value < 0 ? u"-Infinity" : u"Infinity";
            return;
        }
        if (value == 0)
        {
            out += std::signbit(value) ? u"-0" : u"0";
            return;
        }
        Decimal d = ShortestDecimal(value);
        std::string text = d.negative ? "-" : "";
        const int count = static_cast<int>(d.digits.size());
        if (d.exponent <= -5 || d.exponent >= 15)
        {
            text += d.digits[0];
            if (count > 1)
            {
                text += '.';
                text.append(d.digits, 1, std::string::npos);
            }
            char exponent[16];
            snprintf(exponent, sizeof(exponent), "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
            text += exponent;
        }
        else if (d.exponent < 0)
            text += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
        else if (count <= d.exponent + 1)
            text += d.digits + std::string(static_cast<size_t>(d.exponent + 1 - count), '0');
        else
            text += d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." + d.digits.substr(static_cast<size_t>(d.exponent + 1));
        AppendASCII(out, text);
    }

    // "F" with the given decimals, halves away from zero on the round-trip digits.
    void AppendFixed(std::u16string& out, Decimal d, int decimals)
    {
        // Digits kept: those at 10^exponent down to 10^-decimals.
        int keep = d.exponent + 1 + decimals;
        std::string digits = d.digits;
        int exponent = d.exponent;
        if (keep < 0)
            digits.clear();
        else if (keep < static_cast<int>(digits.size()))
        {
            bool up = digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (up)
            {
                int i = keep - 1;
                while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                    digits[static_cast<size_t>(i--)] = '0';
                if (i >= 0)
                    ++digits[static_cast<size_t>(i)];
                else
                {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                }
            }
        }
        // Lay out integer and fraction parts from the digits at 10^exponent.
        std::string integer, fraction;
        for (int power = std::max(exponent, 0); power >= -decimals; --power)
        {
            int index = exponent - power;
            char c = index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
            (power >= 0 ? integer : fraction) += c;
        }
        bool allZero = integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
        std::string text = d.negative && !allZero ? "-" : "";
        text += integer;
        if (decimals > 0)
            text += "." + fraction;
        AppendASCII(out, text);
    }

    enum class NumberKind { kSigned, kUnsigned, kSingle, kDouble, kNone };

    struct Number
    {
        NumberKind kind = NumberKind::kNone;
        int64_t i = 0;
        uint64_t u = 0;
        double f = 0;
        int bytes = 0;
    };

    Number NumberOf(Object* object)
    {
        Number n;
        Vu2RidClass* klass = vu2rid_object_get_class(object);
        if (klass == nullptr || !klass->isValueType || klass->isEnum)
            return n;
        const void* value = vu2rid_object_unbox(object);
        n.bytes = klass->valueSize;
        switch (klass->byvalType.elementType)
        {
            case kVu2RidTypeI1: n.kind = NumberKind::kSigned; n.i = *static_cast<const int8_t*>(value); break;
            case kVu2RidTypeI2: n.kind = NumberKind::kSigned; n.i = *static_cast<const int16_t*>(value); break;
            case kVu2RidTypeI4: n.kind = NumberKind::kSigned; n.i = *static_cast<const int32_t*>(value); break;
            case kVu2RidTypeI8: case kVu2RidTypeI: n.kind = NumberKind::kSigned; n.i = *static_cast<const int64_t*>(value); break;
            case kVu2RidTypeU1: n.kind = NumberKind::kUnsigned; n.u = *static_cast<const uint8_t*>(value); break;
            case kVu2RidTypeU2: n.kind = NumberKind::kUnsigned; n.u = *static_cast<const uint16_t*>(value); break;
            case kVu2RidTypeU4: n.kind = NumberKind::kUnsigned; n.u = *static_cast<const uint32_t*>(value); break;
            case kVu2RidTypeU8: case kVu2RidTypeU: n.kind = NumberKind::kUnsigned; n.u = *static_cast<const uint64_t*>(value); break;
            case kVu2RidTypeR4: n.kind = NumberKind::kSingle; n.f = *static_cast<const float*>(value); break;
            case kVu2RidTypeR8: n.kind = NumberKind::kDouble; n.f = *static_cast<const double*>(value); break;
            default: break;
        }
        return n;
    }

    bool IsInteger(const Number& n) { return n.kind == NumberKind::kSigned || n.kind == NumberKind::kUnsigned; }

    void AppendDefault(std::u16string& out, const Number& n)
    {
        switch (n.kind)
        {
            case NumberKind::kSigned: Vu2Rid::AppendText(out, n.i); break;
            case NumberKind::kUnsigned: Vu2Rid::AppendText(out, n.u); break;
            case NumberKind::kSingle: AppendFloating(out, static_cast<float>(n.f)); break;
            default: AppendFloating(out, n.f); break;
        }
    }

    Decimal DecimalOf(const Number& n)
    {
        Decimal d;
        if (IsInteger(n))
        {
            uint64_t magnitude = n.kind == NumberKind::kUnsigned ? n.u : n.i < 0 ? 0 - static_cast<uint64_t>(n.i) : static_cast<uint64_t>(n.i);
            d.negative = n.kind == NumberKind::kSigned && n.i < 0;
            d.digits = std::to_string(magnitude);
            d.exponent = static_cast<int>(d.digits.size()) - 1;
            return d;
        }
        if (n.f == 0)
        {
            d.digits = "0";
            d.negative = std::signbit(n.f);
            return d;
        }
        return n.kind == NumberKind::kSingle ? ShortestDecimal(static_cast<float>(n.f)) : ShortestDecimal(n.f);
    }

    // One formatted number; raises FormatException for a format this library lacks.
    void AppendFormattedNumber(std::u16string& out, const Number& n, std::u16string_view format)
    {
        if (format.empty())
        {
            AppendDefault(out, n);
            return;
        }
        char16_t specifier = format[0];
        int precision = -1;
        if (format.size() > 1)
        {
            if (format.size() > 3)
                RaiseFormat(kBadSpecifier);
            precision = 0;
            for (size_t i = 1; i < format.size(); ++i)
            {
                if (format[i] < u'0' || format[i] > u'9')
                    RaiseFormat(kBadSpecifier);
                precision = precision * 10 + (format[i] - u'0');
            }
        }
        switch (specifier)
        {
            case u'G': case u'g': case u'R': case u'r':
                if (precision >= 0)
                    RaiseFormat(kBadSpecifier);
                AppendDefault(out, n);
                return;
            case u'F': case u'f':
            {
                if (!IsInteger(n) && (std::isnan(n.f) || std::isinf(n.f)))
                {
                    AppendDefault(out, n);
                    return;
                }
                AppendFixed(out, DecimalOf(n), precision < 0 ? 2 : precision);
                return;
            }
            case u'D': case u'd':
            {
                if (!IsInteger(n))
                    RaiseFormat(kBadSpecifier);
                Decimal d = DecimalOf(n);
                if (d.negative)
                    out += u'-';
                if (precision > static_cast<int>(d.digits.size()))
                    out.append(static_cast<size_t>(precision) - d.digits.size(), u'0');
                AppendASCII(out, d.digits);
                return;
            }
            case u'X': case u'x':
            {
                if (!IsInteger(n))
                    RaiseFormat(kBadSpecifier);
                uint64_t bits = n.kind == NumberKind::kUnsigned ? n.u : static_cast<uint64_t>(n.i);
                if (n.bytes < 8)
                    bits &= (uint64_t{1} << (n.bytes * 8)) - 1;
                char buffer[32];
                int length = snprintf(buffer, sizeof(buffer), specifier == u'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
                if (precision > length)
                    out.append(static_cast<size_t>(precision - length), u'0');
                AppendASCII(out, buffer, static_cast<size_t>(length));
                return;
            }
            default:
                RaiseFormat(kBadSpecifier);
        }
    }

    void AppendFormatted(std::u16string& out, Object* argument, std::u16string_view format)
    {
        if (argument == nullptr)
            return;
        Number n = NumberOf(argument);
        if (n.kind != NumberKind::kNone)
        {
            AppendFormattedNumber(out, n, format);
            return;
        }
        Vu2RidClass* klass = vu2rid_object_get_class(argument);
        if (klass != nullptr && klass->isEnum && !format.empty())
        {
            if (format == u"G" || format == u"g")
                Vu2Rid::AppendObjectText(out, argument);
            else if (format == u"D" || format == u"d")
                AppendDefault(out, NumberOf(Vu2Rid::Detail::Box(klass->elementClass, vu2rid_object_unbox(argument))));
            else
                RaiseFormat(kBadSpecifier);
            return;
        }
        // Other arguments are not formattable: the format is theirs to ignore.
        Vu2Rid::AppendObjectText(out, argument);
    }

    bool IsSpace(char16_t c) { return c == u' '; }
}

namespace Vu2Rid
{
    void AppendText(std::u16string& out, bool value) { out += value ? u"True" : u"False"; }
    void AppendText(std::u16string& out, char16_t value) { out += value; }

    void AppendText(std::u16string& out, int64_t value)
    {
        char buffer[24];
        std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
        AppendASCII(out, buffer, static_cast<size_t>(r.ptr - buffer));
    }

    void AppendText(std::u16string& out, uint64_t value)
    {
        char buffer[24];
        std::to_chars_result r = std::to_chars(buffer, buffer + sizeof(buffer), value);
        AppendASCII(out, buffer, static_cast<size_t>(r.ptr - buffer));
    }

    void AppendText(std::u16string& out, float value) { AppendFloating(out, value); }
    void AppendText(std::u16string& out, double value) { AppendFloating(out, value); }

    System::String* FormatArguments(System::String* format, System::Object* const* args, int32_t count)
    {
        if (format == nullptr)
            RaiseArgumentNull("format");
        std::u16string out;
        const char16_t* p = format->Chars();
        const char16_t* end = p + format->m_Length;
        while (p < end)
        {
            char16_t c = *p++;
            if (c == u'}')
            {
                if (p < end && *p == u'}')
                {
                    out += u'}';
                    ++p;
                    continue;
                }
                RaiseFormat(kBadFormat);
            }
            if (c != u'{')
            {
                out += c;
                continue;
            }
            if (p < end && *p == u'{')
            {
                out += u'{';
                ++p;
                continue;
            }
            // {index[,alignment][:format]}
            if (p == end || *p < u'0' || *p > u'9')
                RaiseFormat(kBadFormat);
            int32_t index = 0;
            while (p < end && *p >= u'0' && *p <= u'9')
            {
                index = index * 10 + (*p++ - u'0');
                if (index >= 1000000)
                    RaiseFormat(kBadFormat);
            }
            while (p < end && IsSpace(*p))
                ++p;
            int32_t alignment = 0;
            bool leftAlign = false;
            if (p < end && *p == u',')
            {
                ++p;
                while (p < end && IsSpace(*p))
                    ++p;
                if (p < end && *p == u'-')
                {
                    leftAlign = true;
                    ++p;
                }
                if (p == end || *p < u'0' || *p > u'9')
                    RaiseFormat(kBadFormat);
                while (p < end && *p >= u'0' && *p <= u'9')
                {
                    alignment = alignment * 10 + (*p++ - u'0');
                    if (alignment >= 1000000)
                        RaiseFormat(kBadFormat);
                }
                while (p < end && IsSpace(*p))
                    ++p;
            }
            std::u16string_view itemFormat;
            if (p < end && *p == u':')
            {
                const char16_t* start = ++p;
                while (p < end && *p != u'}' && *p != u'{')
                    ++p;
                itemFormat = std::u16string_view(start, static_cast<size_t>(p - start));
            }
            if (p == end || *p != u'}')
                RaiseFormat(kBadFormat);
            ++p;
            if (index >= count)
                RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
            std::u16string item;
            AppendFormatted(item, args[index], itemFormat);
            size_t width = static_cast<size_t>(alignment);
            if (!leftAlign && item.size() < width)
                out.append(width - item.size(), u' ');
            out += item;
            if (leftAlign && item.size() < width)
                out.append(width - item.size(), u' ');
        }
        return System::String::New(out);
    }
}
