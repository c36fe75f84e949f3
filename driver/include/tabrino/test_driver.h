#pragma once

// The headless test driver: a whole form run without a terminal, for a test of it. The driver
// installs a fresh in-memory machine and starts the engine on it; the test scripts keys by
// name (Press, Keys) and as text (Type), the mouse, the date and the free memory, runs its form
// code, and reads back the screen (text and attributes), the cursor, the beeps and the printer
// bytes. How the form ended comes back as a value: returned, the program's exit, a fatal engine
// error, or the key script ran out. Plain C++: any test framework, or none, can use it.
//
//   std::int16_t copies = 1;
//   Test_Driver driver;                                  // a fresh machine, the engine started
//   driver.Press("Backspace").Type("12").Press("F10");   // the keys, then the run
//   Run_Outcome end = driver.Run([&] { Copies_Form(copies); });
//   assert(end.How == Run_Outcome::Returned && copies == 12 && driver.Screen() == picture);
//
// A driver holds a console and a form context of its own (console.h, forms.h): the display, the
// window stack, the key state and hooks and the engine's tables start from nothing in each
// driver, whatever drivers or sessions came before it or are alive around it, and its machine
// is the one installed while it lives. Its end puts back the console, the form context and the
// machine in use before it.

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/pc.h>
#include <tabrino/virtual_machine.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// A key name the driver does not know.
class Unknown_Key : public std::invalid_argument {
 public:
  explicit Unknown_Key(std::string_view name);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// The key a name stands for, as the PC keyboard delivers it ("F10", "Shift-Tab", "Alt-E",
// "Ctrl-Break", "Enter", ...; letter case does not matter). Throws Unknown_Key.
pc::Key_Press Key_Named(std::string_view name);
// Every name Key_Named knows, in one spelling each.
std::vector<std::string> Key_Names();

// How a run of the form code ended.
struct Run_Outcome {
  enum Kind : std::uint8_t { Returned, Program_Exit, Fatal_Error, Script_Ran_Out } How = Returned;
  int Exit_Code = 0;       // Program_Exit; Fatal_Error: the code the engine ends with
  int Error_Number = 0;    // Fatal_Error: the engine's error number (Field_ID_Error, ...)
  std::string Error_Text;  // Fatal_Error: the line the engine wrote on row 25
  bool operator==(const Run_Outcome&) const = default;
};
// "returned", "exit 3", "fatal error 4: Error 4 : ...", "the key script ran out".
std::string Describe(const Run_Outcome& outcome);

// A cell of the screen: its code page 437 character, that character in UTF-8, its attribute.
struct Screen_Cell {
  std::uint8_t Code = ' ';
  std::string Text;
  std::uint8_t Attribute = 0x07;
};

// The cursor: column and row from 1, and whether it shows (a hidden shape shows none).
struct Cursor_View {
  int Column = 1;
  int Row = 1;
  bool Shown = false;
  bool operator==(const Cursor_View&) const = default;
};

// The virtual machine with mouse readings that keep their place among the keys the driver
// scripts: a reading comes only once the keys scripted before it have been read. A test that
// needs a machine of its own (one that records more) derives it from this one.
class Driver_Machine : public pc::Virtual_Machine {
 public:
  void Script_Key(pc::Key_Press key);
  // A reading at a cell (from 1); `at_pointer` puts it where the program last set the pointer.
  void Script_Mouse(int column, int row, std::uint16_t buttons, bool at_pointer = false);

  pc::Mouse_Reading Mouse_Read() override;
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override;

 protected:
  pc::Key_Press Next_Key() override;

