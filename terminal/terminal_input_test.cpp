// The terminal back end's input on a pseudo-terminal of the test's own, in a child process:
// how much type-ahead it keeps, Ctrl-C ahead of it, and a mouse report that ends the key wait.
// Also how an unusable terminal type's name is shown.

#include "terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/terminal_machine.h>

#include "terminal/terminal_restore.h"
#include "terminal/terminal_terminfo.h"

using namespace tabrino;

namespace {

namespace restore = pc::terminal_restore;

class Terminal_Input : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(master);
    close(slave);
  }
  // In the child: the program's terminal is the pseudo-terminal.
  std::unique_ptr<pc::Machine> Open(const char* term = "xterm-256color") const {
    alarm(10);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    setenv("TERM", term, 1);
    std::string error;
    auto machine = pc::Open_Terminal_Machine(error);
    if (!machine) _exit(250);
    pc::Install(*machine);
    return machine;
  }
  // Sends `input` as the terminal would while the program only tests for keys, reading none,
  // until all of it has been taken in. The tests go on until the writer is through: a fixed
  // number of them may end first on a loaded machine, and the writer would wait for ever on a
  // full terminal buffer that nobody reads.
  void Type_Ahead(pc::Machine& machine, const std::string& input) const {
    std::atomic<bool> written_all{false};
    std::thread writer([&] {
      for (std::string_view rest = input; !rest.empty();) {
        ssize_t written = write(master, rest.data(), rest.size());
        if (written <= 0) _exit(252);
        rest.remove_prefix(static_cast<std::size_t>(written));
      }
      written_all = true;
    });
    while (!written_all) machine.Key_Available();
    writer.join();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    while (poll(&in, 1, 50) > 0) machine.Key_Available();
  }

  int master = -1;
  int slave = -1;
};

