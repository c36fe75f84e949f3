// The services of the PC reach the machine installed; asking before one is installed is a
// fault of the program's start-up and must end it with a clear message, not a crash.

#include <gtest/gtest.h>

#include <tabrino/pc.h>

using namespace tabrino;

namespace {

TEST(The_Machine_DeathTest, EndsWithAClearMessageWhenNoMachineIsInstalled) {
  // A fresh process, so that no earlier test has installed a machine.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(pc::The_Machine(), "The_Machine\\(\\) called before a machine was installed");
}

}  // namespace
