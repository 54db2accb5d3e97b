#include "Libraries/Plugins/iOS/InterstitielFeed.h"

#include <climits>
#include <string_view>

#include "Platform/Url/PlatformUrl.h"

namespace
{
    // The feed's keys after "Id:" and the record keys they fill.
    const struct
    {
        std::string_view marker;
        const char* key;
    } kEntryKeys[] = {
        {"Repeat:", "Repeat"},       {"Link:", "Link"},
        {"Itunesid:", "Itunesid"},   {"Image:", "Image"},
        {"Appname:", "Appname"},     {"Video:", "videoLink"},
        {"Headerimage:", "Headerimage"}, {"Logoimage:", "Logoimage"},
        {"Playimage:", "Playimage"}, {"Videoresolution:", "Videoresolution"},
        {"Survey:", "Survey"},
    };
    constexpr std::string_view kIdMarker = "Id:";

    // The value after the marker found at or after `from`, up to the next
    // ";"; `next` is the position after that ";". False when the marker or
    // the ";" is missing.
    bool ReadValue(std::string_view feed, size_t from, std::string_view marker, std::string& value, size_t& next)
    {
        const size_t at = feed.find(marker, from);
        if (at == std::string_view::npos)
            return false;
        const size_t start = at + marker.size();
        const size_t end = feed.find(';', start);
        if (end == std::string_view::npos)
            return false;
        value.assign(feed.substr(start, end - start));
        next = end + 1;
        return true;
    }
}

std::string PromoRecordKey(const std::string& id)
{
    return "ad_" + id;
}

int PromoInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    if (value > INT_MAX)
        value = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
    return static_cast<int>(negative ? -value : value);
}

PromoChoice ChoosePromo(const std::string& feedText, const PromoRecords& stored,
                        const std::function<bool(const std::string& url)>& installed)
{
    const std::string_view feed(feedText);
    PromoChoice choice;
    size_t marker = feed.find(kIdMarker);
    if (marker == std::string_view::npos)
    {
        choice.outcome = PromoChoice::kNoIdMarker;
        return choice;
    }
    std::string id;
    while (marker != std::string_view::npos)
    {
        const size_t afterMarker = marker + kIdMarker.size();
        size_t cursor = 0;
        if (!ReadValue(feed, marker, kIdMarker, id, cursor))
            break;  // an Id without its ";": nothing after it can be read
        const std::string key = PromoRecordKey(id);
        const auto found = stored.find(key);
        if (found != stored.end())
        {
            const auto value = [&](const char* name) {
                const auto it = found->second.find(name);
                return it != found->second.end() ? PromoInteger(it->second) : 0;
            };
            const int display = value("Display");
            if (display < value("Repeat"))
            {
                choice.outcome = PromoChoice::kChosen;
                choice.key = key;
                choice.record = found->second;
                choice.record["Display"] = std::to_string(display + 1);
                choice.wasStored = true;
                return choice;
            }
            marker = feed.find(kIdMarker, afterMarker);
            continue;
        }

        // The entry's keys lie before the next entry's "Id:": a key missing
        // here is never taken from the entry after it.
        const size_t nextMarker = feed.find(kIdMarker, cursor);
        const std::string_view entryText = feed.substr(0, nextMarker == std::string_view::npos ? feed.size() : nextMarker);
        PromoRecord record;
        record["Id"] = id;
        bool complete = true;
        for (const auto& entry : kEntryKeys)
        {
            std::string& slot = record[entry.key];
            if (!ReadValue(entryText, cursor, entry.marker, slot, cursor))
            {
                complete = false;
                break;
            }
        }
        if (!complete)
        {
            // A malformed entry: the search goes on at the next "Id:".
            marker = nextMarker;
            continue;
        }
        record["Display"] = "1";
        const std::string& appName = record["Appname"];
        const bool showable = !record["Link"].empty() && IsURLSchemeName(appName) && !installed(appName + "://");
        if (showable)
        {
            choice.outcome = PromoChoice::kChosen;
            choice.key = key;
            choice.record = std::move(record);
            return choice;
        }
        marker = feed.find(kIdMarker, cursor);
    }
    choice.outcome = PromoChoice::kNoneShowable;
    return choice;
}
