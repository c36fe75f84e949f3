#pragma once

// The PC console and device services every upper layer relies on, in three parts: the display
// (video state and text memory, cursor, console start-up), the input (keyboard, mouse driver,
// waiting and bursts) and the devices (speaker and waits, system date, the printer, the end of
// the process); what only the old PC had (adapter probes, the display status port, the heap
// question, the printer's device word) is gathered as the emulated PC. A Machine is all four;
// two back ends (terminal and virtual) supply one.
//
// Text memory and the cursor are plain state here: the terminal back end sends the screen to
// the terminal inside the input calls (Key_Available, Wait_For_Input, Read_Key, Wait_Ms), so
// what the program writes shows once it asks for input or waits, not at each write.
//
// A program reaches the services after Install through The_Display(), The_Input(),
// The_Devices() or The_Emulated_Pc(), each the part it uses; a back end derives from Machine and
// supplies the device operations.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/cell.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// Text memory segments and the screen's size in cells.
constexpr std::uint16_t Mono_Segment = 0xB000;
constexpr std::uint16_t Colour_Segment = 0xB800;
constexpr int Columns = 80;
constexpr int Standard_Rows = 25;
// A 32 KiB window of text memory per segment, so writes that run past row 25 stay in memory.
constexpr std::size_t Segment_Cells = 16384;
using Text_Memory = std::array<Cell, Segment_Cells>;
// The most rows that fit in one segment's text memory.
constexpr std::uint8_t Max_Rows = Segment_Cells / Columns;

// The video modes of the monochrome and the 80x25 colour text screen.
constexpr std::uint8_t Mono_Mode = 7;
constexpr std::uint8_t Colour_Text_Mode = 3;

// Where the cursor stands and which scan lines of the cell it covers.
struct Cursor_State {
  std::uint8_t Column = 0;  // BIOS column, from 0
  std::uint8_t Row = 0;     // BIOS row, from 0
  std::uint8_t Start_Line = 6;
  std::uint8_t End_Line = 7;
};

// What the mouse driver reports: the buttons held and the pointer's position.
struct Mouse_Reading {
  std::uint16_t Buttons = 0;  // bit 0 left, bit 1 right
  std::int16_t X = 0;         // pixels: cell column * 8
  std::int16_t Y = 0;         // pixels: cell row * 8
};

// The system date as the clock gives it.
struct System_Date {
  std::uint16_t Year = 1991;
  std::uint8_t Month = 1;
  std::uint8_t Day = 1;
};

// The button whose presses Mouse_Press_Count counts.
enum class Mouse_Button : std::uint8_t { Left = 0, Right = 1 };

// DOS-style numbers of a failed printer open (3 path not found, 4 too many open files,
// 5 access denied) and of a failed write (150 + critical-error code: 152, 159, 160).
using Dos_Error = std::uint8_t;

// The device information word DOS gives for LPT1: a character device.
constexpr std::uint16_t Printer_Device_Word = 0x80C0;

// Fixed code locations for run-time error reports, in segment:offset form.
struct Code_Location {
  std::uint16_t Segment;
  std::uint16_t Offset;
};
constexpr Code_Location Printer_Open_Location{0x0001, 0x0000};
constexpr Code_Location Printer_Write_Location{0x0001, 0x0001};

// A scan code no key of the PC keyboard has: after a 0 it stands for a character typed at the
// terminal that code page 437 does not have (the euro sign, CJK, emoji).
constexpr std::uint8_t Unfit_Character_Scan = 0xFF;

// One key press as a back end queues it: a character, or 0 and the scan code of an extended
// key; and the Unicode character typed, where Char cannot tell it (0 and
// Unfit_Character_Scan for a character code page 437 lacks). Read_Key_Press hands it out
// whole, with Typed filled in for every character; Read_Key as one byte or two.
struct Key_Press {
  std::uint8_t Char = 0;
  std::uint8_t Scan = 0;
  char32_t Typed = 0;
  bool operator==(const Key_Press&) const = default;
};

// The screen of the PC: the video mode, both text memories and the cursor as plain state,
// console start-up and the teletype output DOS writes "^C" with. A caller that only draws
// takes this part.
class Pc_Display {
 public:
  Pc_Display(const Pc_Display&) = delete;
  Pc_Display& operator=(const Pc_Display&) = delete;

  // --- Console start-up: a non-text mode becomes mode 3; the rows come from the font
  // information; the attribute under the cursor, blink cleared, becomes the console attribute.
  void Start_Console();
  // The attribute Start_Console found under the cursor; Clear_Screen blanks in it.
  std::uint8_t Console_Attribute() const { return console_attribute_; }
  // The rows the font information gives (25 when it gives none), at most Max_Rows.
  std::uint8_t Reported_Rows() const;
  // Every cell blank in the console attribute, cursor to column 1, row 1.
  void Clear_Screen();

