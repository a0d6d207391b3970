/*
 * Checks a query, a setting, and a lower-case query with a space reading it back.
 */
#include "SimFixture.h"

namespace zz::sim::test {

TEST_F(SimPortTest, AnswersModelAndGain) {
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
    EXPECT_EQ(Ask("GA=5"), "COMPLETE");
    EXPECT_EQ(Ask("ga ?"), "GA=5");
}

}  // namespace zz::sim::test
