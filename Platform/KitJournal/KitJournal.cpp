#include "Platform/KitJournal/KitJournal.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    struct KitState
    {
        std::vector<KitJournalEntry> journal;
        std::vector<std::pair<std::string, KitPump>> pumps;
        std::vector<KitPump> pumping;  // the pumps of the running PumpKitReplies
        std::map<std::string, std::string> modes;
        int (*frame)() = nullptr;
    };

    KitState& State()
    {
        static KitState s_State;
        return s_State;
    }
}

void WriteKitJournal(const std::string& kit, const std::string& call, const std::string& arguments)
{
    KitState& state = State();
    state.journal.push_back({state.frame != nullptr ? state.frame() : 0, kit, call, arguments});
}

const std::vector<KitJournalEntry>& GetKitJournal() { return State().journal; }

std::vector<std::string> KitJournalCalls(const std::string& kit)
{
    std::vector<std::string> calls;
    for (const KitJournalEntry& entry : State().journal)
        if (entry.kit == kit)
            calls.push_back(entry.call + "(" + entry.arguments + ")");
    return calls;
}

void ClearKitJournal() { State().journal.clear(); }

void SetKitJournalFrameSource(int (*frame)()) { State().frame = frame; }

void RegisterKitPump(const std::string& kit, KitPump pump)
{
    for (auto& entry : State().pumps)
        if (entry.first == kit)
        {
            entry.second = pump;
            return;
        }
    State().pumps.emplace_back(kit, pump);
}

void UnregisterKitPump(const std::string& kit)
{
    auto& pumps = State().pumps;
    for (auto it = pumps.begin(); it != pumps.end(); ++it)
        if (it->first == kit)
        {
            pumps.erase(it);
            return;
        }
}

void PumpKitReplies()
{
    // A pump may register or remove pumps: run the ones registered when this
    // call began, from a list whose storage is kept between frames.
    KitState& state = State();
    std::vector<KitPump> pumps;
    pumps.swap(state.pumping);
    pumps.clear();
    for (const auto& entry : state.pumps)
        pumps.push_back(entry.second);
    for (KitPump pump : pumps)
        if (pump != nullptr)
            pump();
    state.pumping.swap(pumps);
}

std::string GetKitMode(const std::string& kit, const std::string& fallback)
{
    const auto& modes = State().modes;
    auto found = modes.find(kit);
    return found != modes.end() ? found->second : fallback;
}

void SetKitMode(const std::string& kit, const std::string& mode) { State().modes[kit] = mode; }

void ClearKitModes() { State().modes.clear(); }

bool LoadKitModes(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        ErrorString(("Kit modes: cannot read \"" + path + "\"").c_str());
        return false;
    }
    std::map<std::string, std::string> read;
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string kit, mode, extra;
        if (!(words >> kit))
            continue;
        if (!(words >> mode) || (words >> extra))
        {
            ErrorString(("Kit modes: line " + std::to_string(number) + " of \"" + path + "\" is not \"kit mode\"").c_str());
            return false;
        }
        read[kit] = mode;
    }
    for (auto& [kit, mode] : read)
        State().modes[kit] = mode;
    return true;
}
