// The editor's environment variables: a name VIN$X is also read as VIN_X,
// since POSIX shells cannot export the first, and is set and removed under
// both; the host itself takes every name as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "files/editor_variables.h"
#include "host/host.h"

namespace {

struct EnvironmentCase {
  const char* Name;
  const char* Dollar;      // value of the "$" spelling, or nullptr: not defined
  const char* Underscore;  // value of the "_" spelling, or nullptr
  const char* Expected;    // what a read of the "$" spelling gives
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.Name; }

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
  const char* value = GetEditorVariable("VIN$VINKXTEST");
  if (c.Expected == nullptr) {
    EXPECT_EQ(value, nullptr);
  } else {
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, c.Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Spellings, EditorVariable,
                         testing::Values(EnvironmentCase{"DollarOnly", "lib/", nullptr, "lib/"},
                                         EnvironmentCase{"UnderscoreOnly", nullptr, "other/", "other/"},
                                         EnvironmentCase{"DollarFirst", "first/", "second/", "first/"},
                                         EnvironmentCase{"EmptyDollarFirst", "", "second/", ""},
                                         EnvironmentCase{"Neither", nullptr, nullptr, nullptr}),
                         [](const testing::TestParamInfo<EnvironmentCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST_F(EditorVariable, IsSetAndRemovedUnderBothSpellings) {
  setenv("VIN_VINKXTEST", "old", 1);
  ASSERT_EQ(SetEditorVariable("VIN$VINKXTEST", "new"), 0);
  ASSERT_NE(std::getenv("VIN$VINKXTEST"), nullptr);
  ASSERT_NE(std::getenv("VIN_VINKXTEST"), nullptr);
  EXPECT_STREQ(std::getenv("VIN$VINKXTEST"), "new");
  EXPECT_STREQ(std::getenv("VIN_VINKXTEST"), "new");
  ASSERT_EQ(RemoveEditorVariable("VIN$VINKXTEST"), 0);
  EXPECT_EQ(std::getenv("VIN$VINKXTEST"), nullptr);
  EXPECT_EQ(std::getenv("VIN_VINKXTEST"), nullptr);
}

TEST(Environment, OtherNamesAreSetUnderTheirOwnSpellingOnly) {
  unsetenv("VINKX_OTHER_TEST");
  ASSERT_EQ(SetEditorVariable("VINKX$OTHER_TEST", "x"), 0);
  EXPECT_EQ(std::getenv("VINKX_OTHER_TEST"), nullptr);
  ASSERT_EQ(RemoveEditorVariable("VINKX$OTHER_TEST"), 0);
  EXPECT_EQ(std::getenv("VINKX$OTHER_TEST"), nullptr);
}

TEST(Environment, OtherNamesHaveNoSecondSpelling) {
  setenv("VINKX_OTHER_TEST", "x", 1);
  EXPECT_EQ(GetEditorVariable("VINKX$OTHER_TEST"), nullptr);
  unsetenv("VINKX_OTHER_TEST");
}

// The host passes every name on as it is: the second spelling is the
// editor's rule, above it.
TEST(Environment, TheHostReadsEachNameAsItIs) {
  unsetenv("VIN$VINKXTEST");
  setenv("VIN_VINKXTEST", "x", 1);
  EXPECT_EQ(HostGetEnvironment("VIN$VINKXTEST"), nullptr);
  ASSERT_EQ(HostSetEnvironment("VIN$VINKXTEST", "y"), 0);
  EXPECT_STREQ(std::getenv("VIN_VINKXTEST"), "x");
  ASSERT_EQ(HostRemoveEnvironment("VIN$VINKXTEST"), 0);
  EXPECT_STREQ(std::getenv("VIN_VINKXTEST"), "x");
  unsetenv("VIN_VINKXTEST");
}

}  // namespace
