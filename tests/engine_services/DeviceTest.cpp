// Tests of the display density query.
#include "engine/services/Device.h"

#include <gtest/gtest.h>

namespace {

TEST(Device, OverrideWinsAndHeadlessFallsBackToThePhoneBaseline) {
    eng::Device::setDPI(0);
    int reported = eng::Device::getDPI();  // no video here: the fallback
    EXPECT_EQ(reported, 160);
    eng::Device::setDPI(320);
    EXPECT_EQ(eng::Device::getDPI(), 320);
    eng::Device::setDPI(-5);
    EXPECT_EQ(eng::Device::getDPI(), reported);
}

}  // namespace
