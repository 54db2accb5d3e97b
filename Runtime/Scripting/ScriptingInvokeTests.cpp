#include "Runtime/Scripting/ScriptingInvoke.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptUtilityTestClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using Trace = std::vector<std::string>;

    class ScriptingInvokeTest : public ScriptUtilityTest
    {
    protected:
        MonoBehaviour& MakeTicker() { return Add(MakeGameObject("T"), "", "Ticker"); }
        // The message of the managed exception the call raises, or "nothing".
        template<class Call>
        static std::string RaisedMessage(Call call)
        {
            try
            {
                call();
            }
            catch (const Vu2Rid::ManagedException& e)
            {
                ScriptingObjectPtr exception = reinterpret_cast<ScriptingObjectPtr>(e.Get());
                return std::string(scripting_class_get_name(scripting_object_get_class(exception))) + ": " +
                       static_cast<System::Exception*>(exception)->get_Message()->ToUTF8();
            }
            return "nothing";
        }
    };
}

TEST_F(ScriptingInvokeTest, AnInvoke_CallsTheMethodOnceWhenDue_AndRateZeroIsASingleCall)
{
    MonoBehaviour& ticker = MakeTicker();
    InvokeDelayed(ticker, "Tick", 0.05F, 0.0F);
    EXPECT_TRUE(IsInvoking(ticker, "Tick"));
    EXPECT_TRUE(IsInvoking(ticker));
    RunFrame();
    RunFrame();
    EXPECT_TRUE(ScriptTrace().empty()) << "not due yet";
    RunFrame();
    EXPECT_EQ(Trace{"T.Ticker.Tick"}, ScriptTrace());
    for (int i = 0; i < 5; ++i)
        RunFrame();
    EXPECT_EQ(Trace{"T.Ticker.Tick"}, ScriptTrace());
    EXPECT_FALSE(IsInvoking(ticker));
}

TEST_F(ScriptingInvokeTest, ARepeatingInvoke_FiresEveryRate_AndTooSmallARateRaisesAndQueuesNothing)
{
    MonoBehaviour& ticker = MakeTicker();
    for (float rate : {0.000005F, -1.0F, NAN})
    {
        EXPECT_EQ("ZuvevException: Invoke repeat rate has to be larger than 0.00001F)",
                  RaisedMessage([&] { InvokeDelayed(ticker, "Tick", 0.0F, rate); }))
            << rate;
    }
    EXPECT_FALSE(IsInvoking(ticker));

    InvokeDelayed(ticker, "Tick", 0.0F, 0.04F);
    for (int i = 0; i < 8; ++i)
        RunFrame();
    EXPECT_EQ(Trace(5, "T.Ticker.Tick"), ScriptTrace()) << "at 0, 0.04, 0.08, 0.12 and 0.16 s";
    EXPECT_TRUE(IsInvoking(ticker, "Tick"));
}

TEST_F(ScriptingInvokeTest, CancelInvoke_ByName_CancelsOnlyThatExactName_AndWithoutAName_All)
{
    MonoBehaviour& ticker = MakeTicker();
    MonoBehaviour& other = MakeTicker();
    for (const char* name : {"Tick", "Tock", "Tic"})
        InvokeDelayed(ticker, name, 1.0F, 0.5F);
    InvokeDelayed(other, "Tick", 1.0F, 0.0F);

    CancelInvoke(ticker, "Tick");
    EXPECT_FALSE(IsInvoking(ticker, "Tick"));
    EXPECT_TRUE(IsInvoking(ticker, "Tock"));
    EXPECT_TRUE(IsInvoking(ticker, "Tic"));
    EXPECT_TRUE(IsInvoking(other, "Tick")) << "another behaviour's invokes stay";

    CancelInvoke(ticker);
    EXPECT_FALSE(IsInvoking(ticker));
    EXPECT_TRUE(IsInvoking(other));
}

TEST_F(ScriptingInvokeTest, AnInvokeWhoseBehaviourLostItsScriptObject_FiresWithoutEffect)
{
    MonoBehaviour& ticker = MakeTicker();
    InvokeDelayed(ticker, "Tick", 0.0F, 0.0F);
    ticker.ReleaseMonoInstance();
    LogCapture log;
    RunFrame();
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_EQ("", log.Text());
    EXPECT_FALSE(IsInvoking(ticker));
}
