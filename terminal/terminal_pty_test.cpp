// The terminal back end as a terminal sees it: a child process runs the machine on a
// pseudo-terminal of the test's own, the test reads every byte it writes there. The child
// writes markers straight to the terminal between its steps, so each check looks at the bytes
// of one step.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include <tabrino/cp437.h>
#include <tabrino/terminal_machine.h>

#include "terminal/terminal_test_time.h"

using namespace tabrino;

namespace {

// Two small terminals of the test's own, so that the checks do not hang on the system's
// terminal database: one that wraps at once at the last column (am without xenl) and one
// that wraps late. Neither has cursor styles; both can make the cursor very visible.
constexpr std::string_view Test_Terminals =
    R"(tabrino-wraps-at-once|wraps as soon as the last column is written,
	am, cols#80, lines#25,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, sgr0=\E[m, el=\E[K,
	civis=\E[?25l, cnorm=\E[?25h, cvvis=\E[?12;25h,
	smam=\E[?7h, rmam=\E[?7l,
tabrino-wraps-late|wraps only when the next character comes,
	xenl, use=tabrino-wraps-at-once,
tabrino-no-wrap|never wraps,
	cols#80, lines#25,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, sgr0=\E[m, el=\E[K,
	civis=\E[?25l, cnorm=\E[?25h, cvvis=\E[?12;25h,
	smam=\E[?7h, rmam=\E[?7l,
)";

constexpr std::string_view Auto_Wrap_Off = "\x1b[?7l";
constexpr std::string_view Auto_Wrap_On = "\x1b[?7h";

struct Pty_Run {
  std::string Output;  // every byte the child wrote to the terminal
  int Status = -1;     // as waitpid gives it
};

class Terminal_On_Pty : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    terminfo_dir_ =
        std::filesystem::temp_directory_path() / ("tabrino-terminfo-" + std::to_string(getpid()));
    std::filesystem::create_directories(terminfo_dir_);
    const auto source = terminfo_dir_ / "terminals.src";
    std::ofstream(source) << Test_Terminals;
    const std::string command =
        "tic -x -o '" + terminfo_dir_.string() + "' '" + source.string() + "' 2>/dev/null";
    compiled_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(terminfo_dir_); }

  void Need_Test_Terminals() const {
    if (!compiled_) GTEST_SKIP() << "tic could not compile the test terminals";
  }

  // Runs `program` in a child whose standard input and output are the pseudo-terminal, with
  // the terminal type `term` (and LC_ALL set to `locale` where given); it must end the process
  // itself.
  static Pty_Run Run(const char* term, const std::function<void(pc::Machine&)>& program,
                     const char* locale = nullptr) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1, slave = -1;
    Pty_Run run;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) Run_Child(master, slave, term, program, locale);
    close(slave);
    run.Output = Read_Until_Closed(master);
    close(master);
    waitpid(child, &run.Status, 0);
    return run;
  }

  // The bytes between two markers the child wrote ("" for the start or the end).
  static std::string Between(const std::string& output, std::string_view from,
                             std::string_view to) {
    std::size_t start = from.empty() ? 0 : output.find(from);
    if (start == std::string::npos) return "<no marker " + std::string(from) + ">";
    start += from.size();
    std::size_t end = to.empty() ? output.size() : output.find(to, start);
    if (end == std::string::npos) return "<no marker " + std::string(to) + ">";
    return output.substr(start, end - start);
  }

  static bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
  }

  // Written by the child straight to the terminal, between the machine's own bytes.
  static void Mark(std::string_view marker) {
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, marker.data(), marker.size());
  }

  // In the child: the terminal sends these bytes, as if typed.
  static void Type(std::string_view keys) {
    [[maybe_unused]] ssize_t written = write(keyboard_, keys.data(), keys.size());
  }

  // In the child: another process types `keys` after `after_ms`, while the child is busy;
  // then, `resume_ms` later, it lets the terminal's output flow again (tcflow).
  static void Type_Later(std::string_view keys, int after_ms, int resume_ms) {
    if (fork() != 0) return;
    usleep(static_cast<useconds_t>(after_ms) * 1000);
    Type(keys);
    usleep(static_cast<useconds_t>(resume_ms) * 1000);
    tcflow(STDOUT_FILENO, TCOON);
    _exit(0);
  }

  // In the child: another process does `act` to it after `after_ms`, while the child is busy,
  // waits until the child has ended (at most `longest_ms`), lets output flow again and writes
  // "<ended after N ms>" to the terminal, N counted from `act`, and then "<blocking>" where
  // the terminal's output was left blocking, as the shell expects it.
  static void Act_And_Time_The_End(const std::function<void(pid_t program)>& act, int after_ms,
                                   int longest_ms) {
    const pid_t program = getpid();
    if (fork() != 0) return;
    usleep(static_cast<useconds_t>(after_ms) * 1000);
    const auto acted = std::chrono::steady_clock::now();
    act(program);
    auto took = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - acted)
          .count();
    };
    while (getppid() == program && took() < longest_ms) usleep(1000);
    const bool blocking = !(fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK);
    tcflow(STDOUT_FILENO, TCOON);
    const std::string ended = "<ended after " + std::to_string(took()) + " ms>";
    Mark(ended);
    if (blocking) Mark("<blocking>");
    _exit(0);
  }

  // The milliseconds an Act_And_Time_The_End counted; -1 without its report.
  static int Ended_After(const Pty_Run& run) {
    const std::string ended = Between(run.Output, "<ended after ", " ms>");
    return ended.find('<') == std::string::npos ? std::stoi(ended) : -1;
  }

  // In the child: text at row 3 of text memory, so that the next frame has something to send.
  static void Put(pc::Machine& machine, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      pc::Cell& cell = machine.Visible_Memory()[2 * pc::Columns + i];
      cell = pc::Cp437_Cell(static_cast<std::uint8_t>(text[i]), cell.Attr);
    }
  }

  static bool Exited_With(const Pty_Run& run, int code) {
    return WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == code;
  }

  // Scan lines of the PC cursor shapes: an underline, a block, hidden.
  static constexpr std::uint8_t Underline_Start = 6, Underline_End = 7;
  static constexpr std::uint8_t Block_Start = 0, Block_End = 7;
  static constexpr std::uint8_t Hidden_Start = 0x20;

  // Shows the underline, the block and the hidden cursor in turn, a marker after each; then ends.
  static void Show_Each_Cursor_Look(pc::Machine& machine) {
    machine.Set_Cursor_Lines(Underline_Start, Underline_End);
    machine.Key_Available();
    Mark("<underline>");
    machine.Set_Cursor_Lines(Block_Start, Block_End);
    machine.Key_Available();
    Mark("<block>");
    machine.Set_Cursor_Lines(Hidden_Start, Block_End);
    machine.Key_Available();
    Mark("<hidden>");
    machine.Exit(0);
  }

 private:
  [[noreturn]] static void Run_Child(int master, int slave, const char* term,
                                     const std::function<void(pc::Machine&)>& program,
                                     const char* locale) {
    alarm(10);
    keyboard_ = master;
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    setenv("TERM", term, 1);
    setenv("TERMINFO", terminfo_dir_.c_str(), 1);
    if (locale != nullptr) setenv("LC_ALL", locale, 1);
    std::string error;
    auto machine = pc::Open_Terminal_Machine(error);
    if (!machine) _exit(250);
    pc::Install(*machine);
    program(*machine);
    _exit(251);  // the program must end through the machine
  }

  static std::string Read_Until_Closed(int master) {
    std::string out;
    char bytes[4096];
    while (true) {
      pollfd in{master, POLLIN, 0};
      if (poll(&in, 1, 15'000) <= 0) break;
      ssize_t count = read(master, bytes, sizeof bytes);
      if (count <= 0) break;  // EIO once the child has closed its side
      out.append(bytes, static_cast<std::size_t>(count));
    }
    return out;
  }

  static inline std::filesystem::path terminfo_dir_;
  static inline bool compiled_ = false;
  static inline int keyboard_ = -1;  // the child's copy of the terminal's side
};

// Each look goes out as its own code, and the end gives the terminal its own cursor back:
// the style reset where styles were used, and the normal cursor after hiding it.
TEST_F(Terminal_On_Pty, CursorLooksAndTheirUndoAtTheEnd) {
  struct Case {
    const char* Term;
    std::string_view Underline, Block, Hidden, Undo;
  };
  const Case cases[] = {
      // Cursor styles: blinking underline (3) and blinking block (1); Se undoes them.
      {"xterm-256color", "\x1b[3 q", "\x1b[1 q", "\x1b[?25l", "\x1b[2 q"},
      // Without styles the block is the very visible cursor, the underline the normal one.
      {"tabrino-wraps-late", "\x1b[?25h", "\x1b[?12;25h", "\x1b[?25l", "\x1b[?25h"},
  };
  Need_Test_Terminals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Term);
    const Pty_Run run = Run(c.Term, Show_Each_Cursor_Look);
    ASSERT_TRUE(Exited_With(run, 0)) << "status " << run.Status;
    const std::string underline = Between(run.Output, "", "<underline>");
    const std::string block = Between(run.Output, "<underline>", "<block>");
    const std::string hidden = Between(run.Output, "<block>", "<hidden>");
    const std::string end = Between(run.Output, "<hidden>", "");
    EXPECT_TRUE(Contains(underline, c.Underline)) << underline;
    EXPECT_FALSE(Contains(underline, c.Block)) << underline;
    EXPECT_TRUE(Contains(block, c.Block)) << block;
    EXPECT_FALSE(Contains(block, c.Underline)) << block;
    EXPECT_TRUE(Contains(hidden, c.Hidden)) << hidden;
    EXPECT_TRUE(Contains(end, c.Undo)) << "the terminal's own cursor comes back: " << end;
    EXPECT_TRUE(Contains(end, "\x1b[?25h")) << "the hidden cursor shows again: " << end;
  }
}

// A terminal that wraps as soon as the last column is written would scroll the whole screen
// when the program writes the bottom right cell: auto-wrap goes off before anything is drawn
// and comes back on at the end. Terminals that wrap late, or never, are left alone.
TEST_F(Terminal_On_Pty, AutoWrapOffOnlyWhereTheTerminalWrapsAtOnce) {
  struct Case {
    const char* Term;
    bool Turned_Off;
  };
  const Case cases[] = {
      {"tabrino-wraps-at-once", true},
      {"tabrino-wraps-late", false},
      {"tabrino-no-wrap", false},
  };
  Need_Test_Terminals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Term);
    const Pty_Run run = Run(c.Term, [](pc::Machine& machine) {
      Mark("<open>");
      machine.Exit(0);
    });
    ASSERT_TRUE(Exited_With(run, 0)) << "status " << run.Status;
    const std::string start = Between(run.Output, "", "<open>");
    const std::string end = Between(run.Output, "<open>", "");
    EXPECT_EQ(Contains(start, Auto_Wrap_Off), c.Turned_Off) << start;
    if (c.Turned_Off) {
      EXPECT_LT(start.find(Auto_Wrap_Off), start.find("\x1b[H\x1b[2J"))
          << "off before the first clearing";
    }
    EXPECT_EQ(Contains(end, Auto_Wrap_On), c.Turned_Off) << end;
    EXPECT_FALSE(Contains(end, Auto_Wrap_Off)) << end;
  }
}

