// Regex.Replace: a small cache of compiled PCRE2 patterns.

#include "Platform/ManagedRuntime/Vu2RidRegex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace
{
    constexpr size_t kCacheSize = 15;
    constexpr uint32_t kMatchLimit = 10000000;

    typedef std::shared_ptr<pcre2_code_16> Code;

    struct CachedPattern
    {
        std::u16string pattern;
        Code code;
    };

    std::mutex s_CacheMutex;
    // Most recently used last.
    std::vector<CachedPattern>* s_Cache;

    PCRE2_SPTR16 Units(const char16_t* text) { return reinterpret_cast<PCRE2_SPTR16>(text); }

    Code Compile(System::String* pattern)
    {
        std::u16string key(pattern->View());
        {
            std::lock_guard<std::mutex> lock(s_CacheMutex);
            if (s_Cache == nullptr)
                s_Cache = new std::vector<CachedPattern>();
            for (size_t i = 0; i < s_Cache->size(); ++i)
                if ((*s_Cache)[i].pattern == key)
                {
                    CachedPattern found = std::move((*s_Cache)[i]);
                    s_Cache->erase(s_Cache->begin() + static_cast<ptrdiff_t>(i));
                    s_Cache->push_back(found);
                    return found.code;
                }
        }
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        pcre2_code_16* compiled = pcre2_compile_16(Units(pattern->Chars()), static_cast<PCRE2_SIZE>(pattern->m_Length),
                                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_UCP, &error, &errorOffset, nullptr);
        if (compiled == nullptr)
        {
            PCRE2_UCHAR16 buffer[256];
            pcre2_get_error_message_16(error, buffer, sizeof(buffer) / sizeof(buffer[0]));
            std::string reason;
            for (const PCRE2_UCHAR16* p = buffer; *p != 0; ++p)
                reason += static_cast<char>(*p < 0x80 ? *p : '?');
            std::string message = "parsing \"" + pattern->ToUTF8() + "\" - " + reason + " at offset " + std::to_string(errorOffset) + ".";
            Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
        }
        Code code(compiled, pcre2_code_free_16);
        std::lock_guard<std::mutex> lock(s_CacheMutex);
        if (s_Cache->size() == kCacheSize)
            s_Cache->erase(s_Cache->begin());
        s_Cache->push_back({key, code});
        return code;
    }

    bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    void AppendGroup(std::u16string& out, const char16_t* subject, const PCRE2_SIZE* ovector, uint32_t group)
    {
        PCRE2_SIZE start = ovector[2 * group], end = ovector[2 * group + 1];
        if (start != PCRE2_UNSET && end >= start)
            out.append(subject + start, end - start);
    }

    // The replacement text of one match.
    void Substitute(std::u16string& out, std::u16string_view replacement, const char16_t* subject, const PCRE2_SIZE* ovector, uint32_t groups)
    {
        for (size_t i = 0; i < replacement.size(); ++i)
        {
            char16_t c = replacement[i];
            if (c != u'$' || i + 1 == replacement.size())
            {
                out += c;
                continue;
            }
            char16_t next = replacement[i + 1];
            if (next == u'$')
            {
                out += u'$';
                ++i;
                continue;
            }
            if (next == u'{')
            {
                size_t close = replacement.find(u'}', i + 2);
                uint32_t group = 0;
                bool digits = close != std::u16string_view::npos && close > i + 2;
                for (size_t k = i + 2; digits && k < close; ++k)
                {
                    digits = IsDigit(replacement[k]) && group < 100000;
                    group = group * 10 + static_cast<uint32_t>(replacement[k] - u'0');
                }
                if (digits && group < groups)
                {
                    AppendGroup(out, subject, ovector, group);
                    i = close;
                    continue;
                }
                out += c;
                continue;
            }
            // $n: the longest run of digits that names a group.
            uint32_t group = 0;
            size_t used = 0;
            uint32_t value = 0;
            for (size_t k = i + 1; k < replacement.size() && IsDigit(replacement[k]) && value < 100000; ++k)
            {
                value = value * 10 + static_cast<uint32_t>(replacement[k] - u'0');
                if (value < groups)
                {
                    group = value;
                    used = k - i;
                }
            }
            if (used == 0)
            {
                out += c;
                continue;
            }
            AppendGroup(out, subject, ovector, group);
            i += used;
        }
    }
}

namespace System::Text::RegularExpressions
{
    String* Regex::Replace(String* input, String* pattern, String* replacement)
    {
        if (input == nullptr)
            Vu2Rid::RaiseArgumentNull("input");
        if (pattern == nullptr)
            Vu2Rid::RaiseArgumentNull("pattern");
        if (replacement == nullptr)
            Vu2Rid::RaiseArgumentNull("replacement");
        Code code = Compile(pattern);
        std::unique_ptr<pcre2_match_data_16, void (*)(pcre2_match_data_16*)> match(
            pcre2_match_data_create_from_pattern_16(code.get(), nullptr), pcre2_match_data_free_16);
        std::unique_ptr<pcre2_match_context_16, void (*)(pcre2_match_context_16*)> context(pcre2_match_context_create_16(nullptr),
                                                                                            pcre2_match_context_free_16);
        if (match == nullptr || context == nullptr)
            Vu2Rid::RaiseException("System", "OutOfMemoryException", "Insufficient memory for the regular expression.");
        pcre2_set_match_limit_16(context.get(), kMatchLimit);

        const char16_t* subject = input->Chars();
        const PCRE2_SIZE length = static_cast<PCRE2_SIZE>(input->m_Length);
        std::u16string out;
        PCRE2_SIZE from = 0;
        PCRE2_SIZE copied = 0;
        bool replacedAny = false;
        while (from <= length)
        {
            int result = pcre2_match_16(code.get(), Units(subject), length, from, 0, match.get(), context.get());
            if (result == PCRE2_ERROR_NOMATCH)
                break;
            if (result < 0)
            {
                if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT)
                    Vu2Rid::RaiseException("System", "InvalidOperationException", "The regular expression exceeded its match limit.");
                break;
            }
            const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(match.get());
            PCRE2_SIZE start = ovector[0], end = ovector[1];
            if (start < copied || end < start)
                break;   // \K tricks that move the match backwards: stop replacing
            out.append(subject + copied, start - copied);
            Substitute(out, replacement->View(), subject, ovector, pcre2_get_ovector_count_16(match.get()));
            replacedAny = true;
            copied = end;
            // After an empty match, go on one unit further.
            if (end == start)
            {
                PCRE2_SIZE step = end + 1 < length && subject[end] >= 0xD800 && subject[end] <= 0xDBFF &&
                                          subject[end + 1] >= 0xDC00 && subject[end + 1] <= 0xDFFF
                                      ? 2
                                      : 1;
                if (end < length)
                    out.append(subject + end, step);
                copied = end + step;
                from = end + step;
            }
            else
                from = end;
        }
        if (!replacedAny)
            return input;
        if (copied < length)
            out.append(subject + copied, length - copied);
        return String::New(out);
    }
}

VU2RID_DESCRIBE(System::Text::RegularExpressions::Regex) { VU2RID_METHOD(Replace); }
