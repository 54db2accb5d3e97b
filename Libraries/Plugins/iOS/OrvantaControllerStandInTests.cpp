#include "Libraries/Plugins/iOS/OrvantaControllerStandIn.h"

#include <gtest/gtest.h>

TEST(OrvantaControllerStandIn, EveryRequestIsCounted_ButOnlyOneInterstitialIsEverCreated)
{
    ResetOrvantaController();
    EXPECT_EQ(0, OrvantaPromoInterstitialCount());
    _ShowOrvantaPromo();
    _ShowOrvantaPromo();
    EXPECT_EQ(2, OrvantaPromoRequestCount());
    EXPECT_EQ(1, OrvantaPromoInterstitialCount());
    ResetOrvantaController();
    EXPECT_EQ(0, OrvantaPromoRequestCount());
}
