#include "Classes/PlayerOptions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

const char* const kPlayerUsage =
    "usage: player [--frames N] [--real-time] [--screen WxH] [--scale S] [--pause FRAME:FRAMES] [--message FRAME:OBJECT:METHOD:TEXT] "
    "[--touch FRAME:FINGER:PHASE:X:Y] [--touches FILE] [--terminate FRAME] [--screenshot FRAME:PATH]... [--kits FILE] [--report FILE] "
    "[--audio-out FILE] [--frame-hashes N] [--folders ROOT] "
    "[--processors N] [--seed N] [--options FILE] <bundle folder>";

namespace
{
    // A whole decimal number in [minimum, maximum], nothing around it.
    bool ParseInteger(const std::string& text, long long minimum, long long maximum, long long& value)
    {
        if (text.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end != text.c_str() + text.size() || parsed < minimum || parsed > maximum)
            return false;
        value = parsed;
        return true;
    }

    bool ParseInt(const std::string& text, int minimum, int& value)
    {
        long long parsed = 0;
        if (!ParseInteger(text, minimum, INT_MAX, parsed))
            return false;
        value = (int)parsed;
        return true;
    }

    // The non-blank lines of a file that are not comments ('#' first), each
    // with its line number; false when the file cannot be read.
    bool ReadLines(const std::string& path, std::vector<std::pair<int, std::string> >& lines)
    {
        std::ifstream file(path);
        if (!file)
            return false;
        std::string line;
        for (int number = 1; std::getline(file, line); ++number)
        {
            const size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#')
                continue;
            const size_t last = line.find_last_not_of(" \t\r");
            lines.emplace_back(number, line.substr(first, last - first + 1));
        }
        return !file.bad();
    }

    class Parser
    {
    public:
        Parser(PlayerOptions& options, display::TouchScript& touches, std::string& error) : m_Options(options), m_Touches(touches), m_Error(error) {}

        // where names the arguments' origin in messages ("" for the command line).
        bool Parse(const std::vector<std::string>& arguments, const std::string& where, bool optionsFileAllowed)
        {
            for (size_t i = 0; i < arguments.size(); ++i)
            {
                const std::string& arg = arguments[i];
                if (!Takes(arg))
                {
                    if (arg.rfind("-", 0) != 0)
                        m_Options.bundle = arg;  // anything else starting with "-" is the engine's
                    else if (arg == "--real-time")
                        m_Options.realTime = true;
                    else if (arg == "--test-refuse-device")
                        m_Options.refuseDevice = true;
                    else if (arg == "--test-refuse-gpu")
                        m_Options.refuseGPU = true;
                    continue;
                }
                if (i + 1 == arguments.size())
                    return Fail(where + arg + " needs a value");
                const std::string& value = arguments[++i];
                if (arg == "--options" && !optionsFileAllowed)
                    return Fail(where + "an options file cannot name another (--options " + value + ")");
                if (!Apply(arg, value))
                    return Fail(where + (m_Error.empty() ? arg + ": bad value \"" + value + "\"" : m_Error));
            }
            return true;
        }

    private:
        static bool Takes(const std::string& arg)
        {
            static const char* const kWithValue[] = {"--frames", "--screen", "--scale", "--pause", "--message", "--touch", "--touches", "--terminate",
                                                     "--screenshot", "--kits", "--report", "--audio-out", "--frame-hashes", "--folders", "--processors", "--seed", "--options", "--test-quit"};
            for (const char* name : kWithValue)
                if (arg == name)
                    return true;
            return false;
        }

        bool Fail(const std::string& message)
        {
            m_Error = message;
            return false;
        }

