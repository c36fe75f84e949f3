// One key step in a UTF-8 text field, to set beside the label form's (key_step_bench): a
// character code page 437 lacks ("ł") typed into a field of 30 positions that holds 60,
// checked, inserted and the field redrawn with the cursor placed; the field is emptied every
// 59 keys, so every step inserts and half the steps scroll.

#include <benchmark/benchmark.h>

#include <string>

#include <tabrino/console.h>
#include <tabrino/form_object.h>
#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

constexpr int Keys_Before_Clearing = 59;

void Key_Step_Typing_Utf8(benchmark::State& state) {
  pc::Virtual_Machine machine;
  Console console(machine);
  Form_Context engine;
  Start_Up_Form_Engine();
  std::string name;
  Screen_Form form;
  const Field_ID id = form.Add_Text_Field("name", {10, 12}, name, std::string(30, '*'), 60);
  Screen_Form::Stepped_Run run(form, id);

  int typed = 0;
  for (auto _ : state) {
    machine.Push_Press({0, pc::Unfit_Character_Scan, U'\u0142'});
    run.Step();
    if (++typed == Keys_Before_Clearing) {
      Clear_Field(id);
      typed = 0;
    }
  }
  benchmark::DoNotOptimize(machine.Cell_At(20, 12));
  if (!machine.Sounds().empty()) state.SkipWithError("a key step beeped");
}
BENCHMARK(Key_Step_Typing_Utf8);

}  // namespace

BENCHMARK_MAIN();
