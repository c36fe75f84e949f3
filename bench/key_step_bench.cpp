// One key step on the label form: a typed character read from the keyboard, checked against
// the mask, inserted into the field's text, and the field redrawn in text memory with the
// cursor placed.

#include <benchmark/benchmark.h>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"
#include "forms/input_loop.h"

using namespace tabrino;

namespace {

constexpr Field_ID First_Text_Line = 6;  // 30 input positions
constexpr int Keys_Before_Full = 29;

void Key_Step_Typing(benchmark::State& state) {
  pc::Virtual_Machine machine;
  Console console(machine);
  Form_Context engine;
  Start_Up_Form_Engine();
  machine.Push_Key(' ');
  Init_Labels();
  Open_Label_Form();
  Enter_Form(First_Text_Line);
  Field_Record& field = Field_Of(First_Text_Line);

  int typed = 0;
  for (auto _ : state) {
    machine.Push_Key('a');
    Key_Step();
    // Emptied before it is full, so every step inserts; cheap next to a key step.
    if (++typed == Keys_Before_Full) {
      field.Value_Text.Clear();
      Place_Cursor(First_Text_Line);
      typed = 0;
    }
  }
  benchmark::DoNotOptimize(machine.Cell_At(24, 11));
  if (!machine.Sounds().empty()) state.SkipWithError("a key step beeped");
  Dispose_fields();
}
BENCHMARK(Key_Step_Typing);

}  // namespace

BENCHMARK_MAIN();