// An interrupt that comes between the 0 of an extended key and its scan code must not take
// the scan code's place: the key is read whole, and the interrupt ends the program at the
// next read, with exit code 255.
TEST_F(Terminal_On_Pty, InterruptBetweenTheZeroAndTheScanCodeWaitsForTheScanCode) {
  constexpr int Zero_Misread = 1, Scan_Code_Misread = 2, Interrupt_Lost = 3;
  const Pty_Run run = Run("xterm-256color", [](pc::Machine& machine) {
    Type("\x1b[21~");  // F10 as xterm sends it
    if (machine.Read_Key() != 0) _exit(Zero_Misread);
    raise(SIGINT);
    if (machine.Read_Key() != 68) _exit(Scan_Code_Misread);  // F10's scan code
    machine.Read_Key();
    _exit(Interrupt_Lost);
  });
  EXPECT_TRUE(Exited_With(run, 255))
      << "exit status " << run.Status << "; exit code " << Zero_Misread << ": the 0 misread, "
      << Scan_Code_Misread << ": the scan code misread, " << Interrupt_Lost
      << ": the interrupt lost";
  EXPECT_TRUE(Contains(run.Output, "^C")) << "the caret and C at the cursor";
}

// With the terminal's output stopped (Scroll Lock, tcflow), the program waiting to write still
// reads the keyboard: a Ctrl-Break ends it at once with 255, however long the output stays
// stopped, and the terminal is left blocking as it was.
TEST_F(Terminal_On_Pty, CtrlBreakWhileOutputIsStoppedEndsAtOnce) {
  const int scale = terminal_test::Time_Scale();
  const Pty_Run run = Run("xterm-256color", [scale](pc::Machine& machine) {
    tcflow(STDOUT_FILENO, TCOOFF);
    Put(machine, "WAITING FOR THE TERMINAL");
    Act_And_Time_The_End([](pid_t) { Type("x\x03"); }, 100, 3000 * scale);
    machine.Key_Available();
    machine.Read_Key();
    _exit(1);
  });
  EXPECT_TRUE(Exited_With(run, 255)) << "status " << run.Status;
  const int ended = Ended_After(run);
  ASSERT_GE(ended, 0) << run.Output;
  // At most 0.2 s by design; the room above it is for a loaded machine.
  EXPECT_LT(ended, 600 * scale) << "ms from the Ctrl-Break to the end";
  EXPECT_TRUE(Contains(run.Output, "<blocking>"));
}

