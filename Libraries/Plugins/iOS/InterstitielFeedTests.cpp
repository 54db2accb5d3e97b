#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>

#include "Libraries/Plugins/iOS/InterstitielFeed.h"

namespace
{
    std::string Entry(const std::string& id, const std::string& repeat = "3", const std::string& link = "https://store.example/7",
                      const std::string& appName = "eggroll", const std::string& image = "https://img.example/7.png")
    {
        return "Id:" + id + ";Repeat:" + repeat + ";Link:" + link + ";Itunesid:12345;Image:" + image + ";Appname:" + appName +
               ";Video:;Headerimage:h;Logoimage:l;Playimage:p;Videoresolution:640x360;Survey:no;\n";
    }

    bool NothingInstalled(const std::string&) { return false; }

    // Runs the choice over a copy of the text in a buffer of exactly its size,
    // so that a read past the text is caught (ASan).
    PromoChoice ChooseExact(const std::string& feed, const PromoRecords& stored = {},
                            const std::function<bool(const std::string&)>& installed = NothingInstalled)
    {
        return ChoosePromo(std::string(feed.data(), feed.size()), stored, installed);
    }
}

TEST(InterstitielFeed, ANewEntryIsReadWhole_AndCountedOnce)
{
    const PromoChoice choice = ChooseExact("header text " + Entry("7"));
    ASSERT_EQ(PromoChoice::kChosen, choice.outcome);
    EXPECT_EQ("ad_7", choice.key);
    EXPECT_FALSE(choice.wasStored);
    const PromoRecord expected = {{"Id", "7"}, {"Repeat", "3"}, {"Link", "https://store.example/7"}, {"Itunesid", "12345"},
                                  {"Image", "https://img.example/7.png"}, {"Appname", "eggroll"}, {"videoLink", ""},
                                  {"Headerimage", "h"}, {"Logoimage", "l"}, {"Playimage", "p"}, {"Videoresolution", "640x360"},
                                  {"Survey", "no"}, {"Display", "1"}};
    EXPECT_EQ(expected, choice.record);
}

TEST(InterstitielFeed, StoredRecordsCountUpToRepeat_WithTheirStoredValues)
{
    const std::string feed = Entry("7", "3");
    PromoRecords stored;
    for (int display = 1; display <= 3; ++display)
    {
        const PromoChoice choice = ChooseExact(feed, stored);
        ASSERT_EQ(PromoChoice::kChosen, choice.outcome) << display;
        EXPECT_EQ(std::to_string(display), choice.record.at("Display"));
        stored[choice.key] = choice.record;
    }
    EXPECT_EQ(PromoChoice::kNoneShowable, ChooseExact(feed, stored).outcome);

    // A changed feed does not reach a stored record.
    stored["ad_7"]["Display"] = "1";
    const PromoChoice changed = ChooseExact(Entry("7", "9", "https://other.example", "other", "https://img.example/new.png"), stored);
    ASSERT_EQ(PromoChoice::kChosen, changed.outcome);
    EXPECT_TRUE(changed.wasStored);
    EXPECT_EQ("https://img.example/7.png", changed.record.at("Image"));
    EXPECT_EQ("3", changed.record.at("Repeat"));
    EXPECT_EQ("2", changed.record.at("Display"));
}

TEST(InterstitielFeed, SkipsInstalledLinklessAndExhaustedEntries_InFeedOrder)
{
    PromoRecords exhausted = {{"ad_1", {{"Id", "1"}, {"Repeat", "1"}, {"Display", "1"}}}};
    const PromoChoice second = ChooseExact(Entry("1") + Entry("2"), exhausted);
    ASSERT_EQ(PromoChoice::kChosen, second.outcome);
    EXPECT_EQ("ad_2", second.key);

    EXPECT_EQ(PromoChoice::kNoneShowable, ChooseExact(Entry("7", "3", "")).outcome);  // an empty link

    std::vector<std::string> asked;
    const auto installed = [&](const std::string& url) {
        asked.push_back(url);
        return url == "eggroll://";
    };
    EXPECT_EQ(PromoChoice::kNoneShowable, ChooseExact(Entry("7"), {}, installed).outcome);
    EXPECT_EQ(std::vector<std::string>{"eggroll://"}, asked);
    const PromoChoice other = ChooseExact(Entry("7") + Entry("8", "3", "https://l", "crate"), {}, installed);
    EXPECT_EQ("ad_8", other.key);

    // A repeat of 0 still shows a new entry once; text that is no number reads as 0.
    EXPECT_EQ(PromoChoice::kChosen, ChooseExact(Entry("5", "0")).outcome);
    PromoRecords noisy = {{"ad_5", {{"Repeat", "x2"}, {"Display", "0"}}}};
    EXPECT_EQ(PromoChoice::kNoneShowable, ChooseExact(Entry("5"), noisy).outcome);
    EXPECT_EQ(12, PromoInteger("12abc"));
    EXPECT_EQ(-3, PromoInteger(" -3"));
    EXPECT_EQ(0, PromoInteger(""));
    EXPECT_EQ(2147483647, PromoInteger("99999999999999999999"));
}

TEST(InterstitielFeed, MalformedFeedsAreSkipped_WithoutReadingPastTheText)
{
    EXPECT_EQ(PromoChoice::kNoIdMarker, ChooseExact("").outcome);
    EXPECT_EQ(PromoChoice::kNoIdMarker, ChooseExact("Repeat:3;Link:x;").outcome);
    EXPECT_EQ(PromoChoice::kNoIdMarker, ChooseExact("id:7;").outcome);  // the marker is case-sensitive

    const std::string good = Entry("7");
    std::vector<std::string> feeds;
    std::string withoutId = good;
    withoutId.erase(0, 3);
    EXPECT_EQ(PromoChoice::kNoIdMarker, ChooseExact(withoutId).outcome);
    for (const char* key : {"Repeat:", "Link:", "Itunesid:", "Image:", "Appname:", "Video:", "Headerimage:", "Logoimage:",
                            "Playimage:", "Videoresolution:", "Survey:"})
    {
        std::string without = good;
        const size_t at = without.find(key);
        without.erase(at, strlen(key));
        feeds.push_back(without);
    }
    feeds.push_back(good.substr(0, good.rfind(';')));   // the last ";" missing
    feeds.push_back("Id:7");                              // an Id without its ";"
    feeds.push_back("Id:");
    feeds.push_back(Entry("7", "3", "https://l", "a/b"));  // no scheme name
    feeds.push_back(Entry("7", "3", "https://l", ""));
    feeds.push_back(Entry("7", "3", "https://l", "x://evil"));
    for (const std::string& feed : feeds)
        EXPECT_EQ(PromoChoice::kNoneShowable, ChooseExact(feed).outcome) << feed;

    // A malformed entry does not hide a good one after it.
    std::string missingLink = Entry("6");
    missingLink.erase(missingLink.find("Link:"), 5);
    const PromoChoice after = ChooseExact(Entry("5", "3", "https://l", "a/b") + missingLink + Entry("7"));
    ASSERT_EQ(PromoChoice::kChosen, after.outcome);
    EXPECT_EQ("ad_7", after.key);

    // 1 MiB of noise rich in markers and separators.
    std::mt19937 random(7);
    const char* pieces[] = {"Id:", ";", "Repeat:", "Link:", "Survey:", "Appname:", "x", "\0", "\xff"};
    std::string noise;
    while (noise.size() < (1u << 20))
        noise += pieces[random() % 9];
    noise.resize(1u << 20);
    const PromoChoice none = ChooseExact(noise);
    EXPECT_NE(PromoChoice::kChosen, none.outcome);
}
