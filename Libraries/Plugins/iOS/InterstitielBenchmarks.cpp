// The cross-promotion's feed selection: a 50-entry feed whose first 49
// advertisements are stored and exhausted, so that the choice walks every
// entry and reads the last one whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Libraries/Plugins/iOS/InterstitielFeed.h"

namespace
{
    const int kEntries = 50;

    std::string Feed()
    {
        std::string feed;
        for (int i = 0; i < kEntries; ++i)
        {
            const std::string id = std::to_string(100 + i);
            feed += "Id:" + id + ";Repeat:3;Link:https://store.example/" + id + ";Itunesid:" + id + "0000;Image:https://img.example/" + id +
                    ".png;Appname:game" + id + ";Video:;Headerimage:https://img.example/h" + id + ".png;Logoimage:https://img.example/l" +
                    id + ".png;Playimage:https://img.example/p" + id + ".png;Videoresolution:640x360;Survey:no;\n";
        }
        return feed;
    }

    PromoRecords Exhausted()
    {
        PromoRecords stored;
        for (int i = 0; i + 1 < kEntries; ++i)
        {
            const std::string id = std::to_string(100 + i);
            stored["ad_" + id] = {{"Id", id}, {"Repeat", "3"}, {"Display", "3"}, {"Link", "https://store.example/" + id}};
        }
        return stored;
    }

    // The same walk written out with std::string::find.
    PromoRecord BaselineChoose(const std::string& feed, const PromoRecords& stored)
    {
        static const char* const markers[] = {"Repeat:", "Link:", "Itunesid:", "Image:", "Appname:", "Video:", "Headerimage:",
                                              "Logoimage:", "Playimage:", "Videoresolution:", "Survey:"};
        static const char* const keys[] = {"Repeat", "Link", "Itunesid", "Image", "Appname", "videoLink", "Headerimage",
                                           "Logoimage", "Playimage", "Videoresolution", "Survey"};
        size_t at = feed.find("Id:");
        while (at != std::string::npos)
        {
            const size_t start = at + 3;
            const size_t end = feed.find(';', start);
            if (end == std::string::npos)
                break;
            const std::string id = feed.substr(start, end - start);
            const auto found = stored.find("ad_" + id);
            if (found != stored.end())
            {
                const int display = atoi(found->second.at("Display").c_str());
                if (display < atoi(found->second.at("Repeat").c_str()))
                    return found->second;
                at = feed.find("Id:", start);
                continue;
            }
            PromoRecord record;
            record["Id"] = id;
            size_t cursor = end + 1;
            bool complete = true;
            for (int k = 0; k < 11 && complete; ++k)
            {
                const size_t m = feed.find(markers[k], cursor);
                const size_t v = m == std::string::npos ? m : m + strlen(markers[k]);
                const size_t e = v == std::string::npos ? v : feed.find(';', v);
                if (e == std::string::npos)
                    complete = false;
                else
                {
                    record[keys[k]] = feed.substr(v, e - v);
                    cursor = e + 1;
                }
            }
            if (complete && !record["Link"].empty())
            {
                record["Display"] = "1";
                return record;
            }
            at = feed.find("Id:", cursor);
        }
        return PromoRecord();
    }

    void BM_CrossPromoFeedSelection(benchmark::State& state)
    {
        const std::string feed = Feed();
        const PromoRecords stored = Exhausted();
        for (auto _ : state)
        {
            PromoChoice choice = ChoosePromo(feed, stored, [](const std::string&) { return false; });
            benchmark::DoNotOptimize(choice);
        }
    }
    BENCHMARK(BM_CrossPromoFeedSelection);

    void BM_CrossPromoFeedSelection_Baseline(benchmark::State& state)
    {
        const std::string feed = Feed();
        const PromoRecords stored = Exhausted();
        for (auto _ : state)
        {
            PromoRecord choice = BaselineChoose(feed, stored);
            benchmark::DoNotOptimize(choice);
        }
    }
    BENCHMARK(BM_CrossPromoFeedSelection_Baseline);
}
