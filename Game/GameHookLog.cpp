#include "Game/GameHookLog.h"

namespace Game
{
    namespace
    {
        bool s_Recording = false;
        std::vector<std::string>& Log()
        {
            static std::vector<std::string> s_Log;
            return s_Log;
        }
    }

    void NoteHook(const char* name)
    {
        if (s_Recording)
            Log().push_back(name);
    }

    void RecordHooks(bool on)
    {
        s_Recording = on;
        Log().clear();
    }

    const std::vector<std::string>& RecordedHooks() { return Log(); }
}