// A signal that ends the program while it waits for stopped output leaves the terminal
// blocking too: the program's own waits do not block, but whoever reads the terminal next
// expects it to.
TEST_F(Terminal_On_Pty, SignalWhileOutputIsStoppedLeavesTheTerminalBlocking) {
  const int scale = terminal_test::Time_Scale();
  const Pty_Run run = Run("xterm-256color", [scale](pc::Machine& machine) {
    tcflow(STDOUT_FILENO, TCOOFF);
    Put(machine, "WAITING FOR THE TERMINAL");
    Act_And_Time_The_End([](pid_t program) { kill(program, SIGTERM); }, 100, 3000 * scale);
    machine.Key_Available();
    _exit(1);
  });
  EXPECT_TRUE(WIFSIGNALED(run.Status) && WTERMSIG(run.Status) == SIGTERM) << run.Status;
  EXPECT_GE(Ended_After(run), 0) << run.Output;
  EXPECT_TRUE(Contains(run.Output, "<blocking>"));
}

// Keys typed while the output is stopped wait for the program, in order, and the frame that
// was held up goes out whole once the output flows again.
TEST_F(Terminal_On_Pty, KeysWhileOutputIsStoppedWaitForTheProgram) {
  constexpr int Wrong_Key = 1, No_Key = 2;
  const Pty_Run run = Run("xterm-256color", [](pc::Machine& machine) {
    Mark("<stopped>");
    tcflow(STDOUT_FILENO, TCOOFF);
    Put(machine, "HELD UP");
    Type_Later("ab", 200, 200);
    if (!machine.Key_Available()) _exit(No_Key);
    Mark("<flowing>");
    if (machine.Read_Key() != 'a' || machine.Read_Key() != 'b') _exit(Wrong_Key);
    machine.Exit(0);
  });
  EXPECT_TRUE(Exited_With(run, 0))
      << "status " << run.Status << "; " << Wrong_Key << ": wrong keys, " << No_Key << ": no key";
  EXPECT_TRUE(Contains(Between(run.Output, "<stopped>", "<flowing>"), "HELD UP"));
}

