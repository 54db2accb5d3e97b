#include "Platform/ShareSheet/ShareSheet.h"

namespace
{
    struct ShareState
    {
        int shares = 0;
        std::vector<std::string> lastItems;
    };

    ShareState& State()
    {
        static ShareState s_State;
        return s_State;
    }
}

void ShareSheetShareItems(const std::vector<std::string>& items)
{
    ShareState& state = State();
    ++state.shares;
    state.lastItems = items;
}

int ShareSheetShareCount() { return State().shares; }
const std::vector<std::string>& ShareSheetLastItems() { return State().lastItems; }
void ResetShareSheet() { State() = ShareState(); }
