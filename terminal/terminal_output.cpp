#include "terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "terminal_codes.h"
#include "terminal_fds.h"
#include "terminal_restore.h"
#include "terminal_terminfo.h"

namespace tabrino {
inline namespace pc {

namespace {

using namespace std::chrono_literals;
namespace restore = terminal_restore;

// Once a Ctrl-Break has come, how long writes may wait for a terminal that reads nothing
// before what it has not taken is thrown away: short, as the program must end at once.
constexpr auto Stalled_Write_Wait = 80ms;
constexpr std::uint8_t Cleared_Screen_Attribute = 0x07;
// DECSCUSR styles: blinking block and blinking underline, as a PC cursor blinks.
constexpr int Block_Style = 1;
constexpr int Underline_Style = 3;

// Set when a Ctrl-Break has come: writes from then on end by this time.
std::optional<std::chrono::steady_clock::time_point> write_deadline;
bool output_stalled = false;
Write_Wait write_wait;

// The output does not block while this lasts, so that a terminal that takes nothing cannot hold
// the program: its writes wait in poll, where the keyboard is read too.
class Unblocked_Output {
 public:
  Unblocked_Output() : status_(fcntl(Output_Fd(), F_GETFL)) {
    if (status_ < 0 || (status_ & O_NONBLOCK)) return;
    restore::Output_Unblocked(Output_Fd(), status_);
    changed_ = fcntl(Output_Fd(), F_SETFL, status_ | O_NONBLOCK) == 0;
    if (!changed_) restore::Output_Blocking_Again();
  }
  ~Unblocked_Output() {
    if (!changed_) return;
    fcntl(Output_Fd(), F_SETFL, status_);
    restore::Output_Blocking_Again();
  }
  Unblocked_Output(const Unblocked_Output&) = delete;
  Unblocked_Output& operator=(const Unblocked_Output&) = delete;

 private:
  int status_;
  bool changed_ = false;
};

// Until the terminal may take bytes again; the keyboard's input meanwhile is taken in, where a
// reader is set.
void Wait_For_Room() {
  pollfd out{Output_Fd(), POLLOUT, 0};
  if (write_wait) {
    write_wait(out);
  } else {
    poll(&out, 1, -1);
  }
}

// Writes what the terminal takes by the deadline; the rest is thrown away, with what the
// terminal still holds, so that the next bytes get through.
bool Write_By_Deadline(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(Output_Fd(), bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*write_deadline -
                                                             std::chrono::steady_clock::now());
    if (written == 0 || errno != EAGAIN || left <= 0ms) break;
    pollfd out{Output_Fd(), POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left.count()));
  }
  if (bytes.empty()) return true;
  tcflush(Output_Fd(), TCOFLUSH);
  output_stalled = true;
  return false;
}

}  // namespace

bool Write_All(std::string_view bytes) {
  if (bytes.empty()) return true;
  Unblocked_Output unblocked;
  while (!bytes.empty()) {
    if (!write_deadline && restore::Flags().Interrupt) {
      write_deadline = std::chrono::steady_clock::now() + Stalled_Write_Wait;
    }
    if (write_deadline) return Write_By_Deadline(bytes);
    ssize_t written = write(Output_Fd(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      Wait_For_Room();
      continue;
    }
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void Set_Write_Wait(Write_Wait wait) {
  write_wait = std::move(wait);
}

bool Output_Stalled() {
  return output_stalled;
}

Terminal_Output::Terminal_Output(const Display_Profile& profile)
    : cursor_control_(profile.Cursor), renderer_(Read_Renderer_Codes(profile, nullptr)) {
  // A frame cut short by a signal may leave the terminal drawing lines for letters.
  if (renderer_.Uses_Alternate_Set()) restore::Push_Undo(Output_Fd(), terminfo::String("rmacs"));
}

void Terminal_Output::Measure() {
  winsize size{};
  if (ioctl(Output_Fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminal_rows_ = size.ws_row;
    terminal_columns_ = size.ws_col;
  }
}

void Terminal_Output::Show(const Text_Memory& memory, Cursor_State cursor, bool leaving) {
  bool resized = restore::Flags().Resize.exchange(false);
  if (resized) Measure();
  // After a continue or a refused write the terminal shows nothing known.
  if (resized || restore::Flags().Redraw.exchange(false) || !shown_) Start_Over();
  std::string out = renderer_.Update(memory, terminal_rows_, terminal_columns_);
  Cursor_Look look = Cursor_Look_Of(cursor.Start_Line, cursor.End_Line);
  // A hidden cursor may stay wherever the output left it.
  if ((look != Cursor_Look::Hidden || leaving) && renderer_.Shows(cursor.Row, cursor.Column)) {
    out += renderer_.Cursor_Placement(cursor.Row, cursor.Column);
  }
  Show_Cursor(out, look);
  shown_ = Write_All(out);
}

void Terminal_Output::Leave(const Text_Memory& memory, Cursor_State cursor) {
  renderer_.Change_Look(Cleared_Screen_Attribute, Terminal_Attributes{});
  renderer_.Drop_Notice();
  Show(memory, cursor, true);
}

// Where the write fails, nothing is known of the terminal.
void Terminal_Output::Start_Over() {
  shown_ = Write_All(terminfo::String("sgr0") + terminfo::String("clear"));
  if (shown_) {
    renderer_.Cleared(terminal_rows_, terminal_columns_);
  } else {
    renderer_.Forget();
  }
  cursor_look_.reset();
}

void Terminal_Output::Show_Cursor(std::string& out, Cursor_Look look) {
  if (cursor_look_ == look) return;
  out += Cursor_Look_Code(look);
  cursor_look_ = look;
}

std::string Terminal_Output::Cursor_Look_Code(Cursor_Look look) {
  std::string normal = terminfo::String("cnorm");
  if (look == Cursor_Look::Hidden) {
    if (!cursor_hidden_once_) restore::Push_Undo(Output_Fd(), normal);
    cursor_hidden_once_ = true;
    return terminfo::String("civis");
  }
  if (cursor_control_ == Cursor_Control::Styles) {
    if (!cursor_styled_once_) restore::Push_Undo(Output_Fd(), terminfo::String("Se"));
    cursor_styled_once_ = true;
    int style = look == Cursor_Look::Block ? Block_Style : Underline_Style;
    return normal + terminfo::Format("Ss", style);
  }
  std::string very_visible = terminfo::String("cvvis");
  if (look == Cursor_Look::Block && !very_visible.empty()) {
    if (!cursor_hidden_once_) restore::Push_Undo(Output_Fd(), normal);
    cursor_hidden_once_ = true;
    return very_visible;
  }
  return normal;
}

}  // namespace pc
}  // namespace tabrino
