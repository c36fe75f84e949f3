/*
 * Exercises the headless test driver by scripting key names, typed text and mouse readings,
 * running a form or a lambda against them, and reading back the outcome, screen, attributes, beeps
 * and bound variables. The script is filled before Run; when code asks for a key and none is left,
 * the run ends with Script_Ran_Out, which several tests use on purpose to look at a form in
 * mid-edit. The last group of tests changes hooks, windows and display settings without putting
 * them back, then checks that a new driver starts fresh and that an inner driver or session gives
 * the outer driver its state back.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <tabrino/dates.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/test_driver.h>
#include <tabrino/windows.h>

#include "forms/form_state.h"

using namespace tabrino;

namespace {

// --- Keys

struct Named_Case {
  const char* Name;
  pc::Key_Press Key;  // the byte, or 0 and the PC scan code
};

// Character keys have their byte first and scan code 0; the others have 0 first and are told apart
// by the scan code. The last two rows, "f10" and "shift-tab", expect the same keys as their
// capitalised forms, so lookup ignores case.
TEST(Test_Driver_Keys, NamesGiveThePcKeyboardsBytesAndScanCodes) {
  const std::vector<Named_Case> cases = {
      {"Enter", {13, 0}},    {"Tab", {9, 0}},         {"Esc", {27, 0}},
      {"Backspace", {8, 0}}, {"Ctrl-Break", {3, 0}},  {"Ctrl-A", {1, 0}},
      {"Ctrl-Z", {26, 0}},   {"Shift-Tab", {0, 15}},  {"F1", {0, 59}},
      {"F10", {0, 68}},      {"F11", {0, 133}},       {"F12", {0, 134}},
      {"Shift-F1", {0, 84}}, {"Ctrl-F10", {0, 103}},  {"Alt-F2", {0, 105}},
      {"Home", {0, 71}},     {"Up", {0, 72}},         {"PgUp", {0, 73}},
      {"Left", {0, 75}},     {"Right", {0, 77}},      {"End", {0, 79}},
      {"Down", {0, 80}},     {"PgDn", {0, 81}},       {"Ins", {0, 82}},
      {"Del", {0, 83}},      {"Ctrl-Left", {0, 115}}, {"Ctrl-Right", {0, 116}},
      {"Alt-Q", {0, 16}},    {"Alt-E", {0, 18}},      {"Alt-P", {0, 25}},
      {"Alt-A", {0, 30}},    {"Alt-D", {0, 32}},      {"Alt-L", {0, 38}},
      {"Alt-Z", {0, 44}},    {"Alt-M", {0, 50}},      {"Alt-1", {0, 120}},
      {"Alt-0", {0, 129}},   {"f10", {0, 68}},        {"shift-tab", {0, 15}},
  };
  for (const Named_Case& c : cases) {
    EXPECT_EQ(Key_Named(c.Name), c.Key) << c.Name;
  }
}

TEST(Test_Driver_Keys, EveryNameIsOneKeyTheEngineReads) {
  std::set<std::string> seen;
  std::set<std::pair<int, int>> keys;
  for (const std::string& name : Key_Names()) {
    std::string lower;
    // The name is lowered because lookup ignores case, so two spellings differing only in case
    // would be one name. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(seen.insert(lower).second) << "named twice: " << name;
    const pc::Key_Press key = Key_Named(name);
    // Byte and scan code together identify a key, so a failed insert means that two names give the
    // same key.
    EXPECT_TRUE(keys.insert({key.Char, key.Scan}).second) << "a second name for " << name;
    if (key.Char == 0) {
      // With no byte, the engine has only the scan code to go by, and a translation of 0 would
      // make the named key do nothing in a form.
      EXPECT_NE(Extended_Key_Code(key.Scan), 0) << name << " is ignored";
    }
  }
}

TEST(Test_Driver_Keys, AnUnknownNameIsReportedWithTheName) {
  Test_Driver driver;
  // The names include a modifier with no key after it, an empty name, and a modifier joined to a
  // key it does not go with.
  for (const char* name : {"F13", "Entr", "Alt-Tab", "Ctrl-", "", "Shift-Q"}) {
    try {
      driver.Press(name);
      ADD_FAILURE() << "no error for \"" << name << "\"";
    } catch (const Unknown_Key& error) {
      EXPECT_EQ(error.Name(), name);
      // The message must hold the name in quotes, so that even the empty name can be seen in it.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + name + "\""), std::string::npos);
    }
  }
}

// The keys the engine reads, each with whether it came as a typed character, until the
// script runs out.
struct Read_Key {
  Key_Code Code;
  bool Character;
  // The defaulted comparison lets whole vectors of readings be compared in one EXPECT_EQ.
  bool operator==(const Read_Key&) const = default;
};
std::vector<Read_Key> Keys_Read(Test_Driver& driver) {
  std::vector<Read_Key> read;
  const Run_Outcome end = driver.Run([&] {
    for (;;) {
      // The loop has no exit of its own: the run ends inside Get_Key once the script is empty. The
      // readings survive because the vector lives outside the lambda.
      const Key_Code key = Get_Key();
      // Asked before the next Get_Key, so the flag belongs to the key just returned.
      read.push_back({key, Last_Key_Is_Character()});
    }
  });
  EXPECT_EQ(end.How, Run_Outcome::Script_Ran_Out) << Describe(end);
  return read;
}

// Keys takes names only: a word, a number or a letter in it is never typed and never taken
// for a key, and a list with one of them scripts none of its keys.
TEST(Test_Driver_Keys, KeysRefusesWordsAndScriptsNothingOfTheList) {
  Test_Driver driver;
  // "tab " has a trailing space: names are matched whole and not trimmed.
  for (const char* word : {"Bob", "12", "y", "Entr", "F13", "Alt-Tab", "tab "}) {
    try {
      // The bad word stands between two good names, so a Tab scripted before the error was found,
      // or an F10 scripted after it, would show up below.
      driver.Keys({"Tab", word, "F10"});
      ADD_FAILURE() << "\"" << word << "\" taken as a key name";
    } catch (const Unknown_Key& error) {
      EXPECT_EQ(error.Name(), word);
    }
  }
  // Esc is the one key that may come out. Had any refused list kept its Tab, that Tab would be
  // read first.
  driver.Press("Esc");
  EXPECT_EQ(Keys_Read(driver), (std::vector<Read_Key>{{keys::Esc, true}}))
      << "keys of a refused list were scripted";
}

// Names are pressed and text is typed in the order of the calls; a word that is also a key's
// name is typed as its letters.
TEST(Test_Driver_Keys, NamesArePressedAndTextIsTypedInOrder) {
  Test_Driver driver;
  driver.Keys({"Tab", "F10"}).Type("End").Press("Shift-Tab").Type("Tab 1").Press("Alt-E");
  const std::vector<Read_Key> expected = {
      {keys::Tab, true}, {keys::F10, false}, {'E', true},
      {'n', true},       {'d', true},        {keys::Shift_Tab, false},
      {'T', true},       {'a', true},        {'b', true},
      {' ', true},       {'1', true},        {keys::Alt_E, false},
  };
  EXPECT_EQ(Keys_Read(driver), expected);
}

// Any range of strings names the keys: a vector of std::string, an array of C strings, a span.
TEST(Test_Driver_Keys, KeysTakesAnyRangeOfNames) {
  Test_Driver driver;
  const std::vector<std::string> names = {"Home", "Ctrl-Y"};
  const std::array<const char*, 2> more = {"Del", "PgDn"};
  const std::vector<std::string> repeated(3, "Backspace");
  // Ctrl-Y arrives as character 25, Y being the 25th letter, while Home and Del arrive as
  // non-characters. The span takes two of the three Backspaces, so exactly two 8s are expected.
  driver.Keys(names).Keys(more).Keys(std::span(repeated).first(2));
  const std::vector<Read_Key> expected = {
      {keys::Home, false},      {25, true}, {keys::Del, false},
      {keys::Page_Down, false}, {8, true},  {8, true},
  };
  EXPECT_EQ(Keys_Read(driver), expected);
}

TEST(Test_Driver_Keys, TypedTextIsUtf8AndComesAsCodePageCharacters) {
  Test_Driver driver;
  // Seven bytes make three keys: two bytes for é, three for the euro sign, two for ß. A character
  // without a code page equivalent still takes its place in the stream, as Unfit_Character.
  driver.Type("é\xE2\x82\xAC\xC3\x9F");  // é, the euro sign (not in code page 437), ß
  const std::vector<Read_Key> expected = {
      {0x82, true}, {keys::Unfit_Character, true}, {0xE1, true}};
  EXPECT_EQ(Keys_Read(driver), expected);
  // 0xC3 opens a two-byte sequence that never comes, and 0xFF occurs nowhere in UTF-8. Malformed
  // text is refused when it is scripted, not when it is read.
  EXPECT_THROW(driver.Type("\xC3"), std::invalid_argument);
  EXPECT_THROW(driver.Type("a\xFF"), std::invalid_argument);
}

TEST(Test_Driver_Keys, MouseReadingsKeepTheirPlaceAmongTheKeys) {
  Test_Driver driver;
  driver.Press("Tab").Click(40, 13).Type("x");
  driver.Move_Mouse_To(40, 16).Type("y");
  // The directions expected fit offsets from (40, 13): row 16 is three down, column 37 is three
  // left. The second move also goes up from row 16 to 13, yet a single Mouse_Left is expected for
  // it.
  driver.Move_Mouse_To(37, 13).Click(40, 13, pc::Mouse_Button::Right);
  const std::vector<Read_Key> expected = {{keys::Tab, true},
                                          {keys::Left_Button, false},
                                          {'x', true},
                                          {keys::Mouse_Down, false},
                                          {'y', true},
                                          {keys::Mouse_Left, false},
                                          {keys::Right_Button, false}};
  EXPECT_EQ(Keys_Read(driver), expected);
  // Columns run from 1 to 80 and rows from 1 to 25, so 81 and 26 are the first values past each
  // edge.
  EXPECT_THROW(driver.Click(81, 1), std::out_of_range);
  EXPECT_THROW(driver.Move_Mouse_To(1, 26), std::out_of_range);
}

// --- A form of three fields: a date, a ranged integer, a yes/no.

struct Order {
  // The fields are bound to these members by reference, so an Order has to outlive the run that
  // edits it.
  Day_Number Due = 0;
  std::int16_t Copies = 0;
  bool Urgent = false;
};

void Order_Form(Order& order) {
  Put_Text_At(2, 2, 7, 0, "Due date");
  Put_Text_At(2, 3, 7, 0, "Copies");
  Put_Text_At(2, 4, 7, 0, "Urgent");
  // Screen text is given in code page bytes: \xB3 is the vertical bar, one byte for one cell.
  // Colour 14 on 1 makes the attribute 0x1E that the saving test reads back.
  Put_Text_At(2, 6, 14, 1, "\xB3 F10 saves \xB3");
  Create_Fields(3);
  // The table must be created before fields are added. Field 1 has neighbours 3 and 2, field 2 has
  // 1 and 3, field 3 has 2 and 1, so the three form a ring. The last two numbers are column and
  // row.
  Add_Field(1, 3, 2, 3, 2, 12, 2);
  Add_Field(2, 1, 3, 1, 3, 12, 3);
  Add_Field(3, 2, 1, 2, 1, 12, 4);
  Bind_Date_Field(1, order.Due, 1, "##/##/##", 0, 65535);
  // The limits 1 to 500 lie inside what three digits can hold, so 999 can be typed and is refused
  // only by the range check.
  Bind_Int_Field(2, order.Copies, "###", 1, 500);
  Bind_Yes_No_Field(3, order.Urgent, "&");
  // Editing starts in field 1. The fields are disposed of only when this call returns; a run cut
  // short by an empty script does not get that far.
  Run_Form(1);
  Dispose_fields();
}

// 25 lines of 80, from the lines given (the rest blank).
std::string Picture(std::vector<std::string> lines) {
  // Missing rows become empty lines, and anything past row 25 would be cut off.
  lines.resize(25);
  std::string screen;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    if (row > 0) screen += '\n';
    screen += lines[row];
    // The box characters are three bytes of UTF-8 for one cell.
    std::size_t cells = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "│" adds one
    // cell, not three.
    for (unsigned char ch : lines[row]) cells += (ch & 0xC0) != 0x80 ? 1 : 0;
    // A line may be at most 80 cells wide: the subtraction is unsigned and would wrap to a huge
    // count.
    screen += std::string(80 - cells, ' ');
  }
  return screen;
}

// The high digit is the background and the low digit the foreground, so 0x1F is 15 on 1.
constexpr std::uint8_t Inactive = 0x71;  // blue on light grey
constexpr std::uint8_t Active = 0x1F;    // bright white on blue
constexpr std::uint8_t Message = 0x4E;   // yellow on red

TEST(Test_Driver_Form, ThreeFieldsFilledAndSavedEndToEnd) {
  Test_Driver driver;
  Order order;
  // The slashes are the mask's: the cursor passes them by itself.
  driver.Type("123199").Press("Tab").Type("42").Press("Tab").Type("Y").Press("F10");
  const Run_Outcome end = driver.Run([&] { Order_Form(order); });

  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(driver.Screen(), Picture({
                                 "",
                                 " Due date  12/31/99",
                                 " Copies    42",
                                 " Urgent    Y",
                                 "",
                                 " │ F10 saves │",
                             }));
  // Eight cells hold ##/##/## and three hold ###, so the whole width of each field is checked,
  // including the blank cell after 42.
  for (int column = 12; column <= 19; ++column) EXPECT_EQ(driver.Attribute(column, 2), Inactive);
  for (int column = 12; column <= 14; ++column) EXPECT_EQ(driver.Attribute(column, 3), Inactive);
  EXPECT_EQ(driver.Attribute(12, 4), Active) << "F10 leaves the last field as it was";
  // Column 11 is the cell just before the field: the field's colour must not spill to its left.
  EXPECT_EQ(driver.Attribute(11, 2), 0x07);
  const Screen_Cell frame = driver.Cell(2, 6);
  EXPECT_EQ(frame.Code, 0xB3);
  EXPECT_EQ(frame.Text, "│");
  EXPECT_EQ(frame.Attribute, 0x1E);

  using namespace std::chrono;
  // 1 January 1900 is day 0. The hundred years to 2000 have 24 leap days, 1900 not being a leap
  // year, so 31 December 1999 is 36500 + 24 - 1 = 36523.
  const auto days = sys_days{1999y / 12 / 31} - sys_days{1900y / 1 / 1};
  EXPECT_EQ(order.Due, days.count()) << "a day number counts from 1 January 1900";
  EXPECT_EQ(order.Copies, 42);
  EXPECT_TRUE(order.Urgent);
  EXPECT_EQ(driver.Beeps(), 0u);
}

TEST(Test_Driver_Form, TheCursorWaitsInTheFirstField) {
  Test_Driver driver;
  Order order;
  // With nothing scripted, the run ends at the first key the form asks for, and the screen stays
  // as it was at that moment.
  const Run_Outcome end = driver.Run([&] { Order_Form(order); });
  EXPECT_EQ(end.How, Run_Outcome::Script_Ran_Out);
  EXPECT_EQ(driver.Cursor(), (Cursor_View{12, 2, true}));
  // Picture's first 80 bytes are its first row, because this text is plain ASCII with one byte to
  // a cell. The mask's slashes show although the date is empty.
  EXPECT_EQ(driver.Row(2), Picture({" Due date    /  /"}).substr(0, 80));
  EXPECT_EQ(driver.Attribute(12, 2), Active);
  Hide_Cursor();
  EXPECT_FALSE(driver.Cursor().Shown);
  EXPECT_THROW((void)driver.Row(26), std::out_of_range);
  EXPECT_THROW((void)driver.Cell(0, 1), std::out_of_range);
}

TEST(Test_Driver_Form, AValueOutOfRangeShowsTheRangeAndKeepsTheVariable) {
  Test_Driver driver;
  Order order;
  // The variable starts at 7, so the field opens with a digit in it; Backspace comes first, then
  // 999. The final expectation shows that 7 outlives the refused value.
  order.Copies = 7;
  driver.Keys({"Tab", "Backspace"}).Type("999").Press("Tab");
  const Run_Outcome end = driver.Run([&] { Order_Form(order); });

  EXPECT_EQ(end.How, Run_Outcome::Script_Ran_Out) << "the message waits for a key";
  const std::string message = " Valid range: 1 to 500 - Press any key & correct. ";
  // The message has 50 characters, so left is 39 - 25 = 14, the column of the left bar. The row is
  // then 13 blanks, a bar, the text from column 15, a bar and 80 - 14 - 50 - 1 = 15 blanks, 80
  // cells in all.
  const int left = 39 - static_cast<int>(message.size()) / 2;  // centred as the boxes are
  EXPECT_EQ(driver.Row(11), std::string(left - 1, ' ') + "│" + message + "│" +
                                std::string(80 - left - message.size() - 1, ' '));
  EXPECT_EQ(driver.Attribute(left + 1, 11), Message);
  EXPECT_EQ(driver.Beeps(), 1u);
  EXPECT_FALSE(driver.Cursor().Shown);
  EXPECT_EQ(order.Copies, 7);
}

// --- How a run ends

TEST(Test_Driver_Run, AFatalEngineErrorComesBackWithItsNumberAndText) {
  struct Case {
    const char* Name;
    std::uint32_t Free_Block;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*Form_Code)();
    // Whether the script still holds a key when the error comes. The outcome must be Fatal_Error
    // either way, not Script_Ran_Out.
    bool Key_Left;
    int Number;
    // The start of the text, compared with starts_with: the memory message goes on with a size
    // that the table leaves open.
    const char* Text;
  };
  const std::vector<Case> cases = {
      {"a field ID past the count", 0x7FFFFFFF,
       [] {
         Create_Fields(3);
         Add_Field(20, 1, 1, 1, 1, 1, 1);
       },
       false, 4, "Error 4 : Field ID: 20 out of range"},
      {"the same with a key for the wait", 0x7FFFFFFF,
       [] {
         Create_Fields(3);
         Add_Field(20, 1, 1, 1, 1, 1, 1);
       },
       true, 4, "Error 4 : Field ID: 20 out of range"},
      {"too many fields (no space before the colon)", 0x7FFFFFFF, [] { Create_Fields(16); }, false,
       1, "Error 1: Invalid value of 16 in Create_Fields with a MaxInputFields of 15"},
      {"no memory for the table", 100, [] { Create_Fields(3); }, true, 2,
       "Error 2 : Insufficient Memory on Heap. Available 100. Required "},
      {"disposing of no fields", 0x7FFFFFFF,
       [] {
         Create_Tables(1);
         Dispose_fields();
       },
       false, 10, "Error 10 : Cannot Dispose_fields, no fields exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Test_Driver driver;
    // Set before the run, since Create_Fields checks the free memory while the form code runs.
    // With 100 free, even three fields fail.
    driver.Set_Largest_Free_Block(c.Free_Block);
    if (c.Key_Left) driver.Press("Enter");
    const Run_Outcome end = driver.Run(c.Form_Code);
    EXPECT_EQ(end.How, Run_Outcome::Fatal_Error) << Describe(end);
    EXPECT_EQ(end.Error_Number, c.Number);
    // The exit code is 10 for every engine error; the kind of error is told by Error_Number alone.
    EXPECT_EQ(end.Exit_Code, 10);
    EXPECT_TRUE(end.Error_Text.starts_with(c.Text)) << end.Error_Text;
    // The error is also on the bottom row of the screen, which can still be read after the run has
    // ended.
    EXPECT_EQ(driver.Row(25).substr(0, end.Error_Text.size()), end.Error_Text);
    EXPECT_EQ(Describe(end), "fatal error " + std::to_string(c.Number) + ": " + end.Error_Text);
  }
}

TEST(Test_Driver_Run, TheProgramsExitComesBackWithItsCode) {
  {
    Test_Driver driver;
    // Exit inside a run ends that run, not the test process, and its code comes back in the
    // outcome.
    const Run_Outcome end = driver.Run([] { pc::The_Machine().Exit(3); });
    EXPECT_EQ(end.How, Run_Outcome::Program_Exit);
    EXPECT_EQ(end.Exit_Code, 3);
    EXPECT_EQ(Describe(end), "exit 3");
  }
  {
    // The engine's exit code without its error line is the program's own exit.
    Test_Driver driver;
    const Run_Outcome end = driver.Run([] { pc::The_Machine().Exit(10); });
    EXPECT_EQ(end.How, Run_Outcome::Program_Exit) << Describe(end);
    EXPECT_EQ(end.Exit_Code, 10);
  }
  {
    Test_Driver driver;
    Order order;
    // Ctrl-Break comes with the date half typed and ends the program from within the form, with
    // code 255.
    driver.Type("12").Press("Ctrl-Break");
    const Run_Outcome end = driver.Run([&] { Order_Form(order); });
    EXPECT_EQ(end.How, Run_Outcome::Program_Exit);
    EXPECT_EQ(end.Exit_Code, 255);
  }
  Test_Driver driver;
  // Code that simply returns gives an outcome equal to a default-made one, so the defaults of
  // Run_Outcome must keep describing a normal return.
  EXPECT_EQ(driver.Run([] {}), Run_Outcome{});
  EXPECT_EQ(Describe(Run_Outcome{}), "returned");
}

// --- The machine's answers and what is left of a driver

TEST(Test_Driver_Machine, DatePrinterAndSoundsAreTheMachines) {
  Test_Driver driver;
  driver.Set_Date(1999, 12, 31);
  const Run_Outcome end = driver.Run([] {
    const pc::System_Date today = pc::The_Machine().Today();
    EXPECT_EQ(today.Year, 1999);
    EXPECT_EQ(today.Month, 12);
    EXPECT_EQ(today.Day, 31);
    EXPECT_EQ(pc::The_Machine().Open_Printer(), 0);
    // The printer must receive the bytes unchanged, control characters included.
    EXPECT_EQ(pc::The_Machine().Write_Printer("\x1B@label\f"), 0);
    Error_Beep();
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned);
  EXPECT_EQ(driver.Printed(), "\x1B@label\f");
  EXPECT_EQ(driver.Beeps(), 1u);
  EXPECT_EQ(driver.Sounds().front(), (pc::Sound_Event{pc::Sound_Event::Tone_On, 750}));
}

// Does nothing and counts nothing; its address is what the tests look for in Idle_Hook.
void Count_Idle() {}
// The hook changes the key through the reference: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. Other
// codes pass unchanged.
void Upper_Case(Key_Code& key) {
  if (key >= 'a' && key <= 'z') key = static_cast<Key_Code>(key - 'a' + 'A');
}

// What a driver's start must show, whatever the drivers before it left behind.
void Expect_A_Fresh_Console(const Test_Driver& driver) {
  EXPECT_EQ(pc::Installed_Machine(), &driver.Machine());
  // The casts take the plain procedure out of the hook so that it can be compared with a
  // function's address. The checks say only that the earlier hook is gone, not what stands in its
  // place.
  EXPECT_NE(static_cast<Idle_Procedure>(Idle_Hook), Count_Idle);
  EXPECT_NE(static_cast<Key_Read_Procedure>(Key_Read_Hook), Upper_Case);
  EXPECT_EQ(Open_Window_Count(), 0);
  EXPECT_EQ(Window_Status(), 0);
  EXPECT_TRUE(Is_Colour_Display());
  EXPECT_EQ(Screen_Rows(), 25);
  EXPECT_EQ(driver.Screen(), Picture({})) << "a blank screen";
}

// Leaves everything a console holds changed, and nothing put back.
void Change_The_Whole_Console(Test_Driver& driver) {
  Idle_Hook = Count_Idle;
  Key_Read_Hook = Upper_Case;
  // The two windows overlap, and both are left open for the driver's end to deal with.
  Open_Window(10, 5, 30, 9, 14, 1, 7);
  Open_Window(12, 6, 40, 12, 15, 4, 2);
  driver.Machine().Set_Video_Mode(pc::Mono_Mode);
  driver.Machine().Set_Font_Rows(50);
  // Called after the mode and font rows have changed, so that the engine looks at the altered
  // display and not at the one it knew before.
  Detect_Display();
}

TEST(Test_Driver_Machine, DriversOneAfterAnotherEachStartFromNothing) {
  // The second and third rounds are the ones that follow a fully changed console; the first meets
  // whatever earlier tests left.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("driver " + std::to_string(round));
    Test_Driver driver;
    Expect_A_Fresh_Console(driver);
    Order order;
    driver.Press("Tab").Type("5").Press("F10");
    EXPECT_EQ(driver.Run([&] { Order_Form(order); }).How, Run_Outcome::Returned);
    EXPECT_EQ(order.Copies, 5) << "the hook of the driver before must not reach this one";
    Change_The_Whole_Console(driver);
  }
}

TEST(Test_Driver_Machine, ADriverInsideAnotherLeavesTheOuterOneWhole) {
  Test_Driver outer;
  Put_Text_At(1, 1, 7, 0, "outer screen");
  Idle_Hook = Count_Idle;
  Key_Read_Hook = Upper_Case;
  Open_Window(10, 5, 30, 9, 14, 1, 7);
  // Taken with the window open, so the comparison after the inner block covers the window as well
  // as the text.
  const std::string with_window = outer.Screen();
  // A marker in the form's state: the inner driver must see 0 here, and the outer one must find 77
  // again.
  The_Form().Last_Key = 77;
  {
    Test_Driver inner;
    Expect_A_Fresh_Console(inner);
    EXPECT_EQ(The_Form().Last_Key, 0);
    Order order;
    inner.Press("Tab").Type("5").Press("F10");
    EXPECT_EQ(inner.Run([&] { Order_Form(order); }).How, Run_Outcome::Returned);
    EXPECT_EQ(order.Copies, 5);
    // Everything is left changed just before the inner driver is destroyed, so its end alone has
    // to bring the outer console back.
    Change_The_Whole_Console(inner);
  }
  EXPECT_EQ(pc::Installed_Machine(), &outer.Machine());
  EXPECT_EQ(The_Form().Last_Key, 77);
  The_Form().Last_Key = 0;
  EXPECT_EQ(static_cast<Idle_Procedure>(Idle_Hook), Count_Idle);
  EXPECT_EQ(static_cast<Key_Read_Procedure>(Key_Read_Hook), Upper_Case);
  EXPECT_TRUE(Is_Colour_Display());
  EXPECT_EQ(outer.Screen(), with_window) << "the inner driver drew on a screen of its own";
  // ASSERT stops the test here, because Close_Window below relies on exactly this window being
  // open.
  ASSERT_EQ(Open_Window_Count(), 1) << "the outer window is still open";
  Close_Window();
  // The text has 12 characters, and 68 blanks fill the row to 80.
  EXPECT_EQ(outer.Row(1), "outer screen" + std::string(68, ' '));
  EXPECT_EQ(outer.Screen(), Picture({"outer screen"})) << "and puts back what it covered";
}

TEST(Test_Driver_Machine, ASessionInsideADriverGivesTheDriverItsMachineBack) {
  Test_Driver driver;
  Idle_Hook = Count_Idle;
  {
    // The session takes ownership of its machine and is the installed one until this block ends.
    Form_Session session(std::make_unique<pc::Virtual_Machine>());
    EXPECT_EQ(&pc::The_Machine(), &session.Session_Machine());
    EXPECT_NE(static_cast<Idle_Procedure>(Idle_Hook), Count_Idle);
    Put_Text_At(1, 1, 7, 0, "session");
  }
  EXPECT_EQ(pc::Installed_Machine(), &driver.Machine());
  EXPECT_EQ(static_cast<Idle_Procedure>(Idle_Hook), Count_Idle);
  // The word drawn during the session went to the session's machine, so the driver's screen is
  // still blank.
  EXPECT_EQ(driver.Screen(), Picture({}));
  Order order;
  driver.Press("Tab").Type("7").Press("F10");
  EXPECT_EQ(driver.Run([&] { Order_Form(order); }).How, Run_Outcome::Returned);
  EXPECT_EQ(order.Copies, 7);
}

}  // namespace