// A write the terminal refuses leaves it showing something unknown: the next picture starts
// over from a cleared screen and draws everything, not only what changed since.
TEST_F(Terminal_On_Pty, RefusedWriteLeadsToAWholeRedraw) {
  const Pty_Run run = Run("xterm-256color", [](pc::Machine& machine) {
    auto put = [&machine](int row, std::string_view text) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        machine.Visible_Memory()[static_cast<std::size_t>(row - 1) * pc::Columns + 10 + i].Ch =
            static_cast<std::uint8_t>(text[i]);
      }
    };
    put(2, "FIRST");
    machine.Key_Available();
    Mark("<shown>");
    const int terminal = dup(STDOUT_FILENO);
    const int refusing = open("/dev/null", O_RDONLY);  // every write to it fails
    dup2(refusing, STDOUT_FILENO);
    put(4, "SECOND");
    machine.Key_Available();
    dup2(terminal, STDOUT_FILENO);
    Mark("<refused>");
    machine.Key_Available();
    Mark("<redrawn>");
    machine.Exit(0);
  });
  ASSERT_TRUE(Exited_With(run, 0)) << "status " << run.Status;
  EXPECT_FALSE(Contains(Between(run.Output, "<shown>", "<refused>"), "SECOND"));
  const std::string redraw = Between(run.Output, "<refused>", "<redrawn>");
  const std::size_t clear = redraw.find("\x1b[H\x1b[2J");
  ASSERT_NE(clear, std::string::npos) << "starts over from a cleared screen: " << redraw;
  EXPECT_NE(redraw.find("FIRST", clear), std::string::npos) << redraw;
  EXPECT_NE(redraw.find("SECOND", clear), std::string::npos) << redraw;
}

