#pragma once
// The platform kits' shared journal and reply pumps. Every kit the game calls
// (preferences, and later advertising, purchases, game services, sharing)
// stands in as a small layer of our own: each call it receives is written
// here as one entry (frame, kit, call, arguments as text), and every reply a
// kit sends back is queued by the kit and delivered by its pump on the main
// thread, once per frame from the player loop's platform events
// (iphone::DeliverPlatformEvents calls PumpKitReplies) or when a test calls
// PumpKitReplies. No reply is delivered from inside a call.
//
// Each kit also has a configured mode: a word per kit (say "fill" or
// "no-fill" for an ad kit) that tests set directly and a run sets from a
// file of "kit mode" lines (LoadKitModes).
//
// Threads: main thread only.

#include <string>
#include <vector>

struct KitJournalEntry
{
    int frame;
    std::string kit;
    std::string call;
    std::string arguments;  // the call's arguments as text, comma-separated
};

// Appends one entry, stamped with the current frame (see SetKitJournalFrameSource).
void WriteKitJournal(const std::string& kit, const std::string& call, const std::string& arguments);
const std::vector<KitJournalEntry>& GetKitJournal();
// The entries of one kit, each as "call(arguments)", in order.
std::vector<std::string> KitJournalCalls(const std::string& kit);
void ClearKitJournal();
// The frame counter the entries carry (the engine's frame count); null: frame 0.
void SetKitJournalFrameSource(int (*frame)());

// A kit's pump: delivers that kit's queued replies. Kits register one each;
// registering a name again replaces its pump.
using KitPump = void (*)();
void RegisterKitPump(const std::string& kit, KitPump pump);
void UnregisterKitPump(const std::string& kit);
// Runs every kit's pump, in registration order; a pump registered or removed
// by a pump takes effect from the next call. Allocates nothing.
void PumpKitReplies();

// The configured mode of a kit, or the fallback when none is set.
std::string GetKitMode(const std::string& kit, const std::string& fallback);
void SetKitMode(const std::string& kit, const std::string& mode);
void ClearKitModes();
// Reads "kit mode" lines ('#' starts a comment, blank lines are skipped);
// false, with an error logged and no mode changed, when the file cannot be
// read or a line is not two words.
bool LoadKitModes(const std::string& path);
