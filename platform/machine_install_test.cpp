// The services of the PC reach the machine installed; asking before one is installed is a
// fault of the program's start-up and must end it with a clear message, not a crash.

#include <gtest/gtest.h>

#include <tabrino/pc.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

TEST(The_Machine_DeathTest, EndsWithAClearMessageWhenNoMachineIsInstalled) {
  // A fresh process, so that no earlier test has installed a machine.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(pc::The_Machine(), "The_Machine\\(\\) called before a machine was installed");
}

TEST(The_Machine_DeathTest, AMachineThatIsGoneIsNoLongerInstalled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        {
          pc::Virtual_Machine machine;
          pc::Install(machine);
        }
        pc::The_Machine();
      },
      "The_Machine\\(\\) called before a machine was installed");
}

TEST(The_Machine, AMachineThatGoesLeavesTheInstalledOneAlone) {
  pc::Virtual_Machine kept;
  pc::Install(kept);
  { pc::Virtual_Machine other; }
  EXPECT_EQ(pc::Installed_Machine(), &kept);
}

}  // namespace
