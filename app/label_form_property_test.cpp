// Random key streams typed into the whole program: whatever the keys, the program keeps its
// fields within their capacities, the cursor on the current field and the settings within the
// form's ranges, prints exactly the labels of the settings after an F10 that ends the form and
// nothing otherwise, and leaves with exit code 0 at the Esc that ends every stream.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/tabrino.h>
#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

#include "app/label_test_oracle.h"
#include "forms/form_state.h"

using namespace tabrino;

namespace {

constexpr int Stream_Count = 2500;
constexpr int Keys_Per_Stream = 60;

struct Key_Press {
  bool Extended;
  std::uint8_t Code;  // the byte, or the scan code after 0
};

// Keys a user of the form presses, with a sprinkling of anything the keyboard can deliver.
std::vector<Key_Press> Random_Stream(std::mt19937& random) {
  static const std::string typed = "0123456789012345678-.abcXYZ /*!&@#";
  static const std::vector<std::uint8_t> editing = {71, 79, 75, 77, 83, 82};  // Home End ...
  static const std::vector<std::uint8_t> moving = {15, 72, 80, 115, 116};     // Shift-Tab Up ...
  std::vector<Key_Press> keys;
  auto pick = [&](std::size_t n) { return static_cast<int>(random() % n); };
  for (int i = 0; i < Keys_Per_Stream; ++i) {
    int kind = pick(100);
    if (kind < 45) {
      keys.push_back({false, static_cast<std::uint8_t>(typed[pick(typed.size())])});
    } else if (kind < 55) {
      keys.push_back({false, keys::Backspace});
    } else if (kind < 63) {
      keys.push_back({true, editing[pick(editing.size())]});
    } else if (kind < 75) {
      keys.push_back({false, pick(2) ? keys::Enter : keys::Tab});
    } else if (kind < 82) {
      keys.push_back({true, moving[pick(moving.size())]});
    } else if (kind < 86) {
      keys.push_back({true, 68});  // F10
    } else if (kind < 89) {
      keys.push_back({true, 32});  // Alt-D
    } else if (kind < 90) {
      keys.push_back({true, 18});  // Alt-E, then an answer
      keys.push_back({false, static_cast<std::uint8_t>(pick(2) ? 'y' : 'n')});
    } else if (kind < 94) {
      // Typed characters with the codes of the mouse keys, Alt-E, Alt-D, F10, Up and Down.
      static const std::vector<std::uint8_t> like_keys = {128, 129, 130, 131, 132, 133,
                                                          146, 160, 196, 200, 208};
      keys.push_back({false, like_keys[pick(like_keys.size())]});
    } else if (kind < 97) {
      keys.push_back({true, static_cast<std::uint8_t>(pick(256))});
    } else {
      // Any byte but 0, which starts an extended key, and 3, which is Ctrl-Break.
      std::uint8_t byte = static_cast<std::uint8_t>(4 + pick(252));
      keys.push_back({false, byte == keys::Esc ? std::uint8_t{'x'} : byte});
    }
  }
  return keys;
}

std::string Describe(const std::vector<Key_Press>& keys) {
  std::ostringstream out;
  for (const Key_Press& key : keys) out << (key.Extended ? "x" : "") << int(key.Code) << ' ';
  return out.str();
}

class Checking_Machine;
Checking_Machine* checking = nullptr;

// Checks the program's state whenever it reads a key, and the labels after each F10.
class Checking_Machine : public pc::Virtual_Machine {
 public:
  std::vector<std::string> Problems;
  int Label_Runs = 0;  // F10s that ended the form and printed something

  pc::Dos_Error Write_Printer(std::string_view bytes) override {
    printed_.append(bytes);
    return 0;
  }

  // Every key Get_Key returns: classifies the read and checks what the last F10 printed.
  void On_Key(Key_Code key) {
    if (Open_Window_Count() > 0) {  // a message box's key (or the start-up box's)
      message_since_finish_ = true;
      return;
    }
    if (awaiting_answer_) {  // the answer to Alt-E's question
      awaiting_answer_ = false;
      return;
    }
    Check_Printing();
    bool typed = Last_Key_Is_Character();
    finish_pending_ = key == keys::F10 && !typed;
    message_since_finish_ = false;
    printed_at_finish_ = printed_.size();
    awaiting_answer_ = key == keys::Alt_E && !typed;
  }

