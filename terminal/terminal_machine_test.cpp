// The terminal back end on a pseudo-terminal of the test's own, in a child process (it takes
// over standard input and output and the signals): mouse reports as the terminal sends them,
// through Get_Key, and how often the key wait sleeps.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <tabrino/console.h>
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
    Console console(*machine);
    Init_Keys();
    if (!Mouse_Present()) _exit(251);
    [[maybe_unused]] ssize_t written = write(master, input.data(), input.size());
    usleep(100'000);  // the program is busy while the reports arrive
    _exit(Get_Key());
  }

  // In the child: the program's terminal is the pseudo-terminal, the keys initialised.
  pc::Machine& Open_Machine() {
    alarm(5);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    std::string error;
    machine_ = pc::Open_Terminal_Machine(error);
    if (!machine_) _exit(250);
    console_ = std::make_unique<Console>(*machine_);
    Init_Keys();
    return *machine_;
  }

  int master = -1;
  int slave = -1;

 private:
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<Console> console_;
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

// Keys typed one at a time: the key wait sleeps once for each, until the key comes, and wakes
// for nothing else (a timed wait that runs out would cost a wake-up after every key).
TEST_F(Terminal_Machine, EachKeySleepsOnceUntilItComes) {
  constexpr int Keys = 24;
  constexpr int Key_Mismatch = 255;
  const pid_t child = fork();
  if (child == 0) {
    Open_Machine();
    if (fork() == 0) {  // the typist
      for (int key = 0; key < Keys; ++key) {
        usleep(40'000);
        [[maybe_unused]] ssize_t written = write(master, "k", 1);
      }
      _exit(0);
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (int key = 0; key < Keys; ++key) {
      if (Get_Key() != 'k') _exit(Key_Mismatch);
    }
    getrusage(RUSAGE_SELF, &after);
    _exit(static_cast<int>(std::min(after.ru_nvcsw - before.ru_nvcsw, 200L)));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  ASSERT_NE(WEXITSTATUS(status), Key_Mismatch) << "a key other than the one typed";
  // One sleep a key and a few more for the terminal's own locks (18 to 21 for 16 keys here),
  // with room for a loaded kernel; a wait that wakes once more after each key sleeps twice a key.
  EXPECT_LE(WEXITSTATUS(status), Keys + Keys / 2 + 4)
      << "sleeps while " << Keys << " keys came one by one";
}

// A loop that asks for a key again and again (a key wait calling an idle procedure, a prompt
// that waits for any key) sleeps between the answers instead of spinning.
TEST_F(Terminal_Machine, RepeatedKeyTestsSleep) {
  auto ask = [this] {
    pc::Machine& machine = Open_Machine();
    int asked = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
         std::chrono::steady_clock::now() < end; ++asked) {
      if (machine.Key_Available()) _exit(2);
    }
    // About 20 at 10 ms each; a spinning loop asks hundreds of thousands of times.
    _exit(asked < 1000 ? 0 : 1);
  };
  EXPECT_EXIT(ask(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
