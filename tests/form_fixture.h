#pragma once

// A fresh form engine on the virtual machine for each test, with helpers to catch the
// program's end and to read the screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "tests/console_fixture.h"
#include "tests/screen_helpers.h"

using namespace tabrino;

class Form_Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = Form_State{};
    Init_Console_On(machine);
  }
  // A fresh machine and engine, for a table of cases that each end the program.
  void Restart() {
    std::destroy_at(&machine);
    std::construct_at(&machine);
    SetUp();
  }
  void TearDown() override {
    Idle_Hook = nullptr;
    Form = Form_State{};
  }

  // The exit code the program ended with, or -1 when it did not end.
  static int Exit_Code(const std::function<void()>& action) {
    try {
      action();
    } catch (const pc::Program_Exit& exit) {
      return exit.Code;
    }
    return -1;
  }

  // The characters of row `row`, columns `first` to `last`, as bytes.
  std::string Row_Chars(int row, int first = 1, int last = 80) const {
    return Cell_Chars(machine, row, first, static_cast<std::size_t>(last - first + 1));
  }

  // Every cell of row `row` from `first` on for `count` cells has this attribute.
  void Expect_Attribute(int row, int first, int count, std::uint8_t attribute) const {
    for (int column = first; column < first + count; ++column) {
      EXPECT_EQ(machine.Cell_At(column, row).Attr, attribute) << "column " << column;
    }
  }

  pc::Virtual_Machine machine;
};
