#pragma once

// The console and the form engine started on a fixture's machine by the test driver, as the
// program starts them; the driver puts back what it found when the fixture goes or starts
// again.

#include <optional>

#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/test_driver.h>
#include <tabrino/windows.h>

using namespace tabrino;

// Declared after the machine it runs on, so it goes first.
using Console_Driver = std::optional<Test_Driver>;

// The machine's mouse stays as the test set it.
inline void Init_Console_On(Console_Driver& driver, Driver_Machine& machine) {
  driver.reset();
  driver.emplace(machine, Driver_Options{.Mouse = false});
}
