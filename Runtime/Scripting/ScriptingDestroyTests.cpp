#include "Runtime/Scripting/ScriptingDestroy.h"

#include <gtest/gtest.h>

#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ScriptingDestroyTest : public ScriptUtilityTest
    {
    protected:
        // Root with a behaviour, its child with one, and a grandchild with one.
        void MakeFamily()
        {
            Zuvev::GameObject& root = MakeGameObject("Root");
            Zuvev::GameObject& child = MakeChild("Child", root);
            Zuvev::GameObject& grandchild = MakeChild("Grandchild", child);
            m_Root = &root;
            m_Behaviours[0] = &Add(root, "Game", "Receiver");
            m_Behaviours[1] = &Add(child, "Game", "Receiver");
            m_Behaviours[2] = &Add(grandchild, "Game", "Receiver");
            for (MonoBehaviour* behaviour : m_Behaviours)
                m_IDs.push_back(behaviour->GetInstanceID());
        }
        std::vector<bool> Enabled() const
        {
            std::vector<bool> enabled;
            for (MonoBehaviour* behaviour : m_Behaviours)
                enabled.push_back(behaviour->GetEnabled());
            return enabled;
        }
        bool AllGone() const
        {
            for (int id : m_IDs)
                if (Object::IDToPointer(id) != nullptr)
                    return false;
            return true;
        }

        Zuvev::GameObject* m_Root = nullptr;
        MonoBehaviour* m_Behaviours[3] = {};
        std::vector<int> m_IDs;
    };
}

TEST_F(ScriptingDestroyTest, WithoutDelay_TheBehavioursOfTheObjectAndItsChildrenAreDisabledAtOnce_NotDeeper)
{
    MakeFamily();
    Scripting::DestroyObjectFromScripting(m_Root, 0.0F);
    EXPECT_EQ((std::vector<bool>{false, false, true}), Enabled());
    EXPECT_NE(nullptr, Object::IDToPointer(m_Root->GetInstanceID())) << "the destruction itself is queued";
    RunFrame();
    EXPECT_TRUE(AllGone());
}

TEST_F(ScriptingDestroyTest, WithADelay_NothingIsDisabledEarly_AndTheObjectGoesWhenItIsDue)
{
    MakeFamily();
    const int rootID = m_Root->GetInstanceID();
    Scripting::DestroyObjectFromScripting(m_Root, 1.0F);
    EXPECT_EQ((std::vector<bool>{true, true, true}), Enabled());
    for (int frame = 0; frame < 45; ++frame)
        RunFrame();
    EXPECT_NE(nullptr, Object::IDToPointer(rootID)) << "0.9 s later";
    for (int frame = 0; frame < 10; ++frame)
        RunFrame();
    EXPECT_TRUE(AllGone()) << "1.1 s later";
}

TEST_F(ScriptingDestroyTest, ABehaviourWithoutDelay_IsDisabledAndDestroyedAlone_AndNullDoesNothing)
{
    MakeFamily();
    Scripting::DestroyObjectFromScripting(m_Behaviours[1], 0.0F);
    EXPECT_EQ((std::vector<bool>{true, false, true}), Enabled());
    Scripting::DestroyObjectFromScripting(nullptr, 0.0F);
    RunFrame();
    EXPECT_EQ(nullptr, Object::IDToPointer(m_IDs[1]));
    EXPECT_NE(nullptr, Object::IDToPointer(m_IDs[0]));
    EXPECT_NE(nullptr, Object::IDToPointer(m_IDs[2]));
}

TEST_F(ScriptingDestroyTest, InEditMode_OnlyTheErrorIsLogged_AndImmediateDestructionStillWorks)
{
    MakeFamily();
    LogCapture log;
    SetWorldPlayingForTests(false);
    Scripting::DestroyObjectFromScripting(m_Root, 0.0F);
    SetWorldPlayingForTests(true);
    EXPECT_TRUE(log.Contains("Destroy may not be called from edit mode! Use DestroyImmediate instead.\n"
                             "Also think twice if you really want to destroy something in edit mode. Since this will destroy objects permanently."));
    EXPECT_EQ((std::vector<bool>{true, true, true}), Enabled());
    RunFrame();
    EXPECT_FALSE(AllGone());

    Scripting::DestroyObjectFromScriptingImmediate(m_Root, false);
    EXPECT_TRUE(AllGone());
}
