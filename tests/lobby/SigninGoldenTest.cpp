// Photograph of the daily sign-in dialog over the hall on the fourth day of a streak: two days stamped,
// today in the middle with its amount, two days to come. The golden guards against change; it was looked at
// by eye, which alone proves it right.
#include "tests/lobby/SigninFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

TEST_F(SigninTest, TheDialogOnTheFourthDay) {
    MainScene* hall = quietHall();
    SigninLayer* dialog = open(hall, panelReply(3, 0, 1200, week()));
    ASSERT_NE(dialog, nullptr);
    advance(1);
    ASSERT_EQ(dialog->getCells().size(), 5u);
    ddztest::expectGoldenFrame("lobby", "signin");
}

}  // namespace
}  // namespace halltest
