#include "terminal/terminal_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <utility>

#include "terminal/key_decoder.h"
#include "terminal/pointer_model.h"
#include "terminal/printer_device.h"
#include "terminal/terminal_caps.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_restore.h"
#include "terminal/terminal_terminfo.h"

namespace pc {

namespace {

using namespace std::chrono_literals;
namespace restore = terminal_restore;

constexpr int Input_Fd = STDIN_FILENO;
constexpr int Output_Fd = STDOUT_FILENO;
// How long a key-available test waits for input before it answers no: short enough for a
// prompt answer, long enough that a key wait with an idle procedure to call sleeps nearly all
// the time. (Without one, the key wait sleeps until input comes.)
constexpr auto Key_Poll_Wait = 10ms;
constexpr std::uint8_t Ctrl_Break = 3;
// At most this many keys wait to be read; later ones are dropped (Ctrl-Break is never
// queued), so that no paste can fill the memory or bury the keys typed after it.
constexpr std::size_t Max_Type_Ahead = 4096;
// Once a Ctrl-Break from outside has come, how long writes may wait for a terminal that reads
// nothing before what it has not taken is thrown away.
constexpr auto Stalled_Write_Wait = 250ms;
constexpr std::uint8_t Cleared_Screen_Attribute = 0x07;
constexpr std::uint32_t Plenty_Of_Memory = 0x7FFFFFFF;
// How many reads of waiting input a new pointer position takes in at most (a bound, as a
// terminal that never stops sending must not hold the program).
constexpr int Most_Reads_Waiting = 64;
// Any-event mouse tracking with SGR coordinates, and its undo.
constexpr std::string_view Mouse_On = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view Mouse_Off = "\x1b[?1006l\x1b[?1003l";
// DECSCUSR styles: blinking block and blinking underline, as a PC cursor blinks.
constexpr int Block_Style = 1;
constexpr int Underline_Style = 3;

// Set when a Ctrl-Break from outside has come: writes from then on end by this time.
std::optional<std::chrono::steady_clock::time_point> write_deadline;
// A write did not get through by the deadline: the terminal reads nothing.
bool output_stalled = false;

// Writes what the terminal takes by the deadline, without blocking; the rest is thrown away,
// with what the terminal still holds, so that the next bytes get through.
bool Write_By_Deadline(std::string_view bytes) {
  int status = fcntl(Output_Fd, F_GETFL);
  if (status >= 0) fcntl(Output_Fd, F_SETFL, status | O_NONBLOCK);
  while (!bytes.empty()) {
    ssize_t written = write(Output_Fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*write_deadline -
                                                             std::chrono::steady_clock::now());
    if (written == 0 || errno != EAGAIN || left <= 0ms) break;
    pollfd out{Output_Fd, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left.count()));
  }
  if (status >= 0) fcntl(Output_Fd, F_SETFL, status);
  if (bytes.empty()) return true;
  tcflush(Output_Fd, TCOFLUSH);
  output_stalled = true;
  return false;
}

// False when the terminal refused some of the bytes; a terminal set to non-blocking output
// (by another program sharing it) is waited for, but not past a Ctrl-Break from outside.
bool Write_All(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!write_deadline && restore::Flags().Interrupt) {
      write_deadline = std::chrono::steady_clock::now() + Stalled_Write_Wait;
    }
    if (write_deadline) return Write_By_Deadline(bytes);
    ssize_t written = write(Output_Fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{Output_Fd, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The terminal has gone away: end as a hang-up does, even when hang-ups are ignored.
[[noreturn]] void End_Without_Terminal() {
  restore::Restore_All();
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

// GNU screen holds a lone Esc back while mouse reporting is on, until the next key comes: there
// the mouse stays off, so that Esc acts when it is pressed. Its windows have STY set.
bool Inside_Gnu_Screen() {
  const char* session = std::getenv("STY");
  const char* term = std::getenv("TERM");
  return session != nullptr && *session != '\0' && term != nullptr &&
         std::string_view(term).starts_with("screen");
}

Terminal_Capabilities Read_Capabilities() {
  Terminal_Capabilities caps;
  caps.Colours = terminfo::Number("colors");
  caps.Has_Ansi_Colours = !terminfo::String("setaf").empty() && !terminfo::String("setab").empty();
  caps.Has_Cursor_Styles = !terminfo::String("Ss").empty() && !terminfo::String("Se").empty();
  caps.Has_Very_Visible = !terminfo::String("cvvis").empty();
  caps.Has_Mouse = (!terminfo::String("kmous").empty() || !terminfo::String("XM").empty()) &&
                   !Inside_Gnu_Screen();
  return caps;
}

class Terminal_Machine final : public Machine {
 public:
  Terminal_Machine(Display_Profile profile, int wake_fd, int wake_write_fd);
  ~Terminal_Machine() override;

  bool Open(const termios& settings, std::string& error);

  bool Key_Available() override;
  void Wait_For_Input() override;
  bool Input_Waiting() override;
  bool Mouse_Vector_Set() const override { return profile_.Mouse; }
  bool Mouse_Reset() override;
  Mouse_Reading Mouse_Read() override;
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override;
  std::uint16_t Mouse_Press_Count(Mouse_Button button) override;
  void Tone_On(std::uint16_t hertz) override;
  void Tone_Off() override { tone_sounding_ = false; }
  void Wait_Ms(std::uint16_t milliseconds) override;
  System_Date Today() const override;
  Dos_Error Open_Printer() override;
  std::uint16_t Printer_Device_Info() override { return device_info_; }
  void Set_Printer_Device_Info(std::uint16_t info) override { device_info_ = info; }
  Dos_Error Write_Printer(std::string_view bytes) override;
  std::uint32_t Largest_Free_Block() const override { return Plenty_Of_Memory; }

 protected:
  std::uint8_t Next_Key_Byte() override;
  void End_Process(int code) override;
  void Report_And_End(Dos_Error code, Code_Location where) override;

 private:
  void Change_Mode(const std::string& on, const std::string& off);
  // Leaving, the cursor goes where the program left it even when hidden: what the shell or an
  // error report writes next starts there.
  void Show_Screen(bool leaving = false);
  void Start_Over();
  void Show_Cursor(std::string& out, Cursor_Look look);
  std::string Cursor_Look_Code(Cursor_Look look);
  void Measure_Terminal();
  // True when it read something from the terminal.
  bool Take_Input(std::chrono::milliseconds longest_wait);
  void Take_Event(const Terminal_Event& event);
  bool Take_Interrupt();
  Printer_Wait Wait_For_Printer(int fd, std::chrono::milliseconds longest);
  // Whether a Ctrl-Break (typed, or SIGINT) has come and waits, reading what input has come.
  bool Break_Arrived();
  // All input taken: the program waits from here, so the next key starts a new burst.
  void Caught_Up();
  void Leave_Terminal();

  Display_Profile profile_;
  int wake_fd_;
  int wake_write_fd_;
  // False after a write the terminal refused: what it shows is then unknown.
  bool shown_ = true;
  Screen_Renderer renderer_;
  Key_Decoder decoder_{Key_Decoder::Program_Locale};
  Pointer_Model pointer_;
  Printer_Device printer_;
  // Keys as the PC keyboard gives them: a byte, or 0 and a scan code.
  struct Pc_Key {
    std::uint8_t Char;
    std::uint8_t Scan;
  };
  std::deque<Pc_Key> keys_;
  std::optional<std::uint8_t> scan_code_due_;
  // A mouse report came since the pointer was last read: the key wait must look at it.
  bool pointer_moved_ = false;
  bool mouse_reporting_ = false;
  bool tone_sounding_ = false;
  std::uint16_t device_info_ = Printer_Device_Word;
  int terminal_rows_ = Standard_Rows;
  int terminal_columns_ = Columns;
  // The cursor's look as last shown; none yet when the terminal's own cursor is untouched.
  std::optional<Cursor_Look> cursor_look_;
  bool cursor_hidden_once_ = false;
  bool cursor_styled_once_ = false;
};

Terminal_Machine::Terminal_Machine(Display_Profile profile, int wake_fd, int wake_write_fd)
    : profile_(profile),
      wake_fd_(wake_fd),
      wake_write_fd_(wake_write_fd),
      renderer_(Read_Renderer_Codes(profile.Depth)) {
  Set_Video_Mode(profile.Video_Mode);
  decoder_.Load_Terminfo_Keys([](const char* name) { return terminfo::Raw_String(name); });
  if (auto delay = Esc_Delay_Setting(std::getenv("ESCDELAY"))) decoder_.Set_Esc_Delay(*delay);
  restore::Install_Signal_Handlers(wake_write_fd_);
}

// Runs only when the start failed (the program ends through End_Process otherwise).
Terminal_Machine::~Terminal_Machine() {
  restore::Restore_All();
  restore::Remove_Signal_Handlers();
  close(wake_fd_);
  close(wake_write_fd_);
}

bool Terminal_Machine::Open(const termios& settings, std::string& error) {
  termios raw = settings;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  restore::Keep_Settings(Input_Fd, settings, raw);
  if (!restore::Set_Settings(Input_Fd, TCSADRAIN, raw)) {
    error = "cannot switch the terminal to raw input";
    return false;
  }
  Change_Mode(terminfo::String("smkx"), terminfo::String("rmkx"));
  // A terminal that wraps at once would scroll when the bottom right cell is written.
  if (terminfo::Flag("am") && !terminfo::Flag("xenl")) {
    Change_Mode(terminfo::String("rmam"), terminfo::String("smam"));
  }
  // The renderer's colours give way to the terminal's own at the end.
  Change_Mode("", terminfo::String("sgr0"));
  Measure_Terminal();
  Start_Over();
  return true;
}

void Terminal_Machine::Change_Mode(const std::string& on, const std::string& off) {
  if (!off.empty()) restore::Push_Mode(Output_Fd, on, off);
  Write_All(on);
}

void Terminal_Machine::Measure_Terminal() {
  winsize size{};
  if (ioctl(Output_Fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminal_rows_ = size.ws_row;
    terminal_columns_ = size.ws_col;
  }
}

void Terminal_Machine::Show_Screen(bool leaving) {
  bool resized = restore::Flags().Resize.exchange(false);
  if (resized) Measure_Terminal();
  // After a continue or a refused write the terminal shows nothing known.
  if (resized || restore::Flags().Redraw.exchange(false) || !shown_) Start_Over();
  std::string out = renderer_.Update(Visible_Memory(), terminal_rows_, terminal_columns_);
  Cursor_State cursor = Read_Cursor();
  Cursor_Look look = Cursor_Look_Of(cursor.Start_Line, cursor.End_Line);
  // A hidden cursor may stay wherever the output left it.
  if ((look != Cursor_Look::Hidden || leaving) && renderer_.Shows(cursor.Row, cursor.Column)) {
    out += renderer_.Place_Cursor(cursor.Row, cursor.Column);
  }
  Show_Cursor(out, look);
  shown_ = Write_All(out);
}

// Blank in the terminal's own colours, attributes off (the character set too), cursor at the
// top left; where the write fails, nothing is known of the terminal.
void Terminal_Machine::Start_Over() {
  shown_ = Write_All(terminfo::String("sgr0") + terminfo::String("clear"));
  if (shown_) {
    renderer_.Cleared(terminal_rows_, terminal_columns_);
  } else {
    renderer_.Forget();
  }
  cursor_look_.reset();
}

void Terminal_Machine::Show_Cursor(std::string& out, Cursor_Look look) {
  if (cursor_look_ == look) return;
  out += Cursor_Look_Code(look);
  cursor_look_ = look;
}

std::string Terminal_Machine::Cursor_Look_Code(Cursor_Look look) {
  std::string normal = terminfo::String("cnorm");
  if (look == Cursor_Look::Hidden) {
    if (!cursor_hidden_once_) restore::Push_Undo(Output_Fd, normal);
    cursor_hidden_once_ = true;
    return terminfo::String("civis");
  }
  if (profile_.Cursor == Cursor_Control::Styles) {
    if (!cursor_styled_once_) restore::Push_Undo(Output_Fd, terminfo::String("Se"));
    cursor_styled_once_ = true;
    int style = look == Cursor_Look::Block ? Block_Style : Underline_Style;
    return normal + terminfo::Format("Ss", style);
  }
  std::string very_visible = terminfo::String("cvvis");
  if (look == Cursor_Look::Block && !very_visible.empty()) {
    if (!cursor_hidden_once_) restore::Push_Undo(Output_Fd, normal);
    cursor_hidden_once_ = true;
    return very_visible;
  }
  return normal;
}

bool Terminal_Machine::Take_Input(std::chrono::milliseconds longest_wait) {
  auto now = std::chrono::steady_clock::now();
  auto wait = longest_wait;
  if (auto deadline = decoder_.Deadline()) {
    auto until = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
    if (wait < 0ms || until < wait) wait = std::max(until, 0ms);
  }
  pollfd fds[2] = {{Input_Fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  int ready = poll(fds, 2, static_cast<int>(wait.count()));
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (read(wake_fd_, drain, sizeof drain) > 0) {
    }
  }
  now = std::chrono::steady_clock::now();
  bool took = false;
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char bytes[512];
    ssize_t count = read(Input_Fd, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), now);
      took = true;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      End_Without_Terminal();
    }
  }
  while (auto event = decoder_.Next(now)) Take_Event(*event);
  return took;
}

void Terminal_Machine::Take_Event(const Terminal_Event& event) {
  if (event.What == Terminal_Event::Mouse) {
    pointer_.Report(event);
    pointer_moved_ = true;
  } else if (event.Char == Ctrl_Break) {
    restore::Flags().Interrupt = true;  // ahead of every key that waits
  } else if (keys_.size() < Max_Type_Ahead) {
    keys_.push_back({event.Char, event.Scan});
  }
}

bool Terminal_Machine::Take_Interrupt() {
  return !scan_code_due_ && restore::Flags().Interrupt.exchange(false);
}

bool Terminal_Machine::Break_Arrived() {
  if (!restore::Flags().Interrupt) Take_Input(0ms);
  return restore::Flags().Interrupt;
}

void Terminal_Machine::Caught_Up() {
  if (keys_.empty()) Start_Burst();
}

bool Terminal_Machine::Key_Available() {
  // Read on even with keys waiting, so that a Ctrl-Break behind them acts at once.
  if (Break_Arrived() || !keys_.empty()) return true;
  Caught_Up();
  Show_Screen();
  Take_Input(Key_Poll_Wait);
  return !keys_.empty() || restore::Flags().Interrupt;
}

void Terminal_Machine::Wait_For_Input() {
  // A mouse report the key-available test took in is news for the key wait.
  if (!keys_.empty() || restore::Flags().Interrupt || pointer_moved_) return;
  Caught_Up();
  Show_Screen();
  Take_Input(-1ms);
}

bool Terminal_Machine::Input_Waiting() {
  return Break_Arrived() || !keys_.empty() || decoder_.Deadline().has_value();
}

std::uint8_t Terminal_Machine::Next_Key_Byte() {
  while (true) {
    if (scan_code_due_) return *std::exchange(scan_code_due_, std::nullopt);
    if (Take_Interrupt()) return Ctrl_Break;
    if (!keys_.empty()) {
      Pc_Key key = keys_.front();
      keys_.pop_front();
      if (key.Char == 0) scan_code_due_ = key.Scan;
      return key.Char;
    }
    Caught_Up();
    Show_Screen();
    Take_Input(-1ms);
  }
}

Dos_Error Terminal_Machine::Open_Printer() {
  printer_.Set_Timeout(Printer_Timeout_Setting(std::getenv("TABRINO_PRINTER_TIMEOUT")));
  printer_.Set_Waiter(
      [this](int fd, std::chrono::milliseconds longest) { return Wait_For_Printer(fd, longest); });
  return printer_.Open();
}

Dos_Error Terminal_Machine::Write_Printer(std::string_view bytes) {
  Dos_Error error = printer_.Write(bytes);
  if (error == Printer_Device::Interrupted) End_By_Ctrl_Break();
  return error;
}

// A printer that takes no bytes must not deafen the keyboard: keys typed meanwhile are kept
// for the form, and a Ctrl-Break (or SIGINT) gives the write up.
Printer_Wait Terminal_Machine::Wait_For_Printer(int fd, std::chrono::milliseconds longest) {
  Show_Screen();
  pollfd fds[3] = {{Input_Fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}, {fd, POLLOUT, 0}};
  poll(fds, 3, longest < 0ms ? -1 : static_cast<int>(longest.count()));
  Take_Input(0ms);
  return restore::Flags().Interrupt ? Printer_Wait::Interrupted : Printer_Wait::Go_On;
}

bool Terminal_Machine::Mouse_Reset() {
  if (!profile_.Mouse) return false;
  if (!mouse_reporting_) Change_Mode(std::string(Mouse_On), std::string(Mouse_Off));
  mouse_reporting_ = true;
  return true;
}

Mouse_Reading Terminal_Machine::Mouse_Read() {
  Take_Input(0ms);
  pointer_moved_ = false;
  return pointer_.Read();
}

void Terminal_Machine::Mouse_Set_Position(std::int16_t x, std::int16_t y) {
  // Reports that waited while the program was busy moved the pointer before this, not after.
  for (int reads = 0; reads < Most_Reads_Waiting && Take_Input(0ms); ++reads) {
  }
  pointer_.Set_Position(x, y);
}

std::uint16_t Terminal_Machine::Mouse_Press_Count(Mouse_Button button) {
  Take_Input(0ms);
  return pointer_.Take_Press_Count(button);
}

void Terminal_Machine::Tone_On(std::uint16_t hertz) {
  if (hertz <= 18 || tone_sounding_) return;
  tone_sounding_ = true;
  std::string bell = terminfo::String("bel");
  Write_All(bell.empty() ? "\a" : bell);
}

// Reads input meanwhile: a Ctrl-Break ends the program at once, even in the middle of a tone.
void Terminal_Machine::Wait_Ms(std::uint16_t milliseconds) {
  Show_Screen();
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < until;
       now = std::chrono::steady_clock::now()) {
    if (restore::Flags().Interrupt.exchange(false)) End_By_Ctrl_Break();
    Take_Input(std::chrono::ceil<std::chrono::milliseconds>(until - now));
  }
  if (restore::Flags().Interrupt.exchange(false)) End_By_Ctrl_Break();
}

System_Date Terminal_Machine::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900),
          static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>(local.tm_mday)};
}

