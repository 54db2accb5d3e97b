#pragma once
// The cross-promotion feed and the choice of one advertisement. The feed is
// plain text: entries that start at "Id:" and give, in this order, "Repeat:",
// "Link:", "Itunesid:", "Image:", "Appname:", "Video:", "Headerimage:",
// "Logoimage:", "Playimage:", "Videoresolution:" and "Survey:", each value
// running to the next ";". The feed comes from the network: an entry that
// lacks a key or a ";", or whose "Appname" is no URL scheme name, is skipped,
// and nothing is ever read past the text.
//
// Threads: any (pure functions over their arguments).

#include <functional>
#include <map>
#include <string>

// One advertisement's strings: "Id", "Repeat", "Link", "Itunesid", "Image",
// "Appname", "videoLink", "Headerimage", "Logoimage", "Playimage",
// "Videoresolution", "Survey" and "Display" (the showings on this device).
using PromoRecord = std::map<std::string, std::string>;
// The stored records by user-defaults key ("ad_" + Id).
using PromoRecords = std::map<std::string, PromoRecord>;

// "ad_" + Id.
std::string PromoRecordKey(const std::string& id);

// The integer a record value reads as: its leading decimal digits (after an
// optional sign), 0 for text that does not start with a number.
int PromoInteger(const std::string& text);

struct PromoChoice
{
    enum Outcome
    {
        kChosen,
        kNoIdMarker,    // the feed holds no "Id:"
        kNoneShowable,  // every entry was exhausted, installed, link-less or malformed
    };
    Outcome outcome = kNoneShowable;
    std::string key;        // "ad_" + Id of the choice
    PromoRecord record;     // the record to store and show, "Display" already counted
    bool wasStored = false; // the record came from the stored ones
};

// Walks the feed in order and picks the first advertisement that may be
// shown: a stored one while its "Display" is below its "Repeat" (counted one
// more; its stored values stand, whatever the feed says now), else a new
// complete entry with a link whose game is not installed ("Display" "1").
// `installed` is asked with the URL "<Appname>://".
PromoChoice ChoosePromo(const std::string& feed, const PromoRecords& stored,
                        const std::function<bool(const std::string& url)>& installed);
