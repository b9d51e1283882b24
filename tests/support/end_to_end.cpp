// Registers one test per case of every table under the tests folder, named
// after the table and the case, and checks the exact bytes and the status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "support/case_table.h"

namespace fs = std::filesystem;

namespace {

// Turns a free-form name into one fit for a test name: each character that is not a letter or
// digit becomes an underscore, so "a-b.c" gives "a_b_c". Names that differ only in such characters
// come out the same.
std::string TestName(const std::string& name) {
  std::string result;
  // The cast matters for bytes above 127: a negative char passed to isalnum is undefined.
  for (const char c : name) result += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return result;
}

std::string Difference(const std::string& what, const std::string& expected, const std::string& actual) {
  // The four-iterator form stops at the end of the shorter string. For "ab" against "abc" the
  // offset is 2, and substr(2) of "ab" is a valid empty string, so a missing tail is reported like
  // any other difference.
  const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const auto offset = mismatch.first - expected.begin();
  return what + " differs at byte " + std::to_string(offset) + "\n  expected: " + EncodeBytes(expected) +
         "\n  actual:   " + EncodeBytes(actual) +
         "\n  from the difference on, expected: " + EncodeBytes(expected.substr(offset, 60)) +
         "\n                        actual:   " + EncodeBytes(actual.substr(offset, 60));
}

class EndToEndTest : public testing::Test {
 public:
  explicit EndToEndTest(EndToEndCase c) : case_(std::move(c)) {}

  void TestBody() override {
    SCOPED_TRACE(case_.File + ":" + std::to_string(case_.Line));
    // Has to come before the run and the comparisons, which all read the fields of this test's own
    // copy of the case.
    DecodeCase(case_);
    const RunResult result = RunProgram(case_.Input, case_.Environment, case_.Arguments, 10, case_.Before);
    // A fatal check: after a timeout the body returns here, so partial output is not compared as
    // well.
    ASSERT_FALSE(result.TimedOut) << "the program did not finish; output so far: " << EncodeBytes(result.Output);
    // Comparing inside EXPECT_TRUE leaves the message to Difference, which encodes the bytes; it
    // is built only when the check fails.
    EXPECT_TRUE(result.Output == case_.Output) << Difference("standard output", case_.Output, result.Output);
    if (case_.CheckError) {
      EXPECT_TRUE(result.Error == case_.Error) << Difference("standard error", case_.Error, result.Error);
    }
    EXPECT_EQ(result.Status, case_.Status);
    if (case_.CheckFiles) CheckFiles(result.Files);
  }

 private:
  // Goes both ways: the first loop finds missing and changed files, the second finds files the
  // case does not expect. The failures are not fatal, so one run reports them all.
  void CheckFiles(const std::map<std::string, std::string>& actual) const {
    const std::map<std::string, std::string> expected = ExpectedFiles(case_);
    for (const auto& [name, bytes] : expected) {
      const auto found = actual.find(name);
      if (found == actual.end()) {
        ADD_FAILURE() << "file " << name << " is missing";
      } else {
        EXPECT_TRUE(found->second == bytes) << Difference("file " + name, bytes, found->second);
      }
    }
    for (const auto& [name, bytes] : actual) {
      if (expected.count(name) == 0)
        ADD_FAILURE() << "unexpected file " << name << ": " << EncodeBytes(bytes.substr(0, 60));
    }
  }

  EndToEndCase case_;
};

std::vector<fs::path> CaseTables() {
  std::vector<fs::path> tables;
  for (const auto& entry : fs::recursive_directory_iterator(VINKX_CASES_DIR)) {
    if (entry.path().extension() == ".cases") tables.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the order of registration the same
  // from run to run.
  std::sort(tables.begin(), tables.end());
  return tables;
}

// Stands in for the cases of a table that could not be read, so the error shows up as a failed
// test instead of an exception during start-up.
class BrokenTableTest : public testing::Test {
 public:
  explicit BrokenTableTest(std::string message) : message_(std::move(message)) {}
  void TestBody() override { FAIL() << message_; }

 private:
  std::string message_;
};

void RegisterTable(const fs::path& table) {
  const std::string suite = "EndToEnd_" + TestName(fs::relative(table, VINKX_CASES_DIR).replace_extension().string());
  try {
    for (const EndToEndCase& c : ReadCaseTable(table.string())) {
      // The lambda copies the case because the factory runs long after this loop has ended. Its
      // return type is testing::Test* since GoogleTest takes the fixture class from it, and all
      // tests of one suite must share that class.
      testing::RegisterTest(suite.c_str(), TestName(c.Name).c_str(), nullptr, nullptr, c.File.c_str(), c.Line,
                            [c]() -> testing::Test* { return new EndToEndTest(c); });
    }
  } catch (const std::exception& e) {
    const std::string message = e.what();
    testing::RegisterTest(suite.c_str(), "table_is_well_formed", nullptr, nullptr, table.c_str(), 1,
                          [message]() -> testing::Test* { return new BrokenTableTest(message); });
  }
}

// Runs while the globals are initialised, since tests must be registered before RUN_ALL_TESTS.
const bool Registered = [] {
  for (const fs::path& table : CaseTables()) RegisterTable(table);
  return true;
}();

}  // namespace
