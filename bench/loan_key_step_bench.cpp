// One key step on the loan example's form, to set beside the label form's (key_step_bench): a
// digit typed into the account number (a long field), checked against the mask, inserted and
// the field redrawn with the cursor placed.

#include <benchmark/benchmark.h>

#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

#include "examples/loan/loan_form.h"
#include "forms/form_state.h"

using namespace tabrino;

namespace {

constexpr Field_ID Account = loan_fields::Account;
constexpr int Keys_Before_Clearing = 5;  // well before the field is full and moves on

void Key_Step_Typing_Loan(benchmark::State& state) {
  pc::Virtual_Machine machine;
  Console console(machine);
  Form_Context engine;
  Start_Up_Form_Engine();
  Loan_Record loan;
  Screen_Form form = Make_Loan_Form(loan);
  Screen_Form::Stepped_Run run(form, Account);
  Field_Record& field = Field_Of(Account);

  int typed = 0;
  for (auto _ : state) {
    machine.Push_Key('1');
    run.Step();
    if (++typed == Keys_Before_Clearing) {
      field.Value_Text.Clear();
      Place_Cursor(Account);
      typed = 0;
    }
  }
  benchmark::DoNotOptimize(machine.Cell_At(60, 4));
  if (!machine.Sounds().empty()) state.SkipWithError("a key step beeped");
}
BENCHMARK(Key_Step_Typing_Loan);

}  // namespace

BENCHMARK_MAIN();
