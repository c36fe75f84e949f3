// The form object: misuse thrown and caught, runs that say how they ended, the finish key that
// checks every field, links in reading order and a form run from another form's hook. Run on
// the in-memory back end through the test driver. Expected texts are the engine's written lines
// and messages; expected values are worked out from the keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tabrino/form_object.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/test_driver.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"

namespace tabrino {
namespace {

// F2 and F3: their scan codes 60 and 61 plus 128.
constexpr Key_Code F2 = 188, F3 = 189;

bool Shows(const Test_Driver& driver, const std::string& text) {
  return driver.Screen().find(text) != std::string::npos;
}

// A small member record and its form: a required name, an age of 18 to 120 that must be
// typed (shown empty while 0), and notes that may stay empty.
struct Member {
  Short_String<20> Name;
  std::uint8_t Age = 0;
  Short_String<30> Notes;
  int Leaves = 0;
};

Screen_Form Member_Form(Member& member) {
  Screen_Form form;
  form.Add_Text_Field("name", {20, 4}, member.Name, "!!!!!!!!!!!!!!!!!!!!", Field_Rule::None);
  form.Add_Byte_Field("age", {20, 5}, member.Age, "###", 18, 120, Field_Rule::Blank_When_Zero);
  form.Add_Text_Field("notes", {20, 6}, member.Notes, "******************************");
  form.Set_Leave_Hook([&member](Screen_Form&, Field_ID&, Refresh&) { ++member.Leaves; });
  return form;
}

TEST(Form_Object, MisuseThrowsItsNumberAndLineAndTheFormStillRuns) {
  Test_Driver driver;
  driver.Type("Ann").Press("F10");
  Member member;
  Run_Result result;
  const Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    struct Case {
      const char* What;
      std::function<void()> Misuse;
      std::uint8_t Number;
      const char* Line;
    };
    const std::vector<Case> cases = {
        {"a place off the screen",
         [&] {
           form.Add_Text_Field("name", {81, 4}, member.Name, "!!!!");
         },
         6, "Error 6 : Invalid X or Y value defined in Add_Field ID: 1"},
        {"a name the form lacks", [&] { form.Link("nope", Direction::Down, 1); }, 4,
         "Error 4 : Field ID: 0 out of range"},
        {"an ID the form lacks", [&] { static_cast<void>(form.Id_Of(7)); }, 4,
         "Error 4 : Field ID: 7 out of range"},
        {"a run without fields", [&] { form.Run(); }, 3,
         "Error 3 : Field operation not allowed before before Create_Fields"},
    };
    for (const Case& c : cases) {
      try {
        c.Misuse();
        ADD_FAILURE() << c.What << ": nothing thrown";
      } catch (const Form_Error& error) {
        EXPECT_EQ(error.Number(), c.Number) << c.What;
        EXPECT_STREQ(error.what(), c.Line) << c.What;
      }
      EXPECT_EQ(form.Field_Count(), 0) << c.What;
    }
    // The engine's own table was never made, and nothing waits on row 25.
    EXPECT_EQ(Find_Form_Table(), nullptr);
    form.Add_Text_Field("name", {20, 4}, member.Name, "!!!!");
    result = form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(result.How, Run_End::Finish_Key);
  EXPECT_EQ(member.Name.Str(), "ANN");
}

TEST(Form_Object, SixteenthFieldIsErrorOneAndTheFifteenStay) {
  Test_Driver driver;
  std::uint8_t values[16] = {};
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    for (int n = 0; n < 15; ++n) {
      form.Add_Byte_Field("", {1, static_cast<std::uint8_t>(n + 1)}, values[n], "", 0, 0);
    }
    try {
      form.Add_Byte_Field("", {1, 16}, values[15], "", 0, 0);
      ADD_FAILURE() << "nothing thrown";
    } catch (const Form_Error& error) {
      EXPECT_EQ(error.Number(), Field_Count_Error);
      EXPECT_STREQ(error.what(),
                   "Error 1: Invalid value of 16 in Create_Fields with a MaxInputFields of 15");
    }
    EXPECT_EQ(form.Field_Count(), 15);
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
}

// The program's own table and how its last run ended stay as they were while a form object
// is built and run, also when the object throws; the written end stays the engine's default.
TEST(Form_Object, TheEnginesOwnTableIsKeptAsideWhole) {
  Test_Driver driver;
  driver.Press("Esc");
  std::int16_t kept = 5;
  Member member;
  Run_Outcome end = driver.Run([&] {
    Create_Fields(2);
    Bind_Int_Field(1, kept, "", 0, 0);
    The_Form().Last_Key = 42;
    Screen_Form form = Member_Form(member);
    EXPECT_THROW(form.Add_Text_Field("x", {1, 0}, member.Notes, ""), Form_Error);
    EXPECT_EQ(form.Run().How, Run_End::Esc);
    EXPECT_EQ(Active_Form_Table().Field_Count, 2);
    EXPECT_EQ(Field_Of(1).Value_Text.Str(), "5");
    EXPECT_EQ(The_Form().Last_Key, 42);
    EXPECT_EQ(The_Form().Error_Handler, nullptr);
    Add_Field(3, 1, 1, 1, 1, 1, 1);  // the written end: error 4 on row 25
  });
  EXPECT_EQ(end.How, Run_Outcome::Fatal_Error) << Describe(end);
  EXPECT_EQ(end.Error_Number, Field_ID_Error);
}

TEST(Form_Object, AProgramsOwnHandlerMakesTheEnginesMisuseCatchable) {
  Test_Driver driver;
  Run_Outcome end = driver.Run([&] {
    const Form_Error_Handler before = Set_Form_Error_Handler(Throw_Form_Error);
    EXPECT_EQ(before, nullptr);
    try {
      Set_Default_Rules(0);
      ADD_FAILURE() << "nothing thrown";
    } catch (const Form_Error& error) {
      EXPECT_EQ(error.Number(), Missing_Table_Error);
      EXPECT_STREQ(error.what(), "Error 14 : call Create_Tables or Create_Fields first");
    }
    Set_Form_Error_Handler(nullptr);
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(driver.Row(25).find("Error"), std::string::npos);
}

// Every way a run ends, read from its result: how, the key (as a key or a character) and the
// field the cursor was in.
TEST(Form_Object, RunResultTellsEachWayOfEnding) {
  struct Case {
    const char* What;
    std::vector<std::string> Keys;
    Run_Result Expected;
  };
  const Form_Key::Kind key_kind = Form_Key::Kind::Key;
  const std::vector<Case> cases = {
      {"finish key", {"F10"}, {Run_End::Finish_Key, {key_kind, keys::F10}, 1}},
      {"Esc", {"Esc"}, {Run_End::Esc, {key_kind, keys::Esc}, 1}},
      {"Esc in the second field", {"Tab", "Esc"}, {Run_End::Esc, {key_kind, keys::Esc}, 2}},
      {"a link of 0", {"Tab", "Enter"}, {Run_End::Zero_Link, {key_kind, keys::Enter}, 2}},
      {"a key hook's 99", {"F3"}, {Run_End::Hook, {key_kind, F3}, 1}},
      {"another finish key", {"F10", "F2"}, {Run_End::Finish_Key, {key_kind, F2}, 1}},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    driver.Keys(c.Keys);
    Short_String<10> first, second;
    Run_Result result;
    Run_Outcome end = driver.Run([&] {
      Screen_Form form;
      form.Add_Text_Field("first", {10, 3}, first, "**********");
      form.Add_Text_Field("second", {10, 4}, second, "**********");
      form.Link("second", Direction::Down, 0);
      form.Set_Key_Hook([](Screen_Form&, Key_Code& key, bool, Field_ID&, Refresh& refresh) {
        if (key == F3) refresh = Refresh::All_And_End;
      });
      if (c.Expected.Key.Code == F2) form.Set_Finish_Key(F2);
      result = form.Run();
    });
    ASSERT_EQ(end.How, Run_Outcome::Returned) << c.What << ": " << Describe(end);
    EXPECT_EQ(result, c.Expected) << c.What;
  }
}

TEST(Form_Object, AHookThatEndsTheFormBeforeAnyKeyLeavesNoKey) {
  Test_Driver driver;
  Short_String<10> text;
  Run_Result result;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Text_Field("only", {10, 3}, text, "*****");
    form.Set_Enter_Hook(
        [](Screen_Form&, Field_ID&, Refresh& refresh) { refresh = Refresh::All_And_End; });
    result = form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(result, (Run_Result{Run_End::Hook, {}, 1}));
  EXPECT_EQ(result.Key.What, Form_Key::Kind::None);
}

// "─" is code page 437's 196, the code of F10. Typed into a full field whose link is 0, it
// ends the form through the link, and the result says it was a character.
TEST(Form_Object, AFormEndedByATypedCharacterSaysSo) {
  Test_Driver driver;
  driver.Type("a─");
  Short_String<2> text;
  Run_Result result;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Text_Field("code", {10, 3}, text, "**", Field_Rule::Advance_When_Full);
    form.Link("code", Direction::Down, 0);
    result = form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(result.How, Run_End::Zero_Link);
  EXPECT_TRUE(result.Key.Is_Character(196));
  EXPECT_FALSE(result.Key.Is_Key(keys::F10));
  EXPECT_EQ(text.Length(), 2U);
}

TEST(Form_Object, FinishGoesToTheFirstFieldThatFailsAndEndsWhenAllPass) {
  struct Case {
    const char* What;
    std::string Typed_Name;  // typed after F10 in the notes
    bool Age_Typed;
    Field_ID Field;  // where the cursor is when the keys run out
    const char* Showing;
  };
  const std::vector<Case> cases = {
      // An empty text is refused with the beep alone.
      {"the name, never visited", "", false, 1, nullptr},
      {"then the age, with its message", "Bob", false, 2,
       " Invalid number - Press any key then make correction! "},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    driver.Press("F10");
    if (!c.Typed_Name.empty()) driver.Type(c.Typed_Name).Press("F10");
    Member member;
    Field_ID field = 0;
    Run_Outcome end = driver.Run([&] {
      Screen_Form form = Member_Form(member);
      struct Note {
        Screen_Form& Form;
        Field_ID& Field;
        ~Note() { Field = Form.Current_Field(); }
      } note{form, field};
      form.Run("notes");
    });
    EXPECT_EQ(end.How, Run_Outcome::Script_Ran_Out) << c.What << ": " << Describe(end);
    EXPECT_EQ(field, c.Field) << c.What;
    if (c.Showing != nullptr) {
      EXPECT_TRUE(Shows(driver, c.Showing)) << driver.Screen();
    }
    EXPECT_GE(driver.Beeps(), 1U) << c.What;
    EXPECT_GE(member.Leaves, 1) << c.What << ": the leave hook runs on the finish key";
  }
}

TEST(Form_Object, FinishEndsOnceEveryFieldPasses) {
  Test_Driver driver;
  driver.Press("F10").Type("Bob").Press("F10");
  driver.Press("Enter").Type("30").Press("F10");  // the message's key, then the age
  Member member;
  Run_Result result;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form = Member_Form(member);
    result = form.Run("notes");
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(result, (Run_Result{Run_End::Finish_Key, {Form_Key::Kind::Key, keys::F10}, 2}));
  EXPECT_EQ(member.Name.Str(), "BOB");
  EXPECT_EQ(member.Age, 30);
  // F10 in the notes, in the name, in the age.
  EXPECT_EQ(member.Leaves, 3);
}

TEST(Form_Object, FinishCheckingOneFieldAsTheLabelFormDoes) {
  Test_Driver driver;
  driver.Press("F10");
  Member member;
  Run_Result result;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form = Member_Form(member);
    form.Check_All_On_Finish(false);
    result = form.Run("notes");
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(result.How, Run_End::Finish_Key);
  EXPECT_EQ(result.Field, 3);
  EXPECT_EQ(member.Leaves, 0);
}

TEST(Form_Object, LinksFollowReadingOrderUnlessSet) {
  Test_Driver driver;
  driver.Keys({"Enter", "Enter", "Enter", "Esc"});
  Short_String<5> a, b, c, d;
  std::vector<Field_ID> entered;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    // Added out of reading order: c below, a and b on one row, d left of b.
    form.Add_Text_Field("c", {10, 7}, c, "*****");
    form.Add_Text_Field("b", {40, 5}, b, "*****");
    form.Add_Text_Field("a", {10, 5}, a, "*****");
    form.Add_Text_Field("d", {25, 5}, d, "*****");
    struct Link_Case {
      const char* From;
      Direction Way;
      Field_ID To;
    };
    const std::vector<Link_Case> links = {
        {"a", Direction::Down, 4}, {"a", Direction::Right, 4}, {"d", Direction::Down, 2},
        {"b", Direction::Down, 1}, {"c", Direction::Down, 3},  {"a", Direction::Up, 1},
        {"a", Direction::Left, 1}, {"c", Direction::Up, 2},    {"d", Direction::Up, 3},
    };
    for (const Link_Case& l : links) {
      EXPECT_EQ(form.Link_Of(l.From, l.Way), l.To) << l.From << " " << int(l.Way);
    }
    form.Link("d", Direction::Down, "c");
    form.Link(1, Direction::Up, 0);
    EXPECT_EQ(form.Link_Of("d", Direction::Down), 1);
    EXPECT_EQ(form.Link_Of("d", Direction::Right), 2);
    EXPECT_EQ(form.Link_Of("c", Direction::Up), 0);
    form.Set_Enter_Hook([&](Screen_Form&, Field_ID& field, Refresh&) { entered.push_back(field); });
    form.Run("a");
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  // a, then Enter: d, c (set), a (wrapping from the last).
  EXPECT_EQ(entered, (std::vector<Field_ID>{3, 4, 1, 3}));
}

// A key hook runs a yes/no question as a second form in a window, and the first form goes on
// where it was: the text typed before the question is still there to be added to.
TEST(Form_Object, AHookRunsASecondFormAndTheFirstGoesOn) {
  Test_Driver driver;
  driver.Type("12").Press("F2").Type("Y").Press("F10").Type("3").Press("F10");
  std::int16_t number = 0;
  bool sure = false;
  Run_Result inner, outer;
  Run_Outcome end = driver.Run([&] {
    Screen_Form question;
    question.Add_Yes_No_Field("sure", {40, 12}, sure, "");
    Screen_Form form;
    form.Add_Int_Field("number", {10, 5}, number, "####", 0, 9999);
    form.Set_Key_Hook([&](Screen_Form& self, Key_Code& key, bool, Field_ID&, Refresh&) {
      if (key != F2) return;
      key = 0;
      Open_Window(30, 11, 50, 13, 15, 4, 1);
      inner = question.Run();
      Close_Window();
      EXPECT_TRUE(self.Running());
      EXPECT_EQ(self.Record("number").Value_Text.Str(), "12");
    });
    outer = form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(inner.How, Run_End::Finish_Key);
  EXPECT_TRUE(sure);
  EXPECT_EQ(outer, (Run_Result{Run_End::Finish_Key, {Form_Key::Kind::Key, keys::F10}, 1}));
  EXPECT_EQ(number, 123);
  EXPECT_EQ(driver.Row_Bytes(5, 10, 4), "123 ");
  EXPECT_EQ(driver.Row_Bytes(12, 40, 1), " ");  // the window is gone
}

TEST(Form_Object, RunningAFormFromItsOwnHookIsMisuse) {
  Test_Driver driver;
  driver.Press("F2").Press("Esc");
  Short_String<5> text;
  std::uint8_t number = 0;
  Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Text_Field("text", {10, 5}, text, "*****");
    form.Set_Key_Hook([&](Screen_Form& self, Key_Code& key, bool, Field_ID&, Refresh&) {
      if (key != F2) return;
      key = 0;
      EXPECT_THROW(self.Run(), Form_Error);
      EXPECT_THROW(self.Add_Byte_Field("late", {1, 30}, number, "", 0, 0), Form_Error);
    });
    EXPECT_EQ(form.Run().How, Run_End::Esc);
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
}

// The setters of the engine's own interface: nobody writes into the table.
TEST(Form_Object, EngineSettersForEveryHookAndTheFinishKey) {
  static int leaves = 0, keys_seen = 0, insert_calls = 0;
  Test_Driver driver;
  driver.Press("Enter").Press("Ins").Press("F2");
  std::int16_t first = 0, second = 0;
  Run_Outcome end = driver.Run([&] {
    Create_Fields(2);
    Add_Field(1, 2, 2, 2, 2, 10, 5);
    Add_Field(2, 1, 1, 1, 1, 10, 6);
    Bind_Int_Field(1, first, "", 0, 0);
    Bind_Int_Field(2, second, "", 0, 0);
    Set_Leave_Hook([](Field_ID&, Refresh_Code&) { ++leaves; });
    Set_Key_Hook([](Key_Code&, Field_ID&, Refresh_Code&) { ++keys_seen; });
    Set_Insert_Hook([](bool) { ++insert_calls; });
    Set_Finish_Key(F2);
    Run_Form(1);
    EXPECT_EQ(The_Form().Last_Key, F2);
    EXPECT_EQ(The_Form().End, Run_End::Finish_Key);
    Dispose_fields();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(keys_seen, 3);
  EXPECT_EQ(insert_calls, 2);  // the start and Ins
}

TEST(Form_Object, TypedRulesAreTheFlags) {
  EXPECT_EQ(Rule_Flags(Field_Rule::May_Be_Empty | Field_Rule::Blank_When_Zero |
                       Field_Rule::Erase_On_First_Key),
            11);
  EXPECT_EQ(Rule_Flags(Field_Rule::Right_To_Left | Field_Rule::Advance_When_Full), 20);
  EXPECT_TRUE(
      Has_Rule(Field_Rule::May_Be_Empty | Field_Rule::Right_To_Left, Field_Rule::Right_To_Left));
  EXPECT_FALSE(Has_Rule(Field_Rule::May_Be_Empty, Field_Rule::Blank_When_Zero));
  EXPECT_EQ(static_cast<int>(Refresh::All_And_End), 99);
}

}  // namespace
}  // namespace tabrino
