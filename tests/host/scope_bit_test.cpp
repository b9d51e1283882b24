// ET bit 512 at start-up: set at a terminal whose description can place the
// cursor and set a scrolling region, clear at one that cannot; ET keeps it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/terminal_editor.h"

namespace {

struct ScopeAt {
  const char* Kind;  // TERM
  const char* Bit;   // what ET&512= types
};

class ScopeBit : public host_test::EditorAtATerminal, public ::testing::WithParamInterface<ScopeAt> {
 protected:
  ScopeBit() : EditorAtATerminal("scope-bit") {}
};

TEST_P(ScopeBit, FollowsTheTerminalsDescription) {
  Start({}, VINKX_BINARY, false, {{"TERM", GetParam().Kind}});
  const std::string bit = GetParam().Bit;
  const std::string answer = "\r\n" + bit + "\r\n" + bit + "\r\n*";
  ASSERT_TRUE(editor_->Type("512,0ET ET&512= 0,512ET ET&512=\x1b\x1b"));
  EXPECT_TRUE(editor_->WaitForOutput(answer, promptAt_)) << editor_->Out().substr(promptAt_);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScopeBit,
                         ::testing::Values(ScopeAt{"xterm-256color", "512"}, ScopeAt{"screen", "512"},
                                           ScopeAt{"vt100", "512"}, ScopeAt{"dumb", "0"},
                                           ScopeAt{"no-such-terminal", "0"}),
                         [](const ::testing::TestParamInfo<ScopeAt>& kind) {
                           std::string name;
                           for (const char* c = kind.param.Kind; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
