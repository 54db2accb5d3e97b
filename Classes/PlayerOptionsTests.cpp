#include "Classes/PlayerOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace
{
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path) << text;
        return path;
    }

    struct Parsed
    {
        bool ok;
        PlayerOptions options;
        display::TouchScript touches;
        std::string error;
    };

    void Parse(const std::vector<std::string>& arguments, Parsed& parsed)
    {
        parsed.ok = ParsePlayerOptions(arguments, parsed.options, parsed.touches, parsed.error);
    }

    TEST(PlayerOptions, EveryOption_FromTheCommandLineAndAnOptionsFile_LaterOnesWinning)
    {
        const std::string touches = WriteFile("touches.txt", "# the tap\n10:1:down:160:284\n\n  --touch 12:1:up:160:284  \n");
        const std::string file = WriteFile("options.txt", "# the run\n--screen 320x480 --seed 4000000000\n--frames 90\n--touches " + touches +
                                                              "\n--kits modes.txt\n--report out.txt\n--audio-out out.wav\n--folders /tmp/root\n--processors 2\n");
        Parsed parsed;
        Parse({"--frames", "10", "--options", file, "--frames", "120", "--touch", "20:2:cancel:1:2", "--pause", "5:3", "--message",
               "4:Game:Go:a b:c", "--terminate", "100", "--screenshot", "7:shots/a:b.png", "--screenshot", "3:first.png", "--frame-hashes", "30", "--scale", "1", "-batchmode", "--real-time", "bundle"},
              parsed);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        const PlayerOptions& o = parsed.options;
        EXPECT_EQ("bundle", o.bundle);
        EXPECT_EQ(120, o.frames) << "the command line after the file";
        EXPECT_EQ(320, o.screenWidth);
        EXPECT_EQ(480, o.screenHeight);
        EXPECT_EQ(1, o.scale);
        EXPECT_TRUE(o.hasSeed);
        EXPECT_EQ(4000000000u, o.seed);
        EXPECT_EQ("modes.txt", o.kits);
        EXPECT_EQ("out.txt", o.report);
        EXPECT_EQ("out.wav", o.audioOut);
        EXPECT_EQ("/tmp/root", o.folders);
        EXPECT_EQ(2, o.processors);
        EXPECT_EQ(100, o.terminateAt);
        ASSERT_EQ(2u, o.screenshots.size()) << "one a tick, in the given order";
        EXPECT_EQ(7, o.screenshots[0].frame);
        EXPECT_EQ("shots/a:b.png", o.screenshots[0].path) << "split at the first colon";
        EXPECT_EQ(3, o.screenshots[1].frame);
        EXPECT_EQ(30, o.frameHashes);
        EXPECT_TRUE(o.realTime);
        ASSERT_EQ(1u, o.pauses.size());
        EXPECT_EQ(5, o.pauses[0].frame);
        EXPECT_EQ(3, o.pauses[0].length);
        ASSERT_EQ(1u, o.messages.size());
        EXPECT_EQ("Go", o.messages[0].method);
        EXPECT_EQ("a b:c", o.messages[0].text);
        EXPECT_FALSE(parsed.touches.Empty()) << "the file's touches and the one given";

        Parsed defaults;
        Parse({"bundle"}, defaults);
        ASSERT_TRUE(defaults.ok);
        EXPECT_FALSE(defaults.options.hasSeed);
        EXPECT_EQ(0, defaults.options.processors);
        EXPECT_TRUE(defaults.options.folders.empty());
        EXPECT_TRUE(defaults.options.screenshots.empty());
        EXPECT_EQ(0, defaults.options.frameHashes);
        EXPECT_EQ(2, defaults.options.scale);
        EXPECT_TRUE(defaults.touches.Empty());
    }

    TEST(PlayerOptions, BadValuesAndFiles_FailWithAnErrorNamingTheOptionOrTheFileAndLine)
    {
        const std::string badTouches = WriteFile("bad-touches.txt", "10:1:down:1:2\n11:1:press:1:2\n");
        const std::string badOptions = WriteFile("bad-options.txt", "--frames 5\n\n--seed -1\n");
        const std::string nested = WriteFile("nested-options.txt", "--options " + badOptions + "\n");
        const std::string missing = ::testing::TempDir() + "no-such-file.txt";
        const struct
        {
            std::vector<std::string> arguments;
            std::string error;
        } cases[] = {
            {{"--frames", "ten", "b"}, "--frames: bad value \"ten\""},
            {{"--frames", "-3", "b"}, "--frames: bad value \"-3\""},
            {{"--frames", "99999999999", "b"}, "--frames: bad value"},
            {{"--processors", "0", "b"}, "--processors: bad value \"0\""},
            {{"--seed", "4294967296", "b"}, "--seed: bad value"},
            {{"--seed", "12x", "b"}, "--seed: bad value"},
            {{"--screen", "640", "b"}, "--screen: bad value"},
            {{"--scale", "0", "b"}, "--scale: bad value \"0\""},
            {{"--scale", "5", "b"}, "--scale: bad value \"5\""},
            {{"--pause", "3", "b"}, "--pause: bad value"},
            {{"--screenshot", "shot.png", "b"}, "--screenshot: bad value"},
            {{"--screenshot", "-1:shot.png", "b"}, "--screenshot: bad value"},
            {{"--screenshot", "4:", "b"}, "--screenshot: bad value"},
            {{"--screenshot", "4:a.png", "--screenshot", "4:b.png", "b"}, "--screenshot: two screenshots at tick 4"},
            {{"--frame-hashes", "0", "--report", "r.txt", "b"}, "--frame-hashes: bad value \"0\""},
            {{"--frame-hashes", "60", "b"}, "--frame-hashes needs --report"},
            {{"--touch", "1:1:down:x:2", "b"}, "--touch: bad value"},
            {{"--kits", "", "b"}, "--kits: bad value"},
            {{"--audio-out", "", "b"}, "--audio-out: bad value"},
            {{"b", "--report"}, "--report needs a value"},
            {{"--touches", missing, "b"}, "--touches: cannot read " + missing},
            {{"--touches", badTouches, "b"}, badTouches + ":2: bad touch \"11:1:press:1:2\""},
            {{"--options", missing, "b"}, "--options: cannot read " + missing},
            {{"--options", badOptions, "b"}, badOptions + ":3: --seed: bad value \"-1\""},
            {{"--options", nested, "b"}, nested + ":1: an options file cannot name another"},
            {{"--frames", "3"}, "no bundle folder given"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
            Parsed parsed;
            Parse(c.arguments, parsed);
            EXPECT_FALSE(parsed.ok);
            EXPECT_EQ(0u, parsed.error.find(c.error)) << parsed.error;
        }
    }
}
