// Characters typed at the terminal are never keys: the decoder turns them into code page 437
// bytes by the locale's character set, the key layer tells them from extended and mouse keys
// with the same codes, and the form types them into the fields that take any character,
// stores them and prints them as those bytes. A character code page 437 lacks gets the beep.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "app/label_test_oracle.h"
#include "app/program_test_run.h"
#include "forms/form_state.h"
#include "forms/form_test_driver.h"
#include "forms/input_loop.h"
#include "terminal/key_decoder.h"

using namespace tabrino;

namespace {

using namespace std::literals;

const pc::Steady_Time Start{};
constexpr const char* Utf8_Locale = "C.UTF-8";
constexpr const char* Latin1_Locale = "en_US.ISO-8859-1";
constexpr std::size_t Beep_Events = 3;  // tone on, wait, tone off

// The code page 437 bytes of the issue's examples and of a few more signs.
namespace cp437 {
constexpr char A_Umlaut = '\x84', A_Acute = '\xA0', U_Umlaut = '\x81', C_Cedilla = '\x80';
constexpr char Ae_Capital = '\x92', E_Acute = '\x82', Pound = '\x9C';
constexpr char Box_Horizontal = '\xC4', Box_Up_Right_Double = '\xC8';
}  // namespace cp437

// The PC keyboard bytes of an extended key.
std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
const std::string Unfit = Ext(pc::Unfit_Character_Scan);

std::string Pc_Bytes(pc::Key_Decoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes, Start);
  std::string out;
  while (auto event = decoder.Next(Start + 1s)) {
    if (event->What != pc::Terminal_Event::Pc_Key) continue;
    out += static_cast<char>(event->Char);
    if (event->Char == 0) out += static_cast<char>(event->Scan);
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (unsigned char ch : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X ", ch);
    text += hex;
  }
  return text;
}

bool Locale_Installed(const char* name) {
  locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
  if (locale) freelocale(locale);
  return locale != locale_t{};
}

struct Decode_Case {
  const char* Name;
  std::string Input;
  std::string Expected;
};

void Expect_Decoding(const char* locale, const std::vector<Decode_Case>& cases) {
  for (const Decode_Case& c : cases) {
    pc::Key_Decoder decoder(locale);
    EXPECT_EQ(Hex(Pc_Bytes(decoder, c.Input)), Hex(c.Expected)) << locale << ": " << c.Name;
  }
}

// --- The decoder, by character set.

TEST(Key_Decoder_Charset, Utf8CharactersBecomeCodePageBytesAndNeverKeys) {
  Expect_Decoding(Utf8_Locale,
                  {
                      {"a umlaut", "ä", {cp437::A_Umlaut}},
                      {"box horizontal (F10's code)", "─", {cp437::Box_Horizontal}},
                      {"AE (Alt-E's code)", "Æ", {cp437::Ae_Capital}},
                      {"a acute (Alt-D's code)", "á", {cp437::A_Acute}},
                      {"pound", "£", {cp437::Pound}},
                      {"euro, CJK, emoji: unfit", "€中😀", Unfit + Unfit + Unfit},
                      {"code page control glyphs are unfit", "☺♥⌂", Unfit + Unfit + Unfit},
                      {"C1 control dropped", "\xC2\x85x", "x"},
                      {"E4 is no Alt-D, broken UTF-8 unfit", "\xE4x", Unfit + "x"},
                      {"E5 is no Alt-E", "\xE5", Unfit},
                      {"a lone continuation unfit", "\x80\xBF", Unfit + Unfit},
                      {"Alt with a character: dropped", "\x1bäx", "x"},
                      {"Alt-d stays an Esc prefix",
                       "\x1b"
                       "d",
                       Ext(32)},
                  });
}

TEST(Key_Decoder_Charset, Latin1BytesAreCharactersNotAltKeys) {
  if (!Locale_Installed(Latin1_Locale)) GTEST_SKIP() << Latin1_Locale << " is not installed";
  Expect_Decoding(Latin1_Locale, {
                                     {"E4 is a umlaut, not Alt-D", "\xE4", {cp437::A_Umlaut}},
                                     {"E5 is a ring, not Alt-E", "\xE5", "\x86"},
                                     {"C6 AE, E9 e acute", "\xC6\xE9", "\x92\x82"},
                                     {"A3 pound", "\xA3", {cp437::Pound}},
                                     {"A4 currency sign is unfit", "\xA4", Unfit},
                                     {"C1 control dropped", "\x85x", "x"},
                                     {"UTF-8 bytes are two Latin-1 characters", "\xC3\xA4",
                                      Unfit + Unfit},  // Ã and ¤: not in code page 437
                                 });
}

// Where the locale's character set is ASCII (C, POSIX, a locale that is not installed, or
// LC_CTYPE=UTF-8 as macOS sets it, which names no locale here) input is read as UTF-8, the
// set the screen is written in; a byte that does not decode gets the refusal's beep.
TEST(Key_Decoder_Charset, AsciiLocaleReadsUtf8) {
  for (const char* locale : {"C", "POSIX", "en_US.NO-SUCH-SET", "UTF-8"}) {
    Expect_Decoding(locale, {
                                {"u umlaut and sharp s", "Grüße",
                                 "Gr\x81\xE1"
                                 "e"},
                                {"box horizontal", "─", {cp437::Box_Horizontal}},
                                {"a broken character", "\xE4x", Unfit + "x"},
                                {"a byte no UTF-8 has", "\xFF", Unfit},
                                {"a character cut short", "\xC3", Unfit},
                            });
  }
}

TEST(Key_Decoder_Charset, CharacterSplitAcrossReadsIsOneCharacter) {
  pc::Key_Decoder decoder(Utf8_Locale);
  for (char byte : "─ä"s) decoder.Feed(std::string_view(&byte, 1), Start);
  EXPECT_EQ(Hex(Pc_Bytes(decoder, "")), Hex(std::string{cp437::Box_Horizontal, cp437::A_Umlaut}));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// The program's own decoder follows the locale that setlocale gave it.
TEST(Key_Decoder_Charset, ProgramLocaleFollowsSetlocale) {
  pc::Key_Decoder decoder(pc::Key_Decoder::Program_Locale);
  ASSERT_NE(std::setlocale(LC_CTYPE, Utf8_Locale), nullptr);
  EXPECT_EQ(Hex(Pc_Bytes(decoder, "ä")), Hex(std::string{cp437::A_Umlaut}));
  if (Locale_Installed(Latin1_Locale)) {
    std::setlocale(LC_CTYPE, Latin1_Locale);
    EXPECT_EQ(Hex(Pc_Bytes(decoder, "\xE4")), Hex(std::string{cp437::A_Umlaut}));
  }
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(Hex(Pc_Bytes(decoder, "ä")), Hex(std::string{cp437::A_Umlaut})) << "read as UTF-8";
}

// --- The key layer.

class Typed_Keys : public ::testing::Test {
 protected:
  void SetUp() override { Init_Keys(); }
  pc::Virtual_Machine machine;
  Console console{machine};
  Form_Context engine;
};

TEST_F(Typed_Keys, CharactersAreToldFromKeysWithTheSameCode) {
  struct Case {
    const char* Name;
    std::string Bytes;
    Key_Code Code;
    bool Is_Character;
  };
  const Case cases[] = {
      {"a umlaut", {cp437::A_Umlaut}, 0x84, true},
      {"box horizontal", {cp437::Box_Horizontal}, keys::F10, true},
      {"F10", Ext(68), keys::F10, false},
      {"Alt-D", Ext(32), keys::Alt_D, false},
      {"unfit character", Unfit, keys::Unfit_Character, true},
      {"letter", "a", 'a', true},
  };
  for (const Case& c : cases) {
    for (char byte : c.Bytes) machine.Push_Key(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(Get_Key(), c.Code) << c.Name;
    EXPECT_EQ(Last_Key_Is_Character(), c.Is_Character) << c.Name;
  }
}

TEST_F(Typed_Keys, MouseKeysAreNoCharacters) {
  machine.Set_Mouse_Driver(true, true);
  Init_Keys();
  machine.Push_Key('a');
  EXPECT_EQ(Get_Key(), 'a');
  machine.Push_Mouse_Cell(39, 12, 1);
  EXPECT_EQ(Get_Key(), keys::Left_Button);
  EXPECT_FALSE(Last_Key_Is_Character());
}

// The read hook sees whether its key is a character; a code it changes is a key code.
TEST_F(Typed_Keys, ReadHookSeesTheCharacterAndItsChangeIsAKey) {
  static bool seen_as_character = false;
  Key_Read_Hook = [](Key_Code& key) {
    seen_as_character = Last_Key_Is_Character();
    if (key == 'x') key = keys::F10;
  };
  machine.Push_Key(0x84);
  machine.Push_Key('x');
  EXPECT_EQ(Get_Key(), 0x84);
  EXPECT_TRUE(seen_as_character);
  EXPECT_TRUE(Last_Key_Is_Character());
  EXPECT_EQ(Get_Key(), keys::F10);
  EXPECT_TRUE(seen_as_character);
  EXPECT_FALSE(Last_Key_Is_Character());
}

// --- The form engine on a small form of its own.

class Typed_Into_Form : public Key_Step_Test<Driver_Machine> {
 protected:
  // One text field with this mask and, below it, a second field.
  void Text_Field(const char* mask, std::uint16_t rules = May_Be_Empty_Flag,
                  const Character_Set& allowed = No_Restriction,
                  Key_Hook_Procedure key_hook = Default_Key_Hook) {
    Create_Fields(2);
    Active_Form_Table().Key_Hook = key_hook;
    Add_Field(1, 2, 2, 2, 2, 10, 5);
    Add_Field(2, 1, 1, 1, 1, 10, 6);
    Bind_Text_Field(1, text, mask);
    Bind_Text_Field(2, other, "**********");
    Set_Field_Options(1, rules, allowed, No_Restriction);
    Enter_Form(1);
  }
  void Steps() {
    while (machine.Keys_Left() > 0 && !Form_Done()) Key_Step();
  }
  std::string Value() { return Field_Of(1).Value_Text.Str(); }
  std::size_t Beeps() const { return machine.Sounds().size() / Beep_Events; }
  // A fresh engine and no sounds, for a table of cases.
  void Restart() {
    TearDown();
    machine.Clear_Sounds();
    SetUp();
  }

  Short_String<30> text;
  Short_String<30> other;
};

TEST_F(Typed_Into_Form, MasksTakeCodePageCharactersOnlyWhereAnyCharacterGoes) {
  struct Case {
    const char* Mask;
    std::string Typed;
    std::string Value;
    std::size_t Beeps;
  };
  const Case cases[] = {
      {"*****", "äa─",
       "\x84"
       "a\xC4",
       0},
      {"!!!!!", "äa",
       "\x84"
       "A",
       0},  // upper-casing changes a to z only
      {"@@@@@", "äa", "a", 1},
      {"&&&&&", "äy", "Y", 1},
      {"#####", "ä1", "1", 1},
  };
  for (const Case& c : cases) {
    Restart();
    Text_Field(c.Mask);
    pc::Key_Decoder decoder(Utf8_Locale);
    machine.Push_Text(Pc_Bytes(decoder, c.Typed));
    Steps();
    EXPECT_EQ(Hex(Value()), Hex(c.Value)) << c.Mask;
    EXPECT_EQ(Beeps(), c.Beeps) << c.Mask;
    EXPECT_EQ(Active_Form_Table().Current_Field, 1) << c.Mask;
  }
}

// Æ has Alt-E's code and á Alt-D's, which pass a restricted allowed set as control keys; as
// characters they are refused like any character outside the set.
TEST_F(Typed_Into_Form, AllowedSetHasNoRoomForCharactersWithControlKeysCodes) {
  text = "keep";
  Text_Field("**********", May_Be_Empty_Flag, Make_Character_Set("abc"));
  machine.Push_Key(static_cast<std::uint8_t>(cp437::Ae_Capital));
  machine.Push_Key(static_cast<std::uint8_t>(cp437::A_Acute));
  machine.Push_Key(static_cast<std::uint8_t>(cp437::Box_Up_Right_Double));  // Up's code
  Steps();
  EXPECT_EQ(Value(), "keep");
  EXPECT_EQ(Beeps(), 3u);
  EXPECT_EQ(Open_Window_Count(), 0) << "no erase question";
  EXPECT_EQ(Active_Form_Table().Current_Field, 1);
}

// A character code page 437 lacks: one beep, and the field, the cursor, the other fields and
// the screen stay as they were.
TEST_F(Typed_Into_Form, UnfitCharacterBeepsOnceAndChangesNothing) {
  for (const Character_Set& allowed : {No_Restriction, Make_Character_Set("abc")}) {
    Restart();
    text = "abc";
    Text_Field("*****", May_Be_Empty_Flag, allowed);
    const std::uint8_t cursor_x = Field_Of(1).Cursor_X;
    pc::Text_Memory screen = machine.Visible_Memory();
    machine.Push_Extended(pc::Unfit_Character_Scan);
    Steps();
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Value(), "abc");
    EXPECT_EQ(Field_Of(1).Cursor_X, cursor_x);
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(Active_Form_Table().Current_Field, 1);
    EXPECT_FALSE(Form_Done());
    EXPECT_EQ(machine.Visible_Memory(), screen);
  }
}

TEST_F(Typed_Into_Form, KeyHookSeesTheCharacterAndMayTurnItIntoAKey) {
  static std::vector<std::pair<Key_Code, bool>> seen;
  seen.clear();
  Text_Field("*****", May_Be_Empty_Flag, No_Restriction,
             [](Key_Code& key, Field_ID&, Refresh_Code&) {
               seen.emplace_back(key, Last_Key_Is_Character());
               if (key == 'q') key = keys::F10;
             });
  machine.Push_Key(static_cast<std::uint8_t>(cp437::Box_Horizontal));
  machine.Push_Extended(pc::Unfit_Character_Scan);
  machine.Push_Key('q');
  Steps();
  const std::vector<std::pair<Key_Code, bool>> expected = {
      {keys::F10, true}, {keys::Unfit_Character, true}, {'q', true}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Value(), "\xC4");
  EXPECT_TRUE(Form_Done()) << "the hook's F10 finishes the form";
  EXPECT_EQ(The_Form().Last_Key, keys::F10);
}

TEST_F(Typed_Into_Form, FullFieldAdvancesAfterATypedCharacter) {
  Text_Field("**", May_Be_Empty_Flag | Advance_When_Full_Flag);
  machine.Push_Key('a');
  machine.Push_Key(static_cast<std::uint8_t>(cp437::E_Acute));
  machine.Push_Key(static_cast<std::uint8_t>(cp437::Pound));
  Steps();
  EXPECT_EQ(text, "a\x82");
  EXPECT_EQ(Active_Form_Table().Current_Field, 2);
  EXPECT_EQ(Field_Of(2).Value_Text, "\x9C");
}

// A typed character that ends the form (a full field whose down link is 0) is not the key of
// its code: a caller's check for F10, Up or the right button is false, and Last_Key is 0.
TEST_F(Typed_Into_Form, AFormEndedByATypedCharacterNeverReadsAsTheKeyOfItsCode) {
  struct Case {
    const char* Name;
    std::string Typed;
    bool Done;
    Key_Code Last_Key;
  };
  const Case cases[] = {
      {"\"─\" (F10's code) fills the field", {'a', cp437::Box_Horizontal}, true, 0},
      {"\"╚\" (Up's code) fills the field", {'a', cp437::Box_Up_Right_Double}, true, 0},
      {"\"ä\" (the right button's code) fills the field", {'a', cp437::A_Umlaut}, true, 0},
      {"\"─\" into a field not yet full", {cp437::Box_Horizontal}, false, 0},
      {"a character below 128 is its own key", {'a', 'b'}, true, 'b'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    text.Clear();
    Create_Fields(1);
    Add_Field(1, 0, 0, 0, 0, 10, 5);
    Bind_Text_Field(1, text, "**");
    Set_Field_Options(1, May_Be_Empty_Flag | Advance_When_Full_Flag, No_Restriction,
                      No_Restriction);
    Enter_Form(1);
    The_Form().Last_Key = keys::F10;  // as a form before may have left it
    machine.Push_Text(c.Typed);
    Steps();
    EXPECT_EQ(Form_Done(), c.Done);
    EXPECT_EQ(Value(), c.Typed);
    EXPECT_EQ(The_Form().Last_Key, c.Last_Key);
    EXPECT_FALSE(The_Form().Last_Key == keys::F10) << "a caller would print or save without F10";
    EXPECT_EQ(Beeps(), 0u);
  }
}

TEST_F(Typed_Into_Form, FieldsCreatedAfterShowingAnEmptyTableAreLoadedWhenTheFormRuns) {
  Create_Tables(1);
  Show_All_Fields();
  EXPECT_FALSE(Active_Form_Table().All_Shown);
  text = "hello";
  Text_Field("*****");
  EXPECT_EQ(Value(), "hello");
  EXPECT_EQ(machine.Row_Text(5).substr(9, 5), "hello");
}

// --- The whole program: the label form.

class Typed_On_Label_Form : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.Set_Date({2026, 12, 22});
    machine.Push_Key(' ');  // the start-up key box
  }
  void Type(std::string_view bytes) { machine.Push_Text(bytes); }
  void Run_Until_Waiting() { EXPECT_THROW(Run_Tabrino(), pc::Script_Exhausted); }
  std::string Chars(int row, int first, int count) const {
    std::string text;
    for (int column = first; column < first + count; ++column) {
      text += static_cast<char>(pc::Cell_Char_Cp437(machine.Cell_At(column, row).Ch));
    }
    return text;
  }
  pc::Virtual_Machine machine;
  Console console{machine};
  Form_Context engine;
};

// The issue's examples: each of these once ended the program, printed, erased or moved.
TEST_F(Typed_On_Label_Form, CharactersWithKeyCodesAreTypedIntoTheTextLine) {
  const std::string typed = {
      cp437::A_Umlaut, cp437::Box_Horizontal, cp437::Ae_Capital, 'y',
      cp437::A_Acute,  cp437::U_Umlaut,       cp437::C_Cedilla,  cp437::Box_Up_Right_Double};
  Type("\r\r\r\r\r");  // to the first text line
  Type(typed);
  Type("\r");
  Run_Until_Waiting();
  EXPECT_EQ(Hex(Label_Settings.Text_Line[0].Str()), Hex(typed));
  EXPECT_EQ(Hex(Chars(11, 24, 8)), Hex(typed));
  EXPECT_EQ(Field_At_Cursor(machine), 7);
  EXPECT_EQ(Label_Settings.End_Num, 9999) << "nothing erased";
  EXPECT_EQ(machine.Printed(), "");
  EXPECT_TRUE(machine.Sounds().empty());
}

TEST_F(Typed_On_Label_Form, TypedCharactersArePrintedAsCodePageBytes) {
  Type("\r\r\r2\r\r");  // labels 1 to 2, then the first text line
  Type(std::string{cp437::A_Umlaut, cp437::Pound, cp437::Box_Horizontal});
  machine.Push_Extended(68);  // F10
  Run_Until_Waiting();
  EXPECT_EQ(Label_Settings.Text_Line[0], "\x84\x9C\xC4");
  EXPECT_EQ(machine.Printed(), Expected_Labels(Label_Settings));
  EXPECT_NE(machine.Printed().find("\x84\x9C\xC4"), std::string::npos);
}

}  // namespace