// In a Latin-1 locale the screen goes out in Latin-1: "ä" as its byte, the lines in the line
// drawing set, never a byte that a Latin-1 terminal takes for a C1 control (UTF-8's 90h and
// 9Bh are DCS and CSI there); and the terminal is back in its normal set between frames and at
// the end.
TEST_F(Terminal_On_Pty, ALatinOneLocaleGetsLatinOneAndTheLineDrawingSet) {
  constexpr const char* Latin1_Locale = "en_US.ISO-8859-1";
  locale_t latin1 = newlocale(LC_CTYPE_MASK, Latin1_Locale, locale_t{});
  if (latin1 == locale_t{}) GTEST_SKIP() << Latin1_Locale << " is not installed";
  freelocale(latin1);
  const Pty_Run run = Run(
      "xterm-256color",
      [](pc::Machine& machine) {
        const std::uint8_t text[] = {0x84, 0xC9, 0xCD, 0xBB, 0xB0, 0xDB, 'x'};  // ä╔═╗░█x
        for (std::size_t i = 0; i < sizeof text; ++i) {
          pc::Cell& cell = machine.Visible_Memory()[2 * pc::Columns + 10 + i];
          cell = pc::Cp437_Cell(text[i], cell.Attr);
        }
        machine.Key_Available();
        Mark("<shown>");
        machine.Exit(0);
      },
      Latin1_Locale);
  ASSERT_TRUE(Exited_With(run, 0)) << "status " << run.Status;
  for (char byte : run.Output) {
    auto code = static_cast<unsigned char>(byte);
    ASSERT_FALSE(code >= 0x80 && code < 0xA0) << "byte " << int{code} << " sent";
  }
  const std::string shown = Between(run.Output, "", "<shown>");
  // ä, then the line drawing set for the top left, the line, the top right and the shade, back
  // to the normal set for the block's stand-in and the letter.
  EXPECT_TRUE(Contains(shown, "\xE4\x1b(0lqka\x1b(B#x")) << testing::PrintToString(shown);
  const std::string end = Between(run.Output, "<shown>", "");
  EXPECT_TRUE(Contains(end, "\x1b(B")) << "the normal set at the end: " << end;
}

}  // namespace