// The terminal keeps the last picture of text memory, with the cursor where the program left
// it, and gets every mode back. The cleared screen's light grey on black becomes the
// terminal's own colours, so that the shell goes on in them; a small terminal loses its notice.
void Terminal_Machine::Leave_Terminal() {
  renderer_.Change_Look(Cleared_Screen_Attribute, Terminal_Attributes{});
  renderer_.Drop_Notice();
  Show_Screen(true);
  if (output_stalled) {
    restore::Restore_All_Soon();
  } else {
    restore::Restore_All();
  }
}

void Terminal_Machine::End_Process(int code) {
  Leave_Terminal();
  std::exit(code);
}

void Terminal_Machine::Report_And_End(Dos_Error code, Code_Location where) {
  Leave_Terminal();
  Write_All(Run_Time_Error_Text(code, where) + "\n");
  std::exit(code);
}

bool Can_Open(std::string& error) {
  if (!isatty(Input_Fd)) {
    error = "standard input is not a terminal";
  } else if (!isatty(Output_Fd)) {
    error = "standard output is not a terminal";
  } else if (terminfo::Load(error) && terminfo::String("cup").empty()) {
    error = "terminal type \"" + terminfo::Shown_Name(std::getenv("TERM")) +
            "\" cannot place the cursor";
  }
  return error.empty();
}

}  // namespace

std::unique_ptr<Machine> Open_Terminal_Machine(std::string& error) {
  error.clear();
  if (!Can_Open(error)) return nullptr;
  // Typed characters arrive in the locale's character set.
  std::setlocale(LC_CTYPE, "");
  // Started in the background, it waits for the terminal like any terminal program.
  restore::Wait_For_Foreground(Input_Fd);
  termios settings{};
  if (tcgetattr(Input_Fd, &settings) != 0) {
    error = "cannot read the terminal settings";
    return nullptr;
  }
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "cannot create the signal pipe";
    return nullptr;
  }
  auto machine = std::make_unique<Terminal_Machine>(Choose_Display_Profile(Read_Capabilities()),
                                                    wake[0], wake[1]);
  if (!machine->Open(settings, error)) return nullptr;
  return machine;
}

}  // namespace pc
