#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <tabrino/terminal_machine.h>

#include "key_decoder.h"
#include "printer_device.h"
#include "terminal_caps.h"
#include "terminal_fds.h"
#include "terminal_input.h"
#include "terminal_output.h"
#include "terminal_restore.h"
#include "terminal_terminfo.h"

namespace tabrino {
inline namespace pc {

namespace {

using namespace std::chrono_literals;
namespace restore = terminal_restore;

int Input_Fd() {
  return Terminal_Input_Fd();
}
// How long a key-available test asked again at once waits for input before it answers no:
// short enough for a prompt answer, long enough that a loop of such tests (a key wait with an
// idle procedure to call) sleeps nearly all the time. The first test after a key or a sleep
// answers at once: the key wait without an idle procedure sleeps after it until input comes.
constexpr auto Key_Poll_Wait = 10ms;
constexpr std::uint32_t Plenty_Of_Memory = 0x7FFFFFFF;
// How many reads of waiting input a new pointer position takes in at most (a bound, as a
// terminal that never stops sending must not hold the program).
constexpr int Most_Reads_Waiting = 64;
// Any-event mouse tracking with SGR coordinates, and its undo.
constexpr std::string_view Mouse_On = "\x1b[?1003h\x1b[?1006h";
constexpr std::string_view Mouse_Off = "\x1b[?1006l\x1b[?1003l";

// Its windows have STY set, whatever TERM is set to inside them.
bool Inside_Gnu_Screen() {
  const char* session = std::getenv("STY");
  return session != nullptr && *session != '\0';
}

Terminal_Capabilities Read_Capabilities() {
  Terminal_Capabilities caps;
  caps.Colours = terminfo::Number("colors");
  caps.Has_Ansi_Colours = !terminfo::String("setaf").empty() && !terminfo::String("setab").empty();
  caps.Has_Cursor_Styles = !terminfo::String("Ss").empty() && !terminfo::String("Se").empty();
  caps.Has_Very_Visible = !terminfo::String("cvvis").empty();
  caps.Has_Mouse = !terminfo::String("kmous").empty() || !terminfo::String("XM").empty();
  caps.Inside_Gnu_Screen = Inside_Gnu_Screen();
  return caps;
}

class Terminal_Machine final : public Machine {
 public:
  Terminal_Machine(Display_Profile profile, int wake_fd, int wake_write_fd);
  ~Terminal_Machine() override;

  bool Open(const termios& settings, std::string& error);

  // Input
  bool Key_Available() override;
  void Wait_For_Input() override;
  bool Input_Waiting() override;
  bool Mouse_Vector_Set() const override { return profile_.Mouse; }
  bool Mouse_Reset() override;
  Mouse_Reading Mouse_Read() override;
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override;
  std::uint16_t Mouse_Press_Count(Mouse_Button button) override;
  // Devices
  void Tone_On(std::uint16_t hertz) override;
  void Tone_Off() override { tone_sounding_ = false; }
  void Wait_Ms(std::uint16_t milliseconds) override;
  System_Date Today() const override;
  Dos_Error Open_Printer() override;
  Dos_Error Write_Printer(std::string_view bytes) override;
  // Emulated PC: a VGA (the defaults), plenty of memory, the printer's device word as set
  std::uint16_t Printer_Device_Info() override { return device_info_; }
  void Set_Printer_Device_Info(std::uint16_t info) override { device_info_ = info; }
  std::uint32_t Largest_Free_Block() const override { return Plenty_Of_Memory; }

 protected:
  Key_Press Next_Key() override;
  void End_Process(int code) override;
  void Report_And_End(Dos_Error code, Code_Location where) override;

 private:
  void Change_Mode(const std::string& on, const std::string& off);
  void Show_Screen() { output_.Show(Visible_Memory(), Cursor()); }
  Printer_Wait Wait_For_Printer(int fd, std::chrono::milliseconds longest);
  // Whether a Ctrl-Break (typed, or SIGINT) has come and waits, reading what input has come.
  bool Break_Arrived();
  // All input taken: the program waits from here, so the next key starts a new burst.
  void Caught_Up();
  void Leave_Terminal();

  Display_Profile profile_;
  int wake_fd_;
  int wake_write_fd_;
  Terminal_Output output_;
  Terminal_Input input_;
  Printer_Device printer_;
  bool mouse_reporting_ = false;
  // A key-available test answered no since the last key or sleep: the next one may wait.
  bool asked_in_vain_ = false;
  bool tone_sounding_ = false;
  std::uint16_t device_info_ = Printer_Device_Word;
};

Terminal_Machine::Terminal_Machine(Display_Profile profile, int wake_fd, int wake_write_fd)
    : profile_(profile),
      wake_fd_(wake_fd),
      wake_write_fd_(wake_write_fd),
      output_(profile),
      input_(Input_Fd(), wake_fd, Key_Decoder::Program_Locale) {
  Set_Video_Mode(profile.Video_Mode);
  input_.Decoder().Load_Terminfo_Keys([](const char* name) { return terminfo::Raw_String(name); });
  if (auto delay = Esc_Delay_Setting(std::getenv("ESCDELAY")))
    input_.Decoder().Set_Esc_Delay(*delay);
  restore::Install_Signal_Handlers(wake_write_fd_);
  // A terminal that takes no output must not deafen the keyboard: a Ctrl-Break still ends the
  // program, and keys typed meanwhile wait for it.
  Set_Write_Wait([this](pollfd out) { input_.Take_Or_Wait_For(out, -1ms); });
}

// Runs when the machine goes without having ended the process: a start that failed, or a
// Form_Session left without End (the session destroys its machine). End_Process and
// Report_And_End give the terminal back themselves and exit without it.
Terminal_Machine::~Terminal_Machine() {
  Set_Write_Wait(nullptr);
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
  restore::Keep_Settings(Input_Fd(), settings, raw);
  if (!restore::Set_Settings(Input_Fd(), TCSADRAIN, raw)) {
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
  output_.Measure();
  output_.Start_Over();
  return true;
}

void Terminal_Machine::Change_Mode(const std::string& on, const std::string& off) {
  if (!off.empty()) restore::Push_Mode(Output_Fd(), on, off);
  Write_All(on);
}

bool Terminal_Machine::Break_Arrived() {
  if (!Terminal_Input::Break_Waiting()) input_.Take(0ms);
  return Terminal_Input::Break_Waiting();
}

void Terminal_Machine::Caught_Up() {
  if (!input_.Keys_Waiting()) Start_Burst();
}

bool Terminal_Machine::Key_Available() {
  // Read on even with keys waiting, so that a Ctrl-Break behind them acts at once.
  if (Break_Arrived() || input_.Keys_Waiting()) return true;
  Caught_Up();
  Show_Screen();
  input_.Take(asked_in_vain_ ? Key_Poll_Wait : 0ms);
  bool available = input_.Keys_Waiting() || Terminal_Input::Break_Waiting();
  asked_in_vain_ = !available;
  return available;
}

void Terminal_Machine::Wait_For_Input() {
  asked_in_vain_ = false;
  // A mouse report the key-available test took in is news for the key wait.
  if (input_.Keys_Waiting() || Terminal_Input::Break_Waiting() || input_.Pointer_Moved()) return;
  Caught_Up();
  Show_Screen();
  input_.Take(-1ms);
}

bool Terminal_Machine::Input_Waiting() {
  return Break_Arrived() || input_.Keys_Waiting() || input_.Undecided();
}

Key_Press Terminal_Machine::Next_Key() {
  asked_in_vain_ = false;
  while (true) {
    // Ahead of every key that waits: the program ends here, not through a key.
    if (Terminal_Input::Take_Break()) End_By_Ctrl_Break();
    if (auto key = input_.Take_Key()) return *key;
    Caught_Up();
    Show_Screen();
    input_.Take(-1ms);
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
  input_.Take_Or_Wait_For({fd, POLLOUT, 0}, longest);
  return Terminal_Input::Break_Waiting() ? Printer_Wait::Interrupted : Printer_Wait::Go_On;
}

bool Terminal_Machine::Mouse_Reset() {
  if (!profile_.Mouse) return false;
  if (!mouse_reporting_) Change_Mode(std::string(Mouse_On), std::string(Mouse_Off));
  mouse_reporting_ = true;
  return true;
}

Mouse_Reading Terminal_Machine::Mouse_Read() {
  input_.Take(0ms);
  return input_.Read_Pointer();
}

void Terminal_Machine::Mouse_Set_Position(std::int16_t x, std::int16_t y) {
  // Reports that waited while the program was busy moved the pointer before this, not after.
  for (int reads = 0; reads < Most_Reads_Waiting && input_.Take(0ms); ++reads) {
  }
  input_.Pointer().Set_Position(x, y);
}

std::uint16_t Terminal_Machine::Mouse_Press_Count(Mouse_Button button) {
  input_.Take(0ms);
  return input_.Pointer().Take_Press_Count(button);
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
    if (Terminal_Input::Take_Break()) End_By_Ctrl_Break();
    input_.Take(std::chrono::ceil<std::chrono::milliseconds>(until - now));
  }
  if (Terminal_Input::Take_Break()) End_By_Ctrl_Break();
}

System_Date Terminal_Machine::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::uint16_t>(local.tm_year + 1900),
          static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>(local.tm_mday)};
}

// The terminal keeps the last picture of text memory, with the cursor where the program left
// it, and gets every mode back; the shell goes on in the terminal's own colours.
void Terminal_Machine::Leave_Terminal() {
  output_.Leave(Visible_Memory(), Cursor());
  if (Output_Stalled()) {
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
  if (!isatty(Input_Fd())) {
    error = Input_Fd() == STDIN_FILENO ? "standard input is not a terminal"
                                       : "/dev/tty is not a terminal";
  } else if (!isatty(Output_Fd())) {
    error = "standard output is not a terminal";
  } else {
    Terminal_Type_Usable(error);
  }
  return error.empty();
}

// The controlling terminal, kept open for the rest of the process (the signal handlers that
// give the terminal back may write to it at any time), for both keys and drawing.
bool Use_Controlling_Terminal(std::string& error) {
  static int tty_fd = -1;
  if (tty_fd < 0) tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd < 0) {
    error = "no controlling terminal (/dev/tty cannot be opened)";
    return false;
  }
  Use_Terminal_Fds(tty_fd, tty_fd);
  return true;
}

}  // namespace

bool Terminal_Type_Usable(std::string& why) {
  why.clear();
  if (terminfo::Load(why) && terminfo::String("cup").empty()) {
    const char* term = std::getenv("TERM");
    why = "terminal type \"" + terminfo::Shown_Name(term != nullptr ? term : "") +
          "\" cannot place the cursor";
  }
  return why.empty();
}

std::unique_ptr<Machine> Open_Terminal_Machine(std::string& error, Terminal_Device device) {
  error.clear();
  Use_Standard_Fds();
  if (device == Terminal_Device::Controlling_Terminal && !Use_Controlling_Terminal(error)) {
    return nullptr;
  }
  if (!Can_Open(error)) return nullptr;
  // Typed characters arrive in the locale's character set.
  std::setlocale(LC_CTYPE, "");
  // Started in the background, it waits for the terminal like any terminal program.
  restore::Wait_For_Foreground(Input_Fd());
  termios settings{};
  if (tcgetattr(Input_Fd(), &settings) != 0) {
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

std::unique_ptr<Machine> Open_Terminal_Or_Exit(std::string_view program, Terminal_Device device,
                                               int failure_code) {
  std::string error;
  auto machine = Open_Terminal_Machine(error, device);
  if (!machine) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 error.c_str());
    std::exit(failure_code);
  }
  return machine;
}

}  // namespace pc
}  // namespace tabrino
