// A key step on the label form takes no memory from the heap: typing, editing and moving
// between fields (validating, storing and writing the help line) work in the records and the
// text memory that are there. Only a pop-up takes some, for the cells it saves. Counted by
// replacing operator new for the whole test program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/console.h>
#include <tabrino/form_object.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "forms/input_loop.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

using namespace tabrino;

namespace {

struct Step {
  const char* What;
  std::uint8_t Char;
  std::uint8_t Scan;  // with Char 0: an extended key
};

// Queues the step's key, then runs `step_once` and gives how many allocations it made.
template <class Run>
long Allocations_Of_Step(pc::Virtual_Machine& machine, const Step& step, Run step_once) {
  if (step.Char == 0) {
    machine.Push_Extended(step.Scan);
  } else {
    machine.Push_Key(step.Char);
  }
  allocations = 0;
  counting = true;
  step_once();
  counting = false;
  return allocations;
}

TEST(Key_Step_Allocation, NoKeyStepOnTheLabelFormTakesHeapMemory) {
  pc::Virtual_Machine machine;
  Console console(machine);
  Form_Context engine;
  Start_Up_Form_Engine();
  machine.Push_Key(' ');  // the start-up box
  Init_Labels();
  Open_Label_Form();
  Enter_Form(1);
  const Step steps[] = {
      {"a character into the code", 'A', 0},
      {"Left", 0, 75},
      {"Right", 0, 77},
      {"Backspace", keys::Backspace, 0},
      {"Ins", 0, 82},
      {"Del", 0, 83},
      {"Enter to the date", keys::Enter, 0},
      {"a digit", '1', 0},
      {"Home", 0, 71},
      {"End", 0, 79},
      {"Tab onwards", keys::Tab, 0},
      {"Shift-Tab back", 0, 15},
      {"Down", 0, 80},
      {"Up", 0, 72},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    EXPECT_EQ(Allocations_Of_Step(machine, step, [] { Key_Step(); }), 0);
  }
  EXPECT_TRUE(machine.Sounds().empty()) << "every step was one the form takes";
  // The count sees what a pop-up message takes: its window's record and saved cells.
  allocations = 0;
  counting = true;
  Open_Window(10, 10, 30, 12, 15, 4, 7);
  counting = false;
  Close_Window();
  EXPECT_GE(allocations, 1);
  Dispose_fields();
}

// The same on a form object, whose hooks are callables that capture: a key step goes through
// them and takes nothing from the heap either.
TEST(Key_Step_Allocation, NoKeyStepOnAFormObjectTakesHeapMemory) {
  pc::Virtual_Machine machine;
  Console console(machine);
  Form_Context engine;
  Start_Up_Form_Engine();
  std::int16_t number = 0;
  Short_String<10> text;
  int leaves = 0, keys_seen = 0;
  Screen_Form form;
  form.Add_Int_Field("number", {10, 5}, number, "####", 0, 9999);
  form.Add_Text_Field("text", {10, 6}, text, "**********");
  form.Set_Leave_Hook([&leaves](Screen_Form&, Field_ID&, Refresh&) { ++leaves; });
  form.Set_Key_Hook(
      [&keys_seen](Screen_Form&, Key_Code&, bool, Field_ID&, Refresh&) { ++keys_seen; });
  Screen_Form::Stepped_Run run(form, "number");
  const Step steps[] = {
      {"a digit", '1', 0},
      {"Left", 0, 75},
      {"Enter to the text", keys::Enter, 0},
      {"a character", 'a', 0},
      {"Tab round to the number", keys::Tab, 0},
      {"Up round to the text", 0, 72},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    EXPECT_EQ(Allocations_Of_Step(machine, step, [&run] { run.Step(); }), 0);
  }
  EXPECT_TRUE(machine.Sounds().empty()) << "every step was one the form takes";
  EXPECT_EQ(leaves, 3);
  EXPECT_EQ(keys_seen, 6);
  EXPECT_EQ(form.Current_Field(), 2);
}

}  // namespace