  // --- Video BIOS: the current mode.
  std::uint8_t Video_Mode() const { return video_mode_; }
  void Set_Video_Mode(std::uint8_t mode) { video_mode_ = mode; }

  // --- Text memory: the B000h and B800h windows; the one shown is B000h in mode 7.
  // The memory of a segment: B000h's, or B800h's for any other segment.
  // Inline: every write to the screen asks for it.
  Text_Memory& Segment(std::uint16_t segment) {
    return segment == Mono_Segment ? Mono_Memory() : *colour_memory_;
  }
  const Text_Memory& Segment(std::uint16_t segment) const {
    return segment == Mono_Segment ? Mono_Memory() : *colour_memory_;
  }
  // The memory the screen shows in the current video mode.
  Text_Memory& Visible_Memory();
  const Text_Memory& Visible_Memory() const;

  // --- Cursor (BIOS rows and columns from 0, scan lines as set).
  void Set_Cursor_Lines(std::uint8_t start, std::uint8_t end);
  // A position off the screen (past column 80 or the reported rows) is ignored.
  void Set_Cursor_Position(std::uint8_t column, std::uint8_t row);
  Cursor_State Cursor() const { return cursor_; }

 protected:
  // Both text memories blank in light grey on black.
  Pc_Display();
  ~Pc_Display() = default;
  // Back ends tell how many rows the font information gives (0: no answer, count as 25).
  virtual std::uint8_t Font_Rows() const { return Standard_Rows; }
  // Teletype-style output at the cursor, as DOS writes "^C": characters, CR and LF.
  void Write_Teletype(std::string_view text);

 private:
  Text_Memory& Mono_Memory() const;
  mutable std::unique_ptr<Text_Memory> mono_memory_;  // made when first reached
  std::unique_ptr<Text_Memory> colour_memory_;
  std::uint8_t video_mode_ = Colour_Text_Mode;
  std::uint8_t console_attribute_ = 0x07;
  Cursor_State cursor_{};
};

// The keyboard and the mouse driver, with the waiting for input and the bursts of it. A caller
// that only reads keys takes this part.
class Pc_Input {
 public:
  Pc_Input(const Pc_Input&) = delete;
  Pc_Input& operator=(const Pc_Input&) = delete;

  // --- Keyboard. Read_Key waits and gives one byte; an extended key is 0 and then its scan
  // code. A 3 (Ctrl-Break) writes "^C" and a line end at the cursor and ends with code 255.
  // A character typed that code page 437 does not have is 0 and then Unfit_Character_Scan.
  // Whether a key is waiting to be read; never waits.
  virtual bool Key_Available() = 0;
  // Sleeps until something may have happened: input (keys or the mouse), a signal or a resize.
  // Back ends that cannot sleep return at once.
  virtual void Wait_For_Input() {}
  // The next key press whole: Typed is the character typed (Char's own for a code page 437
  // byte), 0 for an extended key and a byte that did not decode. A Ctrl-Break ends here.
  Key_Press Read_Key_Press();
  // The BIOS's two-byte read, made from Read_Key_Press: the character, or 0 and then the scan
  // code of the same press.
  std::uint8_t Read_Key();
  // True when input has come that the program has not read yet (it never waits): the key in
  // hand is one of a burst, as a paste or a key held down sends them.
  virtual bool Input_Waiting() { return false; }
  // Changes each time the program has read all the input that came and has to wait for more:
  // the keys read while it stays the same came in one burst. No two bursts of one process
  // share a number, whichever machine they came from.
  std::uint32_t Burst_Number() const { return burst_number_; }

  // --- Mouse driver (pixel coordinates, 8 pixels a cell).
  // Whether a driver is hooked in at all; then whether its reset finds a mouse.
  virtual bool Mouse_Vector_Set() const = 0;
  virtual bool Mouse_Reset() = 0;
  // The buttons held and the pointer's position; Mouse_Set_Position moves the pointer.
  virtual Mouse_Reading Mouse_Read() = 0;
  virtual void Mouse_Set_Position(std::int16_t x, std::int16_t y) = 0;
  // Presses of the button since the last count.
  virtual std::uint16_t Mouse_Press_Count(Mouse_Button button) = 0;

 protected:
  Pc_Input() = default;
  ~Pc_Input() = default;
  // Waits for the next key press (a Ctrl-Break is one with the character 3).
  virtual Key_Press Next_Key() = 0;
  // What a Ctrl-Break read does: the machine writes "^C" on its display and ends the process.
  [[noreturn]] virtual void End_By_Ctrl_Break() = 0;
  // The 0 of an extended key has been read and its scan code is the next byte.
  bool Scan_Code_Due() const { return scan_code_due_.has_value(); }
  // Back ends call this when the next input read starts a new burst.
  void Start_Burst();

