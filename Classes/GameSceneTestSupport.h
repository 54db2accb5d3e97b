#pragma once
// The fixture of a test suite over the game in process (GameSceneForTests.h):
// one scene for the suite, on the built game data (GAME_SCENE_BUNDLE) with
// the play-through's options (Content/PlayThrough/options.txt) and the
// touches the suite names. The engine starts once a process: ctest runs each
// suite in a process of its own, and a later suite of a run that already
// started it skips itself. The tests of a suite run in order, each from where
// the one before left the game.
//
// Threads: main thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameSceneForTests.h"
#include "Classes/PlayerOptions.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

class GameSceneTest : public ::testing::Test
{
protected:
    static std::string SourcePath(const std::string& relative) { return std::string(ENGINE_SOURCE_ROOT) + "/" + relative; }

    // The scene with the touches of a touch file of the source tree, or
    // none (the suite adds its own) for an empty name.
    static void StartScene(const std::string& touchFile)
    {
        if (IsEngineCleanedUp())
        {
            s_StartedBefore = true;
            return;
        }
        PlayerOptions options;
        display::TouchScript touches;
        std::vector<std::string> arguments = {"--options", SourcePath("Content/PlayThrough/options.txt")};
        if (!touchFile.empty())
            arguments.insert(arguments.end(), {"--touches", SourcePath(touchFile)});
        arguments.push_back(GAME_SCENE_BUNDLE);
        if (!ParsePlayerOptions(arguments, options, touches, s_Error))
            return;
        GameSceneOptions sceneOptions;
        sceneOptions.bundle = GAME_SCENE_BUNDLE;
        sceneOptions.folders = GAME_SCENE_FOLDER;
        // The options' screen in points, at one pixel a point (as the frame
        // benchmark draws it): the canvas's scaler fits the interface laid
        // out for 640 x 1136 pixels into its 320 x 568.
        sceneOptions.widthPoints = double(options.screenWidth) / options.scale;
        sceneOptions.heightPoints = double(options.screenHeight) / options.scale;
        sceneOptions.scale = 1;
        sceneOptions.seed = options.seed;
        s_Scene = new GameScene(sceneOptions);
        s_Scene->Touches() = touches;
        s_Frames = options.frames;
        s_Error = s_Scene->Error();
    }
    static void TearDownTestSuite()
    {
        delete s_Scene;
        s_Scene = nullptr;
    }
    void SetUp() override
    {
        if (s_StartedBefore)
            GTEST_SKIP() << "the engine already ran in this process: run the suite on its own (--gtest_filter=Suite.*)";
        ASSERT_NE(nullptr, s_Scene);
        ASSERT_EQ("", s_Error);
    }

    inline static GameScene* s_Scene = nullptr;
    inline static std::string s_Error;
    // The frames the options play.
    inline static int s_Frames = 0;
    inline static bool s_StartedBefore = false;
};
