// A Form_Session brings the engine up on the machine it is given and takes the machine out
// again when it ends, so that nothing reaches a machine that is gone.

#include <gtest/gtest.h>

#include <memory>

#include <tabrino/forms.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

TEST(Form_Session, InstallsTheMachineAndStartsTheEngine) {
  auto machine = std::make_unique<pc::Virtual_Machine>();
  pc::Virtual_Machine* raw = machine.get();
  Form_Session session(std::move(machine));
  EXPECT_EQ(&pc::The_Machine(), raw);
  EXPECT_EQ(&session.Session_Machine(), raw);
  // The engine is started: a form can be declared and drawn at once.
  Create_Fields(1);
  Put_Text_At(1, 1, 7, 0, "ready");
  EXPECT_EQ(raw->Row_Text(1).substr(0, 5), "ready");
  Dispose_fields();
}

TEST(Form_Session, EndExitsWithTheCode) {
  Form_Session session(std::make_unique<pc::Virtual_Machine>());
  try {
    session.End(3);
    FAIL() << "End returned";
  } catch (const pc::Program_Exit& exit) {
    EXPECT_EQ(exit.Code, 3);
  }
}

TEST(Form_Session_DeathTest, NoMachineIsLeftInstalledAfterTheSession) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        { Form_Session session(std::make_unique<pc::Virtual_Machine>()); }
        pc::The_Machine();
      },
      "called before a machine was installed");
}

}  // namespace
