#pragma once

// The console and the form engine started on a fixture's machine by the test driver, as the
// program starts them; the driver puts back what it found when the fixture goes or starts
// again.

#include <gtest/gtest.h>

#include <optional>

#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/test_driver.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"

using namespace tabrino;

// Declared after the machine it runs on, so it goes first.
using Console_Driver = std::optional<Test_Driver>;

// The machine's mouse stays as the test set it.
inline void Init_Console_On(Console_Driver& driver, Driver_Machine& machine) {
  driver.reset();
  driver.emplace(machine, Driver_Options{.Mouse = false});
}

// The engine on the fixture's machine (`Driver_Machine` or one that watches it) for tests that
// build small forms and run key steps themselves; fields a test leaves are disposed of.
template <class Machine>
class Key_Step_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Init_Console_On(console, machine);
    Init_Form_Engine();
  }
  void TearDown() override {
    if (Form_Table* table = Find_Form_Table(); table && table->Fields_Created) Dispose_fields();
  }

  Machine machine;
  Console_Driver console;
};
