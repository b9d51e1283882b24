// Reading the editor's environment variables: a name holding "$" is also
// read with "_" in its place, since POSIX shells cannot export the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host.h"

namespace {

struct EnvironmentCase {
  const char* Dollar;      // value of the "$" spelling, or nullptr: not defined
  const char* Underscore;  // value of the "_" spelling, or nullptr
  const char* Expected;    // what a read of the "$" spelling gives
};

class EditorVariable : public testing::TestWithParam<EnvironmentCase> {
 protected:
  void TearDown() override {
    unsetenv("VIN$VINKXTEST");
    unsetenv("VIN_VINKXTEST");
  }
  static void Define(const char* name, const char* value) {
    if (value != nullptr) setenv(name, value, 1);
  }
};

TEST_P(EditorVariable, IsReadUnderEitherSpelling) {
  const EnvironmentCase& c = GetParam();
  Define("VIN$VINKXTEST", c.Dollar);
  Define("VIN_VINKXTEST", c.Underscore);
  const char* value = HostGetEnvironment("VIN$VINKXTEST");
  if (c.Expected == nullptr) {
    EXPECT_EQ(value, nullptr);
  } else {
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, c.Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Spellings, EditorVariable,
                         testing::Values(EnvironmentCase{"lib/", nullptr, "lib/"},
                                         EnvironmentCase{nullptr, "other/", "other/"},
                                         EnvironmentCase{"first/", "second/", "first/"},
                                         EnvironmentCase{"", "second/", ""},
                                         EnvironmentCase{nullptr, nullptr, nullptr}));

TEST(Environment, OtherNamesHaveNoSecondSpelling) {
  setenv("VINKX_OTHER_TEST", "x", 1);
  EXPECT_EQ(HostGetEnvironment("VINKX$OTHER_TEST"), nullptr);
  unsetenv("VINKX_OTHER_TEST");
}

}  // namespace