 private:
  std::optional<std::uint8_t> scan_code_due_;
  std::uint32_t burst_number_ = 0;
};

// The speaker and waits, the clock's date, the printer and the end of the process. A caller
// that only sounds, prints or ends the program takes this part.
class Pc_Devices {
 public:
  Pc_Devices(const Pc_Devices&) = delete;
  Pc_Devices& operator=(const Pc_Devices&) = delete;

  // --- Speaker and time. Tones of 18 Hz or less are ignored.
  virtual void Tone_On(std::uint16_t hertz) = 0;
  virtual void Tone_Off() = 0;
  // Waits the given time (a back end may only count it).
  virtual void Wait_Ms(std::uint16_t milliseconds) = 0;

  // --- System date: year, month and day of today.
  virtual System_Date Today() const = 0;

  // --- The printer device "LPT1": opened once, never closed. 0 means success.
  virtual Dos_Error Open_Printer() = 0;
  // Hands the bytes to the device in one go; 0, or 150 plus the critical-error code. While a
  // device takes no bytes the keyboard is still read, and a Ctrl-Break ends the program.
  virtual Dos_Error Write_Printer(std::string_view bytes) = 0;

  // --- End of the process. Exit passes the code through; Run_Time_Error reports
  // "Runtime error N at SSSS:OOOO." on standard output first. Neither returns.
  [[noreturn]] void Exit(int code);
  [[noreturn]] void Run_Time_Error(Dos_Error code, Code_Location where);

 protected:
  Pc_Devices() = default;
  ~Pc_Devices() = default;
  // Back ends end the process here (the virtual one throws); they must not return.
  virtual void End_Process(int code) = 0;
  virtual void Report_And_End(Dos_Error code, Code_Location where) = 0;
};

// The emulated PC: what only the old hardware and DOS had and the program still asks, answered
// here in one place. The adapter questions and the display status port (answered as by a VGA,
// always in retrace, unless a back end says otherwise), the heap's largest free block, and the
// printer's device information word.
class Emulated_Pc {
 public:
  Emulated_Pc(const Emulated_Pc&) = delete;
  Emulated_Pc& operator=(const Emulated_Pc&) = delete;

  // --- Video BIOS adapter questions.
  virtual bool Vga_State_Size_Answers() const { return true; }  // AX 1C00h echoes 1Ch
  virtual bool Vga_Addressing_Answers() const { return true; }  // AX 1200h BL 32h echoes 12h
  virtual bool Ega_Info_Answers() const { return true; }        // AH 12h BL 10h changes CX
  // Port 3DAh: bit 0 in any retrace, bit 3 in vertical retrace.
  virtual std::uint8_t Read_Display_Status() { return 0x09; }

  // --- Heap: the largest block, in bytes, an allocation could have now.
  virtual std::uint32_t Largest_Free_Block() const = 0;

  // --- The printer's device information word, read and written back (raw mode is bit 5, 20h).
  virtual std::uint16_t Printer_Device_Info() = 0;
  virtual void Set_Printer_Device_Info(std::uint16_t info) = 0;

 protected:
  Emulated_Pc() = default;
  ~Emulated_Pc() = default;
};

// One PC as a back end supplies it: its display, input, devices and the emulated PC's answers.
// Install takes a whole machine; the layers above take the part they use.
class Machine : public Pc_Display, public Pc_Input, public Pc_Devices, public Emulated_Pc {
 public:
  Machine() = default;
  // A machine that goes while installed takes itself out: nothing can reach it afterwards.
  virtual ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

 protected:
  // What Ctrl-Break does wherever it is read: "^C" and a line end, then exit code 255.
  [[noreturn]] void End_By_Ctrl_Break() final;
};

// The back end the program runs on. A Console (console.h) installs its machine and puts back
// the one it found when it ends; code below the console installs one itself.
void Install(Machine& machine);
// Takes the machine out again where it is the one installed; The_Machine() then fails as before
// any was installed.
void Uninstall(Machine& machine);
// The machine installed; without one the program aborts with a message on standard error.
Machine& The_Machine();
// The parts of the machine installed, for callers that use only one of them.
Pc_Display& The_Display();
Pc_Input& The_Input();
Pc_Devices& The_Devices();
Emulated_Pc& The_Emulated_Pc();
// The machine installed, or nullptr before the first Install; for code that puts back the one
// it found (nullptr installs none again).
Machine* Installed_Machine();
void Reinstall(Machine* machine);

// "Runtime error 159 at 0001:0001."
std::string Run_Time_Error_Text(Dos_Error code, Code_Location where);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
