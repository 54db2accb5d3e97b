// End to end: the sample data written by WriteSampleData, run by the player
// on its virtual clock. What the sample car counts must equal what a model
// of the time manager's clock predicts for the same ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{
    // The time manager's clock as the player drives it: each refresh of the
    // virtual display advances it by 1/60 s in whole ticks of 2^-20 s; the
    // first frame after the scene load stays at time 0 and takes one fixed
    // step, and the frame after it (and after a pause) advances by one
    // nominal step of 0.02 s.
    struct ClockModel
    {
        static constexpr double kTickSeconds = 1.0 / 1048576.0;
        static constexpr float kFixedStep = 0.02F;

        uint64_t ticks = 0;
        double zeroTime = 0.0;
        double current = 0.0;
        double fixedCurrent = 0.0;
        bool firstAfterReset = true;
        bool firstAfterPause = true;
        bool firstFixedAfterReset = true;

        double Now() const { return double(ticks) * (1000000000u * 1e-9 / 1048576u); }
        void Advance(double seconds) { ticks += uint64_t(std::llround(seconds * 1048576.0)); }

        void Update()
        {
            const double now = Now();
            if (firstAfterReset)
            {
                firstAfterReset = false;
                return;
            }
            double next;
            if (firstAfterPause)
                next = current + double(1.0F * 0.02F);
            else
            {
                const double elapsed = now - zeroTime;
                const double interval = elapsed - current;
                if (interval > double(1.0F / 3.0F))
                    next = current + double(1.0F / 3.0F);
                else if (interval < double(1e-5F))
                    next = current + double(1e-5F);
                else
                    next = elapsed;
            }
            current = next;
            zeroTime = now - next;
            firstAfterPause = false;
        }

        int FixedSteps()
        {
            int steps = 0;
            for (;;)
            {
                const double next = fixedCurrent + double(kFixedStep);
                if (next > current && !firstFixedAfterReset)
                    return steps;
                if (next <= current && !firstFixedAfterReset)
                    fixedCurrent = next;
                firstFixedAfterReset = false;
                ++steps;
            }
        }
    };

    struct Expected
    {
        int frames = 0, pausedTicks = 0, fixedSteps = 0, secondsResumes = 0, invokes = 0;
        double endTime = 0.0;
    };

    // The ticks the player runs: `ticks` ticks of the frame clock, the
    // application resigning active at tick pauseAt and becoming active again
    // pauseLength ticks later. The application becomes active one tick after
    // launch, and the shell shows the game with two frames then, before the
    // first tick of its frame clock; each tick the virtual display refreshes
    // twice (the sample's 30 frames a second are every second refresh of
    // 60), each refresh advancing the clock by 1/60 s; the resign draws one
    // last frame, then the engine is paused and the ticks draw nothing.
    Expected Predict(int ticks, int pauseAt, int pauseLength)
    {
        ClockModel clock;
        Expected e;
        double waitStart = -1.0;  // the car's WaitForSeconds routine, from its Start
        double nextInvoke = 1.0;   // InvokeRepeating("Tick", 1, 1)
        const auto frame = [&] {
            clock.Update();
            e.fixedSteps += clock.FixedSteps();
            ++e.frames;
            if (waitStart < 0.0)
                waitStart = clock.current;  // Start, in the first frame
            else if (clock.current >= waitStart + 0.5)
            {
                ++e.secondsResumes;
                waitStart = clock.current;
            }
            while (clock.current >= nextInvoke)
            {
                ++e.invokes;
                nextInvoke += 1.0;
            }
        };
        clock.Advance(1.0 / 60.0);
        clock.Advance(1.0 / 60.0);
        frame();
        frame();
        bool paused = false;
        for (int tick = 0; tick < ticks; ++tick)
        {
            clock.Advance(1.0 / 60.0);
            clock.Advance(1.0 / 60.0);
            if (tick == pauseAt)
            {
                frame();
                paused = true;
            }
            if (tick == pauseAt + pauseLength && paused)
            {
                paused = false;
                clock.firstAfterPause = true;
            }
            if (paused)
            {
                ++e.pausedTicks;
                continue;
            }
            frame();
        }
        e.endTime = clock.current;
        return e;
    }

    std::string RunCommand(const std::string& command, int& status)
    {
        std::string output;
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (pipe == nullptr)
        {
            status = -1;
            return output;
        }
        char buffer[4096];
        while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
            output += buffer;
        status = pclose(pipe);
        return output;
    }

    // The start-up lines "Unable to find ...": the engine assembly has every
    // class and method of the core table, so there are none.
    std::vector<std::string> MissingCoreTableEntries(const std::string& output)
    {
        std::vector<std::string> missing;
        for (size_t at = output.find("Unable to find"); at != std::string::npos; at = output.find("Unable to find", at + 1))
            missing.push_back(output.substr(at, output.find('\n', at) - at));
        return missing;
    }

    std::string LineAt(const std::string& output, size_t at, const std::string& start)
    {
        if (at == std::string::npos)
            return "<no line starting with \"" + start + "\">";
        return output.substr(at, output.find('\n', at) - at);
    }
    std::string LineWith(const std::string& output, const std::string& start) { return LineAt(output, output.find(start), start); }
    std::string LastLineWith(const std::string& output, const std::string& start) { return LineAt(output, output.rfind(start), start); }

    // The sample folder, written once per process and removed when it ends;
    // empty with the writer's output in failure when it could not be written.
    // Each process has a folder of its own: the test runner runs the tests of
    // this program in parallel processes.
    struct WrittenFolder
    {
        std::string folder;
        std::string failure;
        ~WrittenFolder()
        {
            int status = 0;
            if (!folder.empty())
                RunCommand("rm -rf '" + folder + "'", status);
        }
    };

    std::string SampleFolder(std::string& failure)
    {
        static const WrittenFolder written = [] {
            const std::string folder = std::string(SAMPLE_RUN_FOLDER) + "-" + std::to_string(getpid());
            int status = 0;
            RunCommand("rm -rf '" + folder + "'", status);
            const std::string output = RunCommand(std::string("'") + WRITE_SAMPLE_DATA + "' '" + folder + "'", status);
            return status == 0 ? WrittenFolder{folder, std::string()} : WrittenFolder{std::string(), output};
        }();
        failure = written.failure;
        return written.folder;
    }
}