 protected:
  pc::Key_Press Next_Key() override {
    Key_Read_Hook = [](Key_Code& key) { checking->On_Key(key); };
    Check_Form();
    Check_Settings();
    return Virtual_Machine::Next_Key();
  }

 private:
  void Problem(const std::string& what) {
    if (Problems.size() < 5) Problems.push_back(what);
  }

  // An F10 that no message answered ended the form: the labels of the settings follow.
  void Check_Printing() {
    std::string since = printed_.substr(printed_at_finish_);
    std::string expected =
        finish_pending_ && !message_since_finish_ ? Expected_Labels(Label_Settings) : std::string();
    if (since != expected) {
      Problem("printed " + std::to_string(since.size()) + " bytes, expected " +
              std::to_string(expected.size()) +
              (since.size() == expected.size() ? " (differ)" : ""));
    }
    if (!expected.empty()) ++Label_Runs;
  }

  void Check_Form() {
    Form_Table* table = Find_Form_Table();
    if (table == nullptr || !table->Fields_Created) return;  // the start-up box
    for (Field_ID id = 1; id <= table->Field_Count; ++id) {
      const Field_Record& field = Field_Of(id);
      if (field.Value_Text.Length() > field.Input_Positions) {
        Problem("field " + std::to_string(id) + " holds " + field.Value_Text.Str());
      }
    }
    const Field_Record& current = Field_Of(table->Current_Field);
    pc::Cursor_State cursor = Cursor();
    bool on_field = cursor.Column + 1 == current.Cursor_X && cursor.Row + 1 == current.Y &&
                    current.Cursor_X >= current.X &&
                    current.Cursor_X < current.X + current.Mask.Length();
    if (Open_Window_Count() == 0 && !on_field) {
      Problem("cursor at " + std::to_string(cursor.Column + 1) + "," +
              std::to_string(cursor.Row + 1) + " off field " +
              std::to_string(table->Current_Field));
    }
  }

  void Check_Settings() {
    const Label_Settings_Record& s = Label_Settings;
    if (s.Start_Num < 0 || s.Start_Num > 9999) Problem("Start_Num " + std::to_string(s.Start_Num));
    if (s.End_Num < 0 || s.End_Num > 9999) Problem("End_Num " + std::to_string(s.End_Num));
    if (s.Column > 50) Problem("Column " + std::to_string(s.Column));
    for (std::size_t i = 0; i < s.Code.Length(); ++i) {
      if (s.Code[i] >= 'a' && s.Code[i] <= 'z') Problem("lower case in Code " + s.Code.Str());
    }
  }

  std::string printed_;
  std::size_t printed_at_finish_ = 0;
  bool finish_pending_ = false;
  bool message_since_finish_ = false;
  bool awaiting_answer_ = false;
};

TEST(Label_Form_Property, RandomKeyStreamsKeepEveryRule) {
  std::mt19937 random(20261222);
  int label_runs = 0;
  for (int stream = 0; stream < Stream_Count; ++stream) {
    std::vector<Key_Press> keys = Random_Stream(random);
    Checking_Machine machine;
    checking = &machine;
    Console console(machine);
    Form_Context engine;
    machine.Push_Key(' ');  // the start-up box
    // The first labels of a run are few, so the printing a stream asks for stays quick.
    machine.Push_Text("\r\r\r");
    machine.Push_Text(std::to_string(stream % 40));
    machine.Push_Text("\r");
    for (const Key_Press& key : keys) {
      if (key.Extended) {
        machine.Push_Extended(key.Code);
      } else {
        machine.Push_Key(key.Code);
      }
    }
    // Esc closes a message or answers the question before it ends the form.
    for (int i = 0; i < 4; ++i) machine.Push_Key(keys::Esc);
    int code = -1;
    try {
      Run_Tabrino();
    } catch (const pc::Program_Exit& exit) {
      code = exit.Code;
    } catch (const pc::Script_Exhausted&) {
      code = -2;
    }
    label_runs += machine.Label_Runs;
    if (code != 0 || !machine.Problems.empty()) {
      std::string problems;
      for (const std::string& p : machine.Problems) problems += p + "; ";
      FAIL() << "stream " << stream << ": exit " << code << ", " << problems
             << "keys: " << Describe(keys);
    }
  }
  checking = nullptr;
  EXPECT_GT(label_runs, Stream_Count / 20) << "the streams must print labels now and then";
}

}  // namespace
