// The engine's state belongs to the session: each Test_Driver and Form_Session holds a form
// context that starts from nothing and puts back what was in use when it ends, with no code to
// restore anything.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/test_driver.h>
#include <tabrino/virtual_machine.h>

#include "forms/form_state.h"

namespace tabrino {
namespace {

// What a driver's form code leaves behind: a table with fields, rules, a run's last key.
void Leave_Everything_Changed(Test_Driver& driver, std::int16_t& value) {
  driver.Press("F10");
  const Run_Outcome end = driver.Run([&] {
    Create_Fields(3);
    Set_Default_Rules(Right_To_Left_Flag);
    Add_Field(1, 1, 1, 1, 1, 10, 3);
    Bind_Int_Field(1, value, "", 0, 0);
    Set_Form_Error_Handler([](Real, std::uint8_t) {});
    Run_Form(1);
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  ASSERT_EQ(Form_Last_Key(), keys::F10);
}

void Expect_Nothing_Yet() {
  EXPECT_EQ(Find_Form_Table(), nullptr);
  EXPECT_EQ(Form_Last_Key(), 0);
  EXPECT_TRUE(The_Form().Default_Rules.May_Be_Empty);
  EXPECT_FALSE(The_Form().Default_Rules.Right_To_Left);
  EXPECT_EQ(The_Form().Error_Handler, nullptr);
}

TEST(Form_Context, DriversOneAfterAnotherStartFromNothing) {
  for (int round = 0; round < 2; ++round) {
    Test_Driver driver;
    Expect_Nothing_Yet();
    std::int16_t value = 7;
    Leave_Everything_Changed(driver, value);
  }
}

// A session made while a driver lives has an engine of its own and leaves the driver's as it
// was: its table, its fields' records and its run.
TEST(Form_Context, ASessionInsideADriverLeavesTheDriversEngineWhole) {
  Test_Driver driver;
  std::int16_t value = 7;
  Leave_Everything_Changed(driver, value);
  Form_State* const drivers = &The_Form();
  {
    Form_Session session(std::make_unique<pc::Virtual_Machine>());
    Expect_Nothing_Yet();
    Create_Fields(1);
  }
  EXPECT_EQ(&The_Form(), drivers);
  ASSERT_NE(Find_Form_Table(), nullptr);
  EXPECT_EQ(Active_Form_Table().Field_Count, 3);
  EXPECT_EQ(Field_Of(1).Value_Text.Str(), "7");
  EXPECT_EQ(Form_Last_Key(), keys::F10);
  EXPECT_TRUE(The_Form().Default_Rules.Right_To_Left);
}

// Contexts that end out of order: the newer one goes back to what the older one found.
TEST(Form_Context, AnOlderContextEndingFirstLeavesTheNewerInUse) {
  Test_Driver driver;
  Form_State* const drivers = &The_Form();
  auto older = std::make_unique<Form_Context>();
  auto newer = std::make_unique<Form_Context>();
  EXPECT_TRUE(newer->In_Use());
  older.reset();
  EXPECT_TRUE(newer->In_Use());
  newer.reset();
  EXPECT_EQ(&The_Form(), drivers);
}

TEST(Form_Context_DeathTest, AnEngineOperationWithAConsoleButNoContextSaysWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        pc::Virtual_Machine machine;
        Console console(machine);
        Create_Fields(1);
      },
      "fatal: a form engine operation was called with no form context in use \\(a Form_Session "
      "or a Test_Driver makes one\\)");
}

}  // namespace
}  // namespace tabrino
