#include <gtest/gtest.h>

#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"


using Zuvev::GameObject;

// The built-in dialog script, which the engine assembly does not have yet:
// the engine looks it up by name among the open assemblies.
namespace AuthorizationTest
{
    class UserAuthorizationDialog : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(UserAuthorizationDialog, ZuvevEngine::MonoBehaviour)
    };
}

VU2RID_DESCRIBE(AuthorizationTest::UserAuthorizationDialog) {}

namespace
{
    void RegisterDialogImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-AuthorizationDialog.dll");
        Vu2Rid::RegisterClass<AuthorizationTest::UserAuthorizationDialog>(image, "ZuvevEngine", "UserAuthorizationDialog");
    }

    const int kWebCam = UserAuthorizationManager::kWebCam;
    const int kMicrophone = UserAuthorizationManager::kMicrophone;

    class UserAuthorizationTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            // After the engine assembly, which static initialisation queued.
            static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterDialogImage), true);
            (void)s_Queued;
            MonoManagerTest::SetUp();
            EnsureObjectLifecycleInitialized();
            MakeMonoManager({ "ZuvevEngine.dll", "Assembly-AuthorizationDialog.dll" });
            MonoScriptManager::LoadCoreRuntimeScripts();
        }
        // Ends a request left pending and lets the manager destroy its dialog.
        void TearDown() override
        {
            if (Behaviour* dialog = m_Manager.GetAuthorizationDialog())
                m_Manager.ReplyToUserAuthorizationRequest(*dialog, false);
            m_Manager.GetAuthorizationDialog();
            MonoManagerTest::TearDown();
        }

        // The dialog's component after the first GUI event of a request.
        Behaviour& DialogFor(int mode)
        {
            EXPECT_TRUE(m_Manager.RequestUserAuthorization(mode));
            Behaviour* dialog = m_Manager.GetAuthorizationDialog();
            EXPECT_NE(nullptr, dialog);
            return *dialog;
        }

        UserAuthorizationManager m_Manager;
    };
}

TEST_F(UserAuthorizationTest, Dialog_ExistsOnlyFromTheFirstGuiEventOfARequestToTheFirstAfterItEnds)
{
    EXPECT_EQ(&GetUserAuthorizationManager(), &GetUserAuthorizationManager());
    EXPECT_EQ(nullptr, m_Manager.GetAuthorizationDialog()) << "no request";

    ASSERT_TRUE(m_Manager.RequestUserAuthorization(kWebCam));
    EXPECT_EQ(kWebCam, m_Manager.GetPendingRequest());
    Behaviour* dialog = m_Manager.GetAuthorizationDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(scripting_class_from_fullname("", "ZuvevEngine", "UserAuthorizationDialog"), static_cast<MonoBehaviour*>(dialog)->GetClass());
    GameObject& dialogObject = dialog->GetGameObject();
    EXPECT_STREQ("", dialogObject.GetName());
    EXPECT_EQ(1, dialogObject.GetHideFlags());
    EXPECT_TRUE(dialogObject.IsActive());
    ASSERT_EQ(2, dialogObject.GetComponentCount());
    EXPECT_STREQ("Transform", Object::ClassIDToString(dialogObject.GetComponentClassIDAtIndex(0)));
    EXPECT_EQ(dialog, m_Manager.GetAuthorizationDialog()) << "made once per request";

    const int dialogID = dialogObject.GetInstanceID();
    EXPECT_TRUE(m_Manager.ReplyToUserAuthorizationRequest(*dialog, true));
    EXPECT_FALSE(m_Manager.IsRequestPending());
    EXPECT_NE(nullptr, Object::IDToPointer(dialogID)) << "kept until the next GUI event";
    EXPECT_EQ(nullptr, m_Manager.GetAuthorizationDialog());
    EXPECT_EQ(nullptr, Object::IDToPointer(dialogID));
}

TEST_F(UserAuthorizationTest, Dialog_DestroyedFromOutside_IsMadeAgainForThePendingRequest)
{
    Behaviour& first = DialogFor(kMicrophone);
    const int firstID = first.GetGameObject().GetInstanceID();
    DestroyObjectHighLevel(&first.GetGameObject());
    ASSERT_EQ(nullptr, Object::IDToPointer(firstID));

    Behaviour* again = m_Manager.GetAuthorizationDialog();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(firstID, again->GetGameObject().GetInstanceID());
    EXPECT_TRUE(m_Manager.ReplyToUserAuthorizationRequest(*again, true));
    EXPECT_TRUE(m_Manager.HasUserAuthorization(kMicrophone));
}