// However much is pasted, 4,096 keys wait at most; the rest are dropped.
TEST_F(Terminal_Input, TypeAheadIsBounded) {
  EXPECT_EXIT(
      {
        auto machine = Open();
        Type_Ahead(*machine, std::string(20000, 'a'));
        int keys = 0;
        while (machine->Key_Available()) {
          machine->Read_Key();
          ++keys;
        }
        std::fprintf(stderr, "keys waiting: %d\n", keys);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "keys waiting: 4096\n");
}

// Ctrl-C typed after a long paste is the first key read.
TEST_F(Terminal_Input, CtrlCGoesAheadOfTypeAhead) {
  EXPECT_EXIT(
      {
        auto machine = Open();
        Type_Ahead(*machine, std::string(20000, 'a') + "\x03");
        machine->Read_Key();
        _exit(0);
      },
      ::testing::ExitedWithCode(255), "");
}

// Ctrl-C within the Esc delay after an Esc, and Alt-Ctrl-C (Esc 03h), end the program as
// Ctrl-Break.
TEST_F(Terminal_Input, CtrlCAfterAnEscIsCtrlBreak) {
  for (std::string input : {"\x1b\x03", "a\x1b\x03"}) {
    EXPECT_EXIT(
        {
          auto machine = Open();
          Type_Ahead(*machine, input);
          machine->Read_Key();
          _exit(0);
        },
        ::testing::ExitedWithCode(255), "");
  }
}

// Under vt52 the arrows are Esc A to Esc D, which the terminfo entry says: Left is Left, not
// Alt-D (which empties a field).
TEST_F(Terminal_Input, TheTerminfoEntrysKeysComeBeforeAlt) {
  EXPECT_EXIT(
      {
        auto machine = Open("vt52");
        Type_Ahead(*machine,
                   "\x1b"
                   "D\x1b"
                   "A\x1bP");
        for (int key = 0; key < 3; ++key) {
          if (machine->Read_Key() != 0) _exit(1);
          std::fprintf(stderr, "%d ", machine->Read_Key());
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^75 72 59 $");
}

// In the C locale, whose character set is ASCII, the keyboard is read as UTF-8; a byte that
// does not decode is a character refused with the beep, not nothing.
TEST_F(Terminal_Input, AnAsciiLocaleReadsUtf8) {
  EXPECT_EXIT(
      {
        setenv("LC_ALL", "C", 1);  // the terminal back end takes the locale from there
        auto machine = Open();
        Type_Ahead(*machine,
                   "Gr\xC3\xBC\xC3\x9F"
                   "e\xFF");
        while (machine->Key_Available()) {
          std::uint8_t key = machine->Read_Key();
          std::fprintf(stderr, "%02X ", key);
          if (key == 0) std::fprintf(stderr, "%02X ", machine->Read_Key());
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^47 72 81 E1 65 00 FF $");
}

// A SIGINT that comes between the 0 of an extended key and its scan code is read after the
// scan code: the key stays whole.
TEST_F(Terminal_Input, SigintBetweenTheZeroAndTheScanCodeWaitsForTheScanCode) {
  EXPECT_EXIT(
      {
        auto machine = Open();
        Type_Ahead(*machine, "\x1bOP");  // F1
        if (machine->Read_Key() != 0) _exit(1);
        raise(SIGINT);
        std::fprintf(stderr, "scan %d\n", machine->Read_Key());
        machine->Read_Key();
        _exit(0);
      },
      ::testing::ExitedWithCode(255), "scan 59\n");
}

// A mouse report that the key-available test took in ends the wait that follows it, so the
// click is seen now and not with the next key.
TEST_F(Terminal_Input, MouseReportTakenInWakesTheWait) {
  EXPECT_EXIT(
      {
        auto machine = Open();
        Console console(*machine);
        Init_Keys();
        if (!Mouse_Present()) _exit(251);
        machine->Mouse_Read();
        std::string_view click = "\x1b[<0;40;13M";
        if (write(master, click.data(), click.size()) != static_cast<ssize_t>(click.size())) {
          _exit(252);
        }
        usleep(50'000);
        if (machine->Key_Available()) _exit(253);  // a report is no key
        alarm(2);
        machine->Wait_For_Input();
        _exit((machine->Mouse_Read().Buttons & 1) != 0 ? 0 : 254);
      },
      ::testing::ExitedWithCode(0), "");
}

// GNU screen holds a lone Esc back while the mouse reports; in its windows the mouse stays off.
TEST_F(Terminal_Input, MouseStaysOffInsideGnuScreen) {
  struct Case {
    const char* Term;
    const char* Session;  // STY, null for none
    bool Mouse;
  };
  // Inside screen whatever TERM says, as a window's TERM may be set to anything.
  const Case cases[] = {{"screen", "1234.pts-0.host", false},
                        {"screen-256color", "1234.pts-0.host", false},
                        {"screen", nullptr, true},
                        {"xterm-256color", "1234.pts-0.host", false},
                        {"tmux-256color", "1234.pts-0.host", false},
                        {"xterm-256color", "", true},
                        {"xterm-256color", nullptr, true}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (c.Session) {
            setenv("STY", c.Session, 1);
          } else {
            unsetenv("STY");
          }
          auto machine = Open(c.Term);
          Console console(*machine);
          Init_Keys();
          _exit(Mouse_Present() ? 1 : 0);
        },
        ::testing::ExitedWithCode(c.Mouse ? 1 : 0), "")
        << c.Term << (c.Session ? " in a screen session" : "");
  }
}

// The input half alone, fed as the terminal would send: what the program reads, in order.
class Fed_Input : public ::testing::Test {
 protected:
  void SetUp() override { restore::Flags().Interrupt = false; }
  void TearDown() override { restore::Flags().Interrupt = false; }
  std::vector<pc::Key_Press> Keys() {
    std::vector<pc::Key_Press> keys;
    // As the machine reads: a waiting Ctrl-Break before the queue (here as its byte, 3).
    if (pc::Terminal_Input::Take_Break()) keys.push_back({3, 0});
    while (auto key = input.Take_Key()) keys.push_back(*key);
    return keys;
  }
  pc::Terminal_Input input{-1, -1, "C.UTF-8"};
  pc::Steady_Time start{};
};

TEST_F(Fed_Input, KeysQueueWholeAndCtrlBreakGoesAheadOfThem) {
  input.Feed("a\x1bOP", start);
  input.Feed(
      "\x03"
      "b",
      start);
  const std::vector<pc::Key_Press> expected = {{3, 0}, {'a', 0}, {0, 59}, {'b', 0}};
  EXPECT_EQ(Keys(), expected);
  EXPECT_FALSE(pc::Terminal_Input::Break_Waiting());
}

// A Ctrl-Break is no key in the queue: it waits as the break alone, which the machine takes
// first and ends the program with; the keys around it stay keys.
TEST_F(Fed_Input, CtrlBreakIsNeverAKeyOfTheQueue) {
  input.Feed(
      "a\x03"
      "b",
      start);
  EXPECT_TRUE(pc::Terminal_Input::Break_Waiting());
  EXPECT_EQ(input.Take_Key(), (pc::Key_Press{'a', 0}));
  EXPECT_EQ(input.Take_Key(), (pc::Key_Press{'b', 0}));
  EXPECT_EQ(input.Take_Key(), std::nullopt);
  EXPECT_TRUE(pc::Terminal_Input::Take_Break());
}

TEST_F(Fed_Input, TypeAheadPastTheBoundIsDropped) {
  input.Feed(std::string(pc::Terminal_Input::Max_Type_Ahead + 10, 'a'), start);
  EXPECT_EQ(input.Keys_Count(), pc::Terminal_Input::Max_Type_Ahead);
}

TEST_F(Fed_Input, MouseReportsMoveThePointerAndAreNoKeys) {
  input.Pointer().Set_Position(0, 0);
  input.Feed("\x1b[<0;40;13M", start);
  input.Feed("\x1b[<32;42;14M", start);
  EXPECT_FALSE(input.Keys_Waiting());
  ASSERT_TRUE(input.Pointer_Moved());
  pc::Mouse_Reading reading = input.Read_Pointer();
  EXPECT_EQ(reading.Buttons & 1, 1);
  EXPECT_EQ(reading.X, 2 * 8);
  EXPECT_EQ(reading.Y, 1 * 8);
  EXPECT_FALSE(input.Pointer_Moved());
}

TEST_F(Fed_Input, ALoneEscIsAKeyOnceItsDelayHasPassed) {
  input.Feed("\x1b", start);
  EXPECT_FALSE(input.Keys_Waiting());
  EXPECT_TRUE(input.Undecided());
  input.Take_Events(start + pc::Key_Decoder::Esc_Delay);
  EXPECT_FALSE(input.Undecided());
  const std::vector<pc::Key_Press> expected = {{27, 0}};
  EXPECT_EQ(Keys(), expected);
}

TEST(Terminal_Type_Name, ShownEscapedAndCut) {
  struct Case {
    std::string Name;
    std::string Shown;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"back\\slash\x7f\xc3\xa4", "back\\x5Cslash\\x7F\\xC3\\xA4"},
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), std::string(61, 'x') + "..."},
      {std::string(60, 'x') + "\x1b", std::string(60, 'x') + "\\x1B"},
      {std::string(61, 'x') + "\x1b", std::string(61, 'x') + "..."},
      {std::string(60, 'x') + "\x1b" + "y", std::string(60, 'x') + "..."},
  };
  for (const Case& c : cases) {
    std::string shown = pc::terminfo::Shown_Name(c.Name);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_LE(shown.size(), 64u);
  }
  std::string error;
  ASSERT_FALSE(pc::terminfo::Load_Type("\x1b[2J" + std::string(100, 'z'), error));
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  EXPECT_NE(error.find("\\x1B[2J" + std::string(54, 'z') + "...\""), std::string::npos) << error;
}

}  // namespace
