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
        std::function<void(const char*)>& Observer()
        {
            static std::function<void(const char*)> s_Observer;
            return s_Observer;
        }
    }

    void NoteHook(const char* name)
    {
        if (!s_Recording)
            return;
        Log().push_back(name);
        if (Observer())
            Observer()(name);
    }

    void RecordHooks(bool on)
    {
        s_Recording = on;
        Log().clear();
    }

    const std::vector<std::string>& RecordedHooks() { return Log(); }

    void ObserveHooks(std::function<void(const char*)> observer) { Observer() = std::move(observer); }
}
