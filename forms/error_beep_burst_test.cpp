// The error beep in a burst of input (a paste, a key held down): refused keys sound once for
// the burst and hold nothing up; a key typed on its own still gets its whole tone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

#include "forms/form_state.h"
#include "forms/form_test_driver.h"
#include "forms/input_loop.h"

using namespace tabrino;

namespace {

using pc::Sound_Event;

const std::vector<Sound_Event> Whole_Beep = {
    {Sound_Event::Tone_On, 750}, {Sound_Event::Wait, 150}, {Sound_Event::Tone_Off, 0}};
const std::vector<Sound_Event> Burst_Beep = {{Sound_Event::Tone_On, 750},
                                             {Sound_Event::Tone_Off, 0}};

std::vector<Sound_Event> operator+(std::vector<Sound_Event> first,
                                   const std::vector<Sound_Event>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class Error_Beep_Burst : public Key_Step_Test<Driver_Machine> {
 protected:
  void One_Field(const char* mask, bool number, std::int16_t max = 9999) {
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, 10, 5);
    if (number) {
      Bind_Int_Field(1, value, mask, 0, max);
    } else {
      Bind_Text_Field(1, text, mask);
    }
    Set_Field_Options(1, Blank_When_Zero_Flag | May_Be_Empty_Flag, No_Restriction, No_Restriction);
    Enter_Form(1);
    machine.Clear_Sounds();
  }
  // Key steps until the script is used up.
  void Steps() {
    while (machine.Keys_Left() > 0) Key_Step();
  }
  std::string Value() { return Field_Of(1).Value_Text.Str(); }

  std::int16_t value = 0;
  Short_String<30> text;
};

TEST_F(Error_Beep_Burst, RefusedKeysSoundOncePerBurstAndWaitOnlyWhenNothingFollows) {
  struct Case {
    const char* Name;
    std::vector<std::string> Pastes;  // each one burst; a one-key "paste" is a typed key
    const char* Value;
    std::vector<Sound_Event> Sounds;
  };
  const Case cases[] = {
      {"typed one by one: a whole tone each", {"a", "b"}, "", Whole_Beep + Whole_Beep},
      {"a paste of refused keys", {std::string(500, 'a')}, "", Burst_Beep},
      {"refused among accepted", {"a1b2c3"}, "123", Burst_Beep},
      {"refused at the end, one more behind it", {"12ab"}, "12", Burst_Beep},
      {"one refused last with nothing behind it", {"123x"}, "123", Whole_Beep},
      {"a paste, then a key typed after it", {"ab", "c"}, "", Burst_Beep + Whole_Beep},
      {"two pastes", {"ab", "cd"}, "", Burst_Beep + Burst_Beep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const std::string& paste : c.Pastes) machine.Push_Paste(paste);
    One_Field("####", true);
    Steps();
    EXPECT_EQ(Value(), c.Value);
    EXPECT_EQ(machine.Sounds(), c.Sounds);
    Dispose_fields();
  }
}

// Accepted keys of a paste go in as if typed: a line of 30 fills a 30-position text field.
TEST_F(Error_Beep_Burst, PastedLineFillsATextField) {
  const std::string line = "The quick brown fox jumps over";
  ASSERT_EQ(line.size(), 30u);
  machine.Push_Paste(line);
  One_Field("******************************", false);
  Steps();
  EXPECT_EQ(Value(), line);
  EXPECT_TRUE(machine.Sounds().empty());
  EXPECT_EQ(machine.Row_Text(5).substr(9, 30), line);
}

// A message in a burst counts as one of its refusals, and the burst's next key closes it.
TEST_F(Error_Beep_Burst, MessageInABurstDoesNotWait) {
  machine.Push_Paste("500x\rq");
  One_Field("####", true, 100);
  Steps();
  EXPECT_EQ(machine.Sounds(), Burst_Beep);
  EXPECT_EQ(Value(), "500");
  EXPECT_EQ(value, 0) << "the refused text never reached the variable";
}

}  // namespace
