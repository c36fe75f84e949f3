#pragma once

// A fresh form engine on the virtual machine for each test, with helpers to catch the
// program's end and to read the screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/label_settings.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/windows.h"
#include "forms/forms.h"
#include "platform/virtual_machine.h"
#include "tests/console_fixture.h"

class Form_Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    Init_Console_On(machine);
    Form = Form_State{};
    Init_Form_Engine();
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
    std::string text;
    for (int column = first; column <= last; ++column) {
      text += static_cast<char>(machine.Cell_At(column, row).Ch);
    }
    return text;
  }

  // Every cell of row `row` from `first` on for `count` cells has this attribute.
  void Expect_Attribute(int row, int first, int count, std::uint8_t attribute) const {
    for (int column = first; column < first + count; ++column) {
      EXPECT_EQ(machine.Cell_At(column, row).Attr, attribute) << "column " << column;
    }
  }

  pc::Virtual_Machine machine;
};

// The label form's definition, field for field as the form describes it.
inline void Define_Label_Form(Label_Settings_Record& s) {
  Create_Fields(9);
  if (s.Is_Mono) {
    Set_Form_Colours(15, 0, 0, 7, 15, 0);
  } else {
    Set_Form_Colours(15, 4, 11, 1, 15, 4);
  }
  Enable_Esc_Exit(true);
  Enable_Error_Beep(true);
  Set_Default_Rules(9);
  Add_Field(1, 9, 2, 2, 2, 24, 6);
  Add_Field(2, 1, 3, 1, 1, 60, 6);
  Add_Field(3, 2, 4, 5, 5, 24, 8);
  Add_Field(4, 3, 5, 4, 4, 24, 9);
  Add_Field(5, 4, 6, 3, 3, 60, 8);
  Add_Field(6, 5, 7, 6, 6, 24, 11);
  Add_Field(7, 6, 8, 7, 7, 24, 12);
  Add_Field(8, 7, 9, 8, 8, 24, 13);
  Add_Field(9, 8, 1, 9, 9, 24, 14);
  Bind_Text_Field(1, s.Code, Repeat_Char(16, '!'));
  Bind_Date_Field(2, s.Date, 1, "##/##/##", 0, 0);
  Bind_Int_Field(3, s.Start_Num, "####", 0, 9999);
  Bind_Int_Field(4, s.End_Num, "####", 0, 9999);
  Bind_Byte_Field(5, s.Column, "##", 0, 50);
  for (Field_ID id = 6; id <= 9; ++id) {
    Bind_Text_Field(id, s.Text_Line[id - 6], Repeat_Char(30, '*'));
  }
  for (Field_ID id = 1; id <= 9; ++id) Set_Field_Options(id, 11, No_Restriction, No_Restriction);
}
