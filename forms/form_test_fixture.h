#pragma once

// A fresh form engine on the test driver's machine for each test, with helpers to catch the
// program's end and to read the screen through the driver.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/test_driver.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"
#include "forms/form_test_driver.h"
#include "forms/form_test_screen.h"

using namespace tabrino;

class Form_Engine : public ::testing::Test {
 protected:
  void SetUp() override { Init_Console_On(driver, machine); }
  // A fresh machine and engine, for a table of cases that each end the program.
  void Restart() {
    driver.reset();
    std::destroy_at(&machine);
    std::construct_at(&machine);
    SetUp();
  }
  void TearDown() override { driver.reset(); }

  // The exit code the program ended with (an engine error's too), or -1 when it did not end;
  // a script that runs out fails the test as before.
  int Exit_Code(const std::function<void()>& action) {
    const Run_Outcome end = driver->Run(action);
    if (end.How == Run_Outcome::Script_Ran_Out) throw pc::Script_Exhausted{};
    return end.How == Run_Outcome::Returned ? -1 : end.Exit_Code;
  }

  // The characters of row `row`, columns `first` to `last`, as bytes.
  std::string Row_Chars(int row, int first = 1, int last = 80) const {
    return driver->Row_Bytes(row, first, last - first + 1);
  }

  // Every cell of row `row` from `first` on for `count` cells has this attribute.
  void Expect_Attribute(int row, int first, int count, std::uint8_t attribute) const {
    for (int column = first; column < first + count; ++column) {
      EXPECT_EQ(driver->Attribute(column, row), attribute) << "column " << column;
    }
  }

  Driver_Machine machine;
  Console_Driver driver;
};

// A table's six colours: the current field's, the other fields' and the messages'.
struct Table_Colours {
  std::uint8_t Active_Fg, Active_Bg, Inactive_Fg, Inactive_Bg, Message_Fg, Message_Bg;
};
inline void Expect_Colours(const Form_Table& table, const Table_Colours& want) {
  EXPECT_EQ(table.Active_Fg, want.Active_Fg);
  EXPECT_EQ(table.Active_Bg, want.Active_Bg);
  EXPECT_EQ(table.Inactive_Fg, want.Inactive_Fg);
  EXPECT_EQ(table.Inactive_Bg, want.Inactive_Bg);
  EXPECT_EQ(table.Message_Fg, want.Message_Fg);
  EXPECT_EQ(table.Message_Bg, want.Message_Bg);
}
