// The value commands of the typeout subsystem: the date and time codes.
#include "core/core_state.h"
#include "core/expression.h"
#include "errors/errors.h"
#include "host/host.h"
#include "typeout/terminal_capture.h"
#include "typeout/typeout.h"

namespace {

class TypeoutCommandTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    BeginCommandText(nullptr, nullptr);
    Errors.LastError = -1;
  }
};

// The date code is ((year - 1900) * 16 + month) * 32 + day: (126 * 16 + 3) * 32 + 5 = 64613. The
// time code is half the seconds since midnight, rounded down: 49679 / 2 gives 24839, and one
// second gives 0.
TEST(ClockCodes, PackTheDateAndTheTime) {
  const HostDateTime moment = {2026, 3, 5, 13, 47, 59};
  EXPECT_EQ(DateCode(moment), 64613);
  EXPECT_EQ(TimeCode(moment), 24839);
  const HostDateTime midnight = {1900, 1, 1, 0, 0, 1};
  EXPECT_EQ(DateCode(midnight), 33);
  EXPECT_EQ(TimeCode(midnight), 0);
}

TEST_F(TypeoutCommandTest, CtrlBAndCtrlHPushTheCodesOfNow) {
  const int32_t dateBefore = DateCode(HostNow());
  const int32_t timeBefore = TimeCode(HostNow());
  ASSERT_TRUE(CmdCtrlB().Done());
  ASSERT_TRUE(CmdCtrlH().Done());
  const int32_t timeAfter = TimeCode(HostNow());
  // ExprTop is the index of the last value, so 1 means two were pushed.
  ASSERT_EQ(Core.ExprTop, 1);
  EXPECT_GE(Core.ExprStack[0].Value, dateBefore);
  EXPECT_LE(Core.ExprStack[0].Value, DateCode(HostNow()));
  // The clock may tick during the test, and the time code falls back to 0 at midnight, so a range
  // check would not do here.
  EXPECT_TRUE(Core.ExprStack[1].Value == timeBefore || Core.ExprStack[1].Value == timeAfter);
}

}  // namespace