// Three cars: the running one counts; a disabled one wakes and gets the quit
// message only; the one on an inactive game object never wakes.
TEST(SampleRun, TheCountsOfTheSampleCars_AreThoseTheClockModelPredicts)
{
    std::string failure;
    const std::string folder = SampleFolder(failure);
    ASSERT_FALSE(folder.empty()) << failure;
    int status = 0;

    const struct
    {
        const char* name;
        int ticks, pauseAt, pauseLength;
        std::string options;
    } cases[] = {
        { "300 frames", 300, -1, 0, "-batchmode" },
        { "a pause of 20 ticks", 120, 40, 20, "-batchmode --pause 40:20" },
        // The shell cleans up before tick 60, and the driver once more at the end.
        { "terminated at tick 60", 60, -1, 0, "-batchmode --frames 300 --terminate 60" },
        // Without batch mode the frames are drawn on the OpenGL ES device the build settings select.
        { "300 frames on the device", 300, -1, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Expected e = Predict(c.ticks, c.pauseAt, c.pauseLength);
        const std::string output =
            // Headless, so without a display server.
            RunCommand(std::string("env -u DISPLAY '") + PLAYER_PROGRAM + "' --frames " + std::to_string(c.ticks) + " " + c.options + " '" + folder + "'", status);
        // Shutdown runs once: each car that woke logs its counts once.
        size_t countLines = 0;
        for (size_t at = output.find("Car counts:"); at != std::string::npos; at = output.find("Car counts:", at + 1))
            ++countLines;
        EXPECT_EQ(2u, countLines);
        EXPECT_EQ(0, status);
        char summary[160];
        snprintf(summary, sizeof(summary), "Player: summary: %d frames, %d paused ticks, %.3f s of game time; shut down", e.frames,
                 e.pausedTicks, e.endTime);
        EXPECT_EQ(summary, LineWith(output, "Player: summary:"));
        // The GUI counter repaints once a frame where a display renders, never in batch mode.
        int layouts = -1, repaints = -1;
        EXPECT_EQ(2, std::sscanf(LineWith(output, "GUI counts:").c_str(), "GUI counts: layout %d, repaint %d", &layouts, &repaints));
        EXPECT_EQ(c.options.find("-batchmode") != std::string::npos ? 0 : e.frames, repaints);
        EXPECT_EQ(repaints, layouts) << "no input: a layout pass before each repaint only";
        EXPECT_EQ(c.options.find("-batchmode") != std::string::npos ? "Player: graphics started (null device, global managers)"
                                                                     : "Player: graphics started (OpenGL ES 3.0 device, global managers)",
                  LineWith(output, "Player: graphics started"));
        EXPECT_NE(std::string::npos, output.find("Car: every field holds its stored value\n"));
        // Graphics start-up writes the global shader time from the time since the level loaded.
        float shaderTime = -1.0F, sinceLevelLoad = -2.0F;
        EXPECT_EQ(2, std::sscanf(LineWith(output, "Player: \"_Time\"").c_str(), "Player: \"_Time\".y %f, %f s since the level loaded",
                                 &shaderTime, &sinceLevelLoad));
        EXPECT_EQ(sinceLevelLoad, shaderTime);
        // Start in the first frame runs the first step of each routine; a
        // lap is a nested routine of two frames.
        const std::string counts = "Car counts: awake 2, enable 1, start 1, update " + std::to_string(e.frames) + ", fixed update " +
                                   std::to_string(e.fixedSteps) + ", late update " + std::to_string(e.frames) + ", null " +
                                   std::to_string(e.frames - 1) + ", seconds " + std::to_string(e.secondsResumes) + ", fixed " +
                                   std::to_string(e.fixedSteps) + ", end of frame " + std::to_string(e.frames) + ", nested " +
                                   std::to_string((e.frames - 1) / 2) + ", invokes " + std::to_string(e.invokes) + ", messages 50, quit 2, field mismatches 0";
        // Each car that woke logs the counts when it gets the quit message: the last line has them all.
        EXPECT_EQ(counts, LastLineWith(output, "Car counts:")) << output;
        // The driver's report at device start (its extension list names
        // "GL_KHR_no_error", wrapped anywhere) is not the run's.
        std::string errors = output;
        const size_t report = errors.find("\nRenderer: ");
        const size_t started = errors.find("Player: graphics started");
        if (report != std::string::npos && started != std::string::npos && report < started)
            errors.erase(report, started - report);
        EXPECT_EQ(std::string::npos, errors.find("rror")) << output;
        EXPECT_EQ(std::vector<std::string>(), MissingCoreTableEntries(output));
    }
}

// The driver's scripted touches reach the scripts in the ticks they were
// given, as touches and as mouse button 0: one finger goes down at tick 10
// at view point (100, 200), holds still, moves at tick 12 and is lifted at
// tick 13. On the 640 x 1136 screen (320 x 568 points) the touch begins at
// pixel (200, 736), counted from the bottom-left.
TEST(SampleRun, ScriptedTouches_ReachTheTouchCounter_InTheFramesTheyWereGiven)
{
    std::string failure;
    const std::string folder = SampleFolder(failure);
    ASSERT_FALSE(folder.empty()) << failure;
    int status = 0;
    const std::string output = RunCommand(std::string("'") + PLAYER_PROGRAM + "' -batchmode --frames 20 --touch 10:0:down:100:200 " +
                                              "--touch 12:0:move:120:230 --touch 13:0:up:120:230 '" + folder + "'",
                                          status);
    EXPECT_EQ(0, status) << output;
    // The engine's frames count the shell's two before the first tick.
    EXPECT_EQ("Touch counts: began [12] at (200.0, 736.0), moved [14], stationary [13], ended [15], cancelled []; "
              "mouse button 0 down [12], up [15]",
              LineWith(output, "Touch counts:"))
        << output;
    // The immediate-mode GUI: no display renders in batch mode, so no
    // repaint; the finger's press, move and release each reach OnGUI once,
    // right after a layout pass (the release's far-away twin too), and its one
    // control keeps its ID throughout.
    EXPECT_NE(std::string::npos, output.find("Player: every linked module and every class of the class table registered")) << output;
    const std::string gui = LineWith(output, "GUI counts:");
    EXPECT_EQ(0u, gui.find("GUI counts: layout 4, repaint 0, mouse down 1, drag 1, up 1 (and 1 far away), without a layout pass before 0; "
                           "control IDs ["))
        << output;
    const size_t open = gui.find('['), close = gui.find(']');
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << gui;
    const std::string ids = gui.substr(open + 1, close - open - 1);
    EXPECT_TRUE(!ids.empty() && ids.find(' ') == std::string::npos) << "one control ID: " << gui;
    // The finger is far from the counter's button: no click.
    EXPECT_EQ("]; clicks 0", gui.substr(close)) << gui;
    EXPECT_EQ(std::string::npos, output.find("GUI counter: button clicked")) << output;
    // Every script class of the GUI is accepted, its drawing arguments too.
    EXPECT_EQ(std::string::npos, output.find(" is refused: ")) << output;
    EXPECT_EQ(std::string::npos, output.find("rror")) << output;
}

// The engine's quit request (a script's quit) at tick 10 of 300: the shell's
// check after that frame ends the run through the terminate path, once (the
// engine's clean-up saves the preferences), and the process exits 0.
TEST(SampleRun, AQuitRequest_EndsTheRunAfterItsFrame_ThroughTheTerminatePath_PreferencesSaved)
{
    std::string failure;
    const std::string folder = SampleFolder(failure);
    ASSERT_FALSE(folder.empty()) << failure;
    const std::string root = folder + "-quit-root";
    const std::string preferences = root + "/Library/Preferences/player.prefs";
    int status = 0;
    RunCommand("rm -rf '" + root + "'", status);
    const std::string output = RunCommand(std::string("'") + PLAYER_PROGRAM + "' -batchmode --frames 300 --test-quit 10 --folders '" + root + "' '" +
                                              folder + "'",
                                          status);
    EXPECT_EQ(0, status) << output;
    size_t terminations = 0;
    for (size_t at = output.find("-> applicationWillTerminate()"); at != std::string::npos; at = output.find("-> applicationWillTerminate()", at + 1))
        ++terminations;
    EXPECT_EQ(1u, terminations) << output;
    // The shell's two frames, then ticks 0 to 10.
    EXPECT_EQ(0u, LineWith(output, "Player: summary:").find("Player: summary: 13 frames, 0 paused ticks")) << output;
    EXPECT_EQ(0, access(preferences.c_str(), R_OK)) << "no preferences at " << preferences;
    EXPECT_EQ(std::string::npos, output.find("rror")) << output;
    RunCommand("rm -rf '" + root + "'", status);
}
