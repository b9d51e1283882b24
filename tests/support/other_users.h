// The users other than root that the tests run the program as, or give
// files to: nobody with its group, and a second user that owns nothing of
// the tests'. The tests that need them run as root.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr uid_t OtherUser = 1;

// Runs the rest of this process, a child of the test, as the user nobody
// with no group but nobody's; ends it with status 125 when that cannot be.
inline void BecomeNobody() {
  if (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0) _exit(125);
}