TEST_F(UserAuthorizationTest, Answers_GrantExactlyTheRequestedModes)
{
    const struct
    {
        int mode;
        bool granted;
        bool webCam;
        bool microphone;
    } cases[] = {
        {kWebCam, true, true, false},
        {kMicrophone, true, false, true},
        {kWebCam | kMicrophone, true, true, true},
        {kWebCam | 4 | 0x100, true, true, false},
        {kWebCam | kMicrophone, false, false, false},
    };
    for (const auto& c : cases)
    {
        UserAuthorizationManager manager;
        ASSERT_TRUE(manager.RequestUserAuthorization(c.mode));
        Behaviour* dialog = manager.GetAuthorizationDialog();
        ASSERT_NE(nullptr, dialog);
        EXPECT_TRUE(manager.ReplyToUserAuthorizationRequest(*dialog, c.granted));
        EXPECT_EQ(c.webCam, manager.HasUserAuthorization(kWebCam)) << c.mode << " " << c.granted;
        EXPECT_EQ(c.microphone, manager.HasUserAuthorization(kMicrophone)) << c.mode << " " << c.granted;
        EXPECT_EQ(c.webCam && c.microphone, manager.HasUserAuthorization(kWebCam | kMicrophone));
        EXPECT_FALSE(manager.HasUserAuthorization(0));
        EXPECT_FALSE(manager.HasUserAuthorization(4));
        EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    }
}

TEST_F(UserAuthorizationTest, Requests_ForNothingNewLeaveNothingPending)
{
    EXPECT_FALSE(m_Manager.RequestUserAuthorization(0));
    EXPECT_FALSE(m_Manager.RequestUserAuthorization(4));
    EXPECT_EQ(nullptr, m_Manager.GetAuthorizationDialog());

    Behaviour& dialog = DialogFor(kWebCam);
    ASSERT_TRUE(m_Manager.ReplyToUserAuthorizationRequest(dialog, true));
    EXPECT_FALSE(m_Manager.RequestUserAuthorization(kWebCam)) << "already granted";
    EXPECT_EQ(nullptr, m_Manager.GetAuthorizationDialog());

    // Asking for both again asks only for what is still missing.
    EXPECT_TRUE(m_Manager.RequestUserAuthorization(kWebCam | kMicrophone));
    EXPECT_EQ(kMicrophone, m_Manager.GetPendingRequest());
}

TEST_F(UserAuthorizationTest, Answers_FromAnythingButTheDialogOfThePendingRequest_GrantNothing)
{
    // A script's own component of the dialog's class, on another game object.
    GameObject& other = CreateGameObject("Impostor", "Transform", "UserAuthorizationDialog", nullptr);
    Behaviour* impostor = static_cast<Behaviour*>(other.GetComponentPtrAtIndex(1));
    ASSERT_NE(nullptr, impostor);

    EXPECT_FALSE(m_Manager.ReplyToUserAuthorizationRequest(*impostor, true)) << "no request pending";
    EXPECT_FALSE(m_Manager.HasUserAuthorization(kWebCam));

    EXPECT_TRUE(m_Manager.RequestUserAuthorization(kWebCam));
    EXPECT_FALSE(m_Manager.ReplyToUserAuthorizationRequest(*impostor, true)) << "before the dialog exists";
    Behaviour& dialog = *m_Manager.GetAuthorizationDialog();
    EXPECT_FALSE(m_Manager.ReplyToUserAuthorizationRequest(*impostor, true));
    EXPECT_FALSE(m_Manager.HasUserAuthorization(kWebCam));
    EXPECT_EQ(kWebCam, m_Manager.GetPendingRequest()) << "still waiting for the user";

    // The dialog answers once; a second answer is not another grant.
    EXPECT_TRUE(m_Manager.ReplyToUserAuthorizationRequest(dialog, false));
    EXPECT_FALSE(m_Manager.ReplyToUserAuthorizationRequest(dialog, true));
    EXPECT_FALSE(m_Manager.HasUserAuthorization(kWebCam));
    DestroyObjectHighLevel(&other);
}

TEST_F(UserAuthorizationTest, Requests_ThatChangeWhatIsAsked_ReplaceTheShownDialog)
{
    const struct
    {
        bool answerFirst;  // the first dialog answered before the second request
    } cases[] = { {false}, {true} };
    for (const auto& c : cases)
    {
        UserAuthorizationManager manager;
        ASSERT_TRUE(manager.RequestUserAuthorization(kWebCam));
        Behaviour* first = manager.GetAuthorizationDialog();
        ASSERT_NE(nullptr, first);
        const int firstID = first->GetGameObject().GetInstanceID();
        if (c.answerFirst)
        {
            ASSERT_TRUE(manager.ReplyToUserAuthorizationRequest(*first, true));
        }

        ASSERT_TRUE(manager.RequestUserAuthorization(kMicrophone));
        EXPECT_EQ(nullptr, Object::IDToPointer(firstID)) << "the first dialog never showed the microphone";
        Behaviour* second = manager.GetAuthorizationDialog();
        ASSERT_NE(nullptr, second);
        EXPECT_NE(firstID, second->GetGameObject().GetInstanceID());
        EXPECT_EQ(c.answerFirst ? kMicrophone : (kWebCam | kMicrophone), manager.GetPendingRequest());

        // Asking again for what is shown keeps the dialog.
        EXPECT_TRUE(manager.RequestUserAuthorization(kMicrophone));
        EXPECT_EQ(second, manager.GetAuthorizationDialog());
        EXPECT_TRUE(manager.ReplyToUserAuthorizationRequest(*second, true));
        EXPECT_TRUE(manager.HasUserAuthorization(kWebCam | kMicrophone));
        manager.GetAuthorizationDialog();
    }
}
