// The terminal back end on a pseudo-terminal of the test's own, in a child process (it takes
// over standard input and output and the signals): mouse reports as the terminal sends them,
// through Get_Key.

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include <tabrino/keys.h>
#include <tabrino/terminal_machine.h>

using namespace tabrino;

namespace {

class Terminal_Machine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(master);
    close(slave);
  }
  // In the child: the program's terminal is the pseudo-terminal; `input` waits in it before
  // Get_Key is called, and the key it returns is the exit code.
  [[noreturn]] void Get_Key_After(std::string_view input) const {
    alarm(5);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    std::string error;
    auto machine = pc::Open_Terminal_Machine(error);
    if (!machine) _exit(250);
    pc::Install(*machine);
    Init_Keys();
    if (!Mouse_Present()) _exit(251);
    [[maybe_unused]] ssize_t written = write(master, input.data(), input.size());
    usleep(100'000);  // the program is busy while the reports arrive
    _exit(Get_Key());
  }

  int master = -1;
  int slave = -1;
};

// Movement the terminal reported before the key was asked for is not movement since the
// pointer was put at its rest position.
TEST_F(Terminal_Machine, ReportsWaitingBeforeGetKeyGiveNoMovement) {
  EXPECT_EXIT(Get_Key_After("\x1b[<35;50;10M\x1b[<35;45;10M\x1b[<35;45;20Mk"),
              ::testing::ExitedWithCode('k'), "");
}

// Press and release in one read count as a click at the next reading.
TEST_F(Terminal_Machine, QuickClickGivesTheButtonKey) {
  EXPECT_EXIT(Get_Key_After("\x1b[<0;40;13M\x1b[<0;40;13mk"),
              ::testing::ExitedWithCode(keys::Left_Button), "");
  EXPECT_EXIT(Get_Key_After("\x1b[<2;40;13M\x1b[<2;40;13mk"),
              ::testing::ExitedWithCode(keys::Right_Button), "");
}

}  // namespace
