#pragma once

// The in-memory back end of the PC interface: the program runs on it without a terminal,
// driven by a script, as the tests, the benchmarks and the fuzz targets run it. Scripted keys
// and mouse, recorded tones and waits (no real sleeping), a set date, a capturing printer that
// fails on command, a settable largest free block, settable video answers, the screen read
// back as text, and the end of the process as a catchable Program_Exit. Never linked into the
// program itself.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <tabrino/pc.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// Thrown where the real program would end; carries the exit code.
struct Program_Exit {
  int Code;
};

// Thrown when the program waits for a key and the script has none left.
struct Script_Exhausted {};

struct Sound_Event {
  enum Kind : std::uint8_t { Tone_On, Tone_Off, Wait } What;
  std::uint16_t Value;  // hertz for Tone_On, milliseconds for Wait
  bool operator==(const Sound_Event&) const = default;
};

class Virtual_Machine : public Machine {
 public:
  Virtual_Machine();

  // --- Keys as the PC keyboard delivers them. Each key pushed is typed on its own: it comes
  // only once the program has read the keys before it. A paste comes in one go: while the
  // program reads it, the rest of it waits (Input_Waiting).
  void Push_Key(std::uint8_t byte);
  void Push_Extended(std::uint8_t scan_code);  // 0, then the scan code
  void Push_Text(std::string_view text);       // typed key by key
  void Push_Press(Key_Press press);            // one whole press, its typed character too
  void Push_Paste(std::string_view text);
  // The bytes still to be read (an extended key is two).
  std::size_t Keys_Left() const;
  // Key_Available answers no this many times before the next scripted key shows up.
  void Delay_Next_Key(int polls) { key_delay_polls_ = polls; }
  // How often the program slept waiting for input (here it returns at once).
  int Input_Waits() const { return input_waits_; }

  // --- Mouse: readings are taken from the queue, one per Mouse_Read; when it is empty the
  // pointer stays where it was last set or read.
  void Set_Mouse_Driver(bool vector_set, bool reset_answers);
  void Push_Mouse(Mouse_Reading reading);
  void Push_Mouse_Cell(int column_index, int row_index, std::uint16_t buttons = 0);
  void Push_Press_Count(Mouse_Button button, std::uint16_t count);
  std::vector<Mouse_Reading> Mouse_Positions_Set() const { return positions_set_; }

  // --- Display answers.
  void Set_Adapter_Answers(bool vga_state, bool vga_addressing, bool ega_info);
  void Set_Font_Rows(std::uint8_t rows) { font_rows_ = rows; }
  void Push_Display_Status(std::uint8_t status) { status_script_.push_back(status); }
  int Display_Status_Reads() const { return status_reads_; }

  // --- Recorded sounds and waits.
  const std::vector<Sound_Event>& Sounds() const { return sounds_; }
  void Clear_Sounds() { sounds_.clear(); }

  void Set_Date(System_Date date) { date_ = date; }

  // --- Printer.
  const std::string& Printed() const { return printed_; }
  const std::vector<std::string>& Printer_Writes() const { return writes_; }
  void Fail_Printer_Open(Dos_Error code) { open_error_ = code; }
  // The write numbered `write_index` (from 0) and every later one fail with `code`.
  void Fail_Printer_Write(std::size_t write_index, Dos_Error code);
  bool Printer_Opened() const { return printer_opened_; }
  std::uint16_t Device_Info_Set() const { return device_info_; }

  void Set_Largest_Free_Block(std::uint32_t bytes) { free_block_ = bytes; }

  // What the program wrote to standard output at a run-time error.
  const std::string& Standard_Output() const { return stdout_; }

  // --- The screen as text: cell (column, row) from 1; To_String gives the rows of the visible
  // memory in UTF-8, one line each, joined by newlines.
  Cell Cell_At(int column, int row) const;
  std::string Row_Text(int row) const;
  std::string To_String() const;

  // Machine
  bool Key_Available() override;
  void Wait_For_Input() override { ++input_waits_; }
  bool Input_Waiting() override;
  bool Mouse_Vector_Set() const override { return mouse_vector_; }
  bool Mouse_Reset() override;
  Mouse_Reading Mouse_Read() override;
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override;
  std::uint16_t Mouse_Press_Count(Mouse_Button button) override;
  void Tone_On(std::uint16_t hertz) override;
  void Tone_Off() override;
  void Wait_Ms(std::uint16_t milliseconds) override;
  System_Date Today() const override { return date_; }
  Dos_Error Open_Printer() override;
  std::uint16_t Printer_Device_Info() override { return device_info_; }
  void Set_Printer_Device_Info(std::uint16_t info) override { device_info_ = info; }
  Dos_Error Write_Printer(std::string_view bytes) override;
  std::uint32_t Largest_Free_Block() const override { return free_block_; }
  bool Vga_State_Size_Answers() const override { return vga_state_; }
  bool Vga_Addressing_Answers() const override { return vga_addressing_; }
  bool Ega_Info_Answers() const override { return ega_info_; }
  std::uint8_t Read_Display_Status() override;

 protected:
  std::uint8_t Font_Rows() const override { return font_rows_; }
  Key_Press Next_Key() override;
  // Whether the last key pushed is a 0 that waits for its scan code.
  bool Scan_Awaited() const { return !keys_.empty() && keys_.back().Scan_Awaited; }
  void End_Process(int code) override;
  void Report_And_End(Dos_Error code, Code_Location where) override;

 private:
  static constexpr int Idle_Poll_Limit = 1'000'000;

  // A scripted key and the typing (or paste) it comes with.
  struct Scripted_Key {
    Key_Press Press;
    std::uint32_t Arrival;
    bool Scan_Awaited;
  };
  void Push(std::uint8_t byte, std::uint32_t arrival);

  std::deque<Scripted_Key> keys_;
  std::uint32_t arrivals_ = 0;
  std::uint32_t arrival_read_ = 0;  // of the last byte read (0: none yet)
  int key_delay_polls_ = 0;
  int idle_polls_ = 0;
  int input_waits_ = 0;
  bool mouse_vector_ = false;
  bool mouse_reset_answers_ = false;
  Mouse_Reading mouse_{};
  std::deque<Mouse_Reading> mouse_script_;
  std::vector<Mouse_Reading> positions_set_;
  std::deque<std::uint16_t> press_counts_[2];
  bool vga_state_ = true;
  bool vga_addressing_ = true;
  bool ega_info_ = true;
  std::uint8_t font_rows_ = Standard_Rows;
  std::deque<std::uint8_t> status_script_;
  int status_reads_ = 0;
  std::vector<Sound_Event> sounds_;
  System_Date date_{1991, 3, 15};
  std::string printed_;
  std::vector<std::string> writes_;
  Dos_Error open_error_ = 0;
  std::optional<std::size_t> failing_write_;
  Dos_Error write_error_ = 0;
  bool printer_opened_ = false;
  std::uint16_t device_info_ = Printer_Device_Word;
  std::uint32_t free_block_ = 0x7FFFFFFF;
  std::string stdout_;
};

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