 private:
  struct Scripted_Reading {
    pc::Mouse_Reading Reading;
    std::size_t After_Keys;
    bool At_Pointer;
  };
  std::deque<Scripted_Reading> readings_;
  std::size_t keys_scripted_ = 0;
  std::size_t keys_read_ = 0;
  pc::Mouse_Reading pointer_{};
};

struct Driver_Options {
  // A mouse driver answers (off: the machine's mouse stays as it was set).
  bool Mouse = true;
};

class Test_Driver {
 public:
  Test_Driver() : Test_Driver(Driver_Options{}) {}
  explicit Test_Driver(Driver_Options options);
  // On a machine of the caller's, which must outlive the driver.
  explicit Test_Driver(Driver_Machine& machine, Driver_Options options = Driver_Options{});
  ~Test_Driver();
  Test_Driver(const Test_Driver&) = delete;
  Test_Driver& operator=(const Test_Driver&) = delete;

  // --- Keys, each typed on its own after the ones before. Names and text are told apart by
  // the call: Press and Keys take key names only, Type text only ("End" typed is three letters).
  Test_Driver& Press(std::string_view name);  // one key by name; throws Unknown_Key
  // UTF-8 text, character by character; one code page 437 does not have comes as the terminal
  // sends it (keys::Unfit_Character).
  Test_Driver& Type(std::string_view text);
  // Keys by name, in order, from any range of strings. A word that names no key throws
  // Unknown_Key before any key of the range is scripted.
  Test_Driver& Keys(std::initializer_list<std::string_view> names);
  template <typename Names>
  requires requires(Names& names) {
    { *std::begin(names) } -> std::convertible_to<std::string_view>;
    std::end(names);
  }
  Test_Driver& Keys(Names&& names) {
    std::vector<pc::Key_Press> keys;
    for (auto&& name : names) keys.push_back(Key_Named(name));
    return Script_Keys(keys);
  }

  // --- The mouse, which the engine reads as a joystick around the cell where it puts the
  // pointer before each key (column 40, row 13): a move away by two rows or columns is an
  // arrow key, the left button Tab and the right one Esc. Cells from 1.
  Test_Driver& Move_Mouse_To(int column, int row);
  Test_Driver& Click(int column, int row, pc::Mouse_Button button = pc::Mouse_Button::Left);

  // --- The machine's answers.
  Test_Driver& Set_Date(int year, int month, int day);
  Test_Driver& Set_Largest_Free_Block(std::uint32_t bytes);

  // Runs the form code and tells how it ended. A fatal engine error ends the run where the
  // engine ends the program, with or without a key left for its wait.
  Run_Outcome Run(const std::function<void()>& form_code);

  // --- Reading back. Rows and columns from 1; rows past 25 only on a taller screen (the
  // machine's font rows). Out of the screen: std::out_of_range.
  // 25 lines of 80 characters in UTF-8, joined by newlines (none after the last).
  std::string Screen() const;
  std::string Row(int row) const;  // in UTF-8
  // `count` characters of a row from `column` on, as code page 437 bytes.
  std::string Row_Bytes(int row, int column = 1, int count = pc::Columns) const;
  Screen_Cell Cell(int column, int row) const;
  std::uint8_t Attribute(int column, int row) const;
  Cursor_View Cursor() const;
  const std::vector<pc::Sound_Event>& Sounds() const;
  std::size_t Beeps() const;  // the tones started
  const std::string& Printed() const;
  // The screen as an SVG picture, for a test to keep or compare: every cell its character in a
  // monospace font on its background, in the 16 colours of the PC (as a monochrome screen
  // shows them in mode 7), and the cursor where it shows. The same screen gives the same bytes.
  std::string Screen_Svg() const;
  // Screen_Svg written to a file; throws std::runtime_error when it cannot be written.
  void Write_Screen_Svg(const std::string& path) const;

  Driver_Machine& Machine() { return machine_; }
  const Driver_Machine& Machine() const { return machine_; }

 private:
  void Start(Driver_Options options);
  Test_Driver& Script_Keys(const std::vector<pc::Key_Press>& keys);

  std::unique_ptr<Driver_Machine> owned_;
  Driver_Machine& machine_;
  Console console_;
  Form_Context form_;
};

}  // namespace tabrino
#pragma GCC visibility pop