        bool Apply(const std::string& arg, const std::string& value)
        {
            if (arg == "--frames")
                return ParseInt(value, 0, m_Options.frames);
            if (arg == "--terminate")
                return ParseInt(value, 0, m_Options.terminateAt);
            if (arg == "--test-quit")
                return ParseInt(value, 0, m_Options.quitAt);
            if (arg == "--processors")
                return ParseInt(value, 1, m_Options.processors);
            if (arg == "--seed")
            {
                long long seed = 0;
                if (!ParseInteger(value, 0, UINT32_MAX, seed))
                    return false;
                m_Options.hasSeed = true;
                m_Options.seed = (uint32_t)seed;
                return true;
            }
            if (arg == "--kits" || arg == "--report" || arg == "--folders" || arg == "--audio-out")
            {
                if (value.empty())
                    return false;
                (arg == "--kits" ? m_Options.kits : arg == "--report" ? m_Options.report : arg == "--audio-out" ? m_Options.audioOut : m_Options.folders) = value;
                return true;
            }
            if (arg == "--screen")
            {
                const size_t x = value.find('x');
                return x != std::string::npos && ParseInt(value.substr(0, x), 1, m_Options.screenWidth) &&
                       ParseInt(value.substr(x + 1), 1, m_Options.screenHeight);
            }
            if (arg == "--scale")
            {
                int scale = 0;
                if (!ParseInt(value, 1, scale) || scale > 4)
                    return false;
                m_Options.scale = scale;
                return true;
            }
            if (arg == "--pause")
            {
                const size_t colon = value.find(':');
                PlayerOptions::Pause pause{};
                if (colon == std::string::npos || !ParseInt(value.substr(0, colon), 0, pause.frame) ||
                    !ParseInt(value.substr(colon + 1), 0, pause.length))
                    return false;
                m_Options.pauses.push_back(pause);
                return true;
            }
            if (arg == "--frame-hashes")
                return ParseInt(value, 1, m_Options.frameHashes);
            if (arg == "--screenshot")
            {
                const size_t colon = value.find(':');
                PlayerOptions::Screenshot shot{-1, ""};
                if (colon == std::string::npos || colon + 1 == value.size() || !ParseInt(value.substr(0, colon), 0, shot.frame))
                    return false;
                shot.path = value.substr(colon + 1);
                for (const PlayerOptions::Screenshot& other : m_Options.screenshots)
                    if (other.frame == shot.frame)
                        return Fail(arg + ": two screenshots at tick " + std::to_string(shot.frame));
                m_Options.screenshots.push_back(shot);
                return true;
            }
            if (arg == "--message")
            {
                std::istringstream fields(value);
                PlayerOptions::Message message;
                std::string frame;
                if (!std::getline(fields, frame, ':') || !ParseInt(frame, 0, message.frame) || !std::getline(fields, message.object, ':') ||
                    !std::getline(fields, message.method, ':'))
                    return false;
                std::getline(fields, message.text);
                m_Options.messages.push_back(message);
                return true;
            }
            if (arg == "--touch")
                return m_Touches.Add(value);
            if (arg == "--touches")
                return ReadTouches(value);
            return ReadOptions(value);
        }

        bool ReadTouches(const std::string& path)
        {
            std::vector<std::pair<int, std::string> > lines;
            if (!ReadLines(path, lines))
                return Fail("--touches: cannot read " + path);
            for (const auto& line : lines)
            {
                // A line may keep the option's name, as on the command line.
                std::string touch = line.second;
                if (touch.rfind("--touch ", 0) == 0)
                {
                    touch.erase(0, 8);
                    touch.erase(0, touch.find_first_not_of(' '));
                }
                if (!m_Touches.Add(touch))
                    return Fail(path + ":" + std::to_string(line.first) + ": bad touch \"" + line.second + "\"");
            }
            return true;
        }

        // Each line holds options as on the command line, split at blanks.
        bool ReadOptions(const std::string& path)
        {
            std::vector<std::pair<int, std::string> > lines;
            if (!ReadLines(path, lines))
                return Fail("--options: cannot read " + path);
            for (const auto& line : lines)
            {
                std::vector<std::string> words;
                std::istringstream split(line.second);
                for (std::string word; split >> word;)
                    words.push_back(word);
                if (!Parse(words, path + ":" + std::to_string(line.first) + ": ", false))
                    return false;
            }
            return true;
        }

        PlayerOptions& m_Options;
        display::TouchScript& m_Touches;
        std::string& m_Error;
    };
}

bool ParsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, display::TouchScript& touches, std::string& error)
{
    error.clear();
    Parser parser(options, touches, error);
    if (!parser.Parse(arguments, "", true))
        return false;
    if (options.bundle.empty())
    {
        error = "no bundle folder given";
        return false;
    }
    if (options.frameHashes > 0 && options.report.empty())
    {
        error = "--frame-hashes needs --report (the hashes are lines of the report)";
        return false;
    }
    return true;
}
