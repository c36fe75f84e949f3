// The terminal's way back from any end, on a pseudo-terminal of the test's own. Whatever
// installs signal handlers runs in a child process (a death test), so the test program's own
// signals stay as they were.

#include "terminal/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "terminal/printer_device.h"

using namespace tabrino;

namespace {

namespace restore = pc::terminal_restore;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool With_Address_Sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool With_Address_Sanitizer = true;
#else
constexpr bool With_Address_Sanitizer = false;
#endif
#else
constexpr bool With_Address_Sanitizer = false;
#endif

// A pseudo-terminal in its usual line mode; the test reads what the program writes to it.
class Terminal_Restore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave, &normal), 0);
    raw = normal;
    cfmakeraw(&raw);
  }
  void TearDown() override {
    close(master);
    close(slave);
  }
  // Enters the program's modes on the terminal: raw settings and one mode with its undo.
  void Enter_Program_Modes() const {
    restore::Keep_Settings(slave, normal, raw);
    restore::Push_Mode(slave, "\x1b[?1003h", "\x1b[?1003l");
    tcsetattr(slave, TCSANOW, &raw);
    [[maybe_unused]] ssize_t ignored = write(slave, "\x1b[?1003h", 8);
  }
  // Everything the terminal has not read yet.
  std::string Drain() const {
    std::string out;
    int flags = fcntl(master, F_GETFL);
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    char bytes[4096];
    for (ssize_t count; (count = read(master, bytes, sizeof bytes)) > 0;) out.append(bytes, count);
    fcntl(master, F_SETFL, flags);
    return out;
  }
  bool Settings_Are_Normal() const {
    termios now{};
    tcgetattr(slave, &now);
    return now.c_lflag == normal.c_lflag && now.c_iflag == normal.c_iflag &&
           now.c_oflag == normal.c_oflag && now.c_cc[VMIN] == normal.c_cc[VMIN];
  }
  static bool Ends_With(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  int master = -1;
  int slave = -1;
  termios normal{};
  termios raw{};
};

volatile bool never = false;
[[gnu::noinline]] int Overflow(volatile char* previous) {
  volatile char frame[1024];
  frame[0] = previous != nullptr ? static_cast<char>(previous[0] + 1) : char{0};
  if (never) return frame[0];
  return Overflow(frame) + frame[1];
}

TEST_F(Terminal_Restore, StackOverflowRestoresTheTerminalAndStillEndsAsACrash) {
  auto crash = [&] {
    Enter_Program_Modes();
    restore::Install_Signal_Handlers(-1);
    Overflow(nullptr);
  };
  // The sanitizer's own report must survive the program's handler.
  if (With_Address_Sanitizer) {
    EXPECT_EXIT(crash(), ::testing::ExitedWithCode(1), "AddressSanitizer: stack-overflow");
  } else {
    EXPECT_EXIT(crash(), ::testing::KilledBySignal(SIGSEGV), "");
  }
  EXPECT_TRUE(Ends_With(Drain(), "\x18\x1b[?1003l"));
  EXPECT_TRUE(Settings_Are_Normal());
}

// A terminal that reads nothing (a hung link): SIGTERM still ends the program, and once the
// terminal reads again its last bytes cancel the frame cut off mid-sequence and undo the modes.
TEST_F(Terminal_Restore, EndingSignalWithStalledOutputEndsAndRestores) {
  auto stalled = [&] {
    alarm(5);  // a hang shows as SIGALRM
    Enter_Program_Modes();
    restore::Install_Signal_Handlers(-1);
    if (fork() == 0) {
      usleep(200'000);
      kill(getppid(), SIGTERM);
      _exit(0);
    }
    std::string frame;
    while (frame.size() < (1 << 20)) frame += "\x1b[38;5;123mX";
    for (;;) [[maybe_unused]] ssize_t ignored = write(slave, frame.data(), frame.size());
  };
  EXPECT_EXIT(stalled(), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(Ends_With(Drain(), "\x18\x1b[?1003l"));
  EXPECT_TRUE(Settings_Are_Normal());
}

// Every other signal that ends a process by default gives the terminal back first (its
// modes undone, its settings as before) and then ends the process by that same signal, so
// that the parent sees which; the ones that dump core still do.
TEST_F(Terminal_Restore, EveryEndingSignalRestoresAndEndsBySameSignal) {
  const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                         SIGXCPU, SIGPOLL, SIGPWR,  SIGSTKFLT, SIGSYS};
  for (int signal_number : signals) {
    SCOPED_TRACE(strsignal(signal_number));
    auto end = [&] {
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      Enter_Program_Modes();
      restore::Install_Signal_Handlers(-1);
      kill(getpid(), signal_number);
      std::_Exit(0);
    };
    EXPECT_EXIT(end(), ::testing::KilledBySignal(signal_number), "");
    EXPECT_TRUE(Ends_With(Drain(), "\x18\x1b[?1003l"));
    EXPECT_TRUE(Settings_Are_Normal());
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &normal), 0);
  }
}

TEST_F(Terminal_Restore, FailedSettingsRestoreIsTriedAgain) {
  int spare = dup(slave);
  close(spare);  // a handle that is not open: the restore fails
  restore::Keep_Settings(spare, normal, raw);
  tcsetattr(slave, TCSANOW, &raw);
  restore::Restore_All();
  EXPECT_FALSE(Settings_Are_Normal());
  ASSERT_EQ(dup2(slave, spare), spare);
  restore::Restore_All();
  EXPECT_TRUE(Settings_Are_Normal());
  close(spare);
}

bool Is_Ignored(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// Signals ignored by whoever started the program (nohup, a script) stay ignored; the others
// get handlers that let interrupted calls go on.
TEST(Signal_Handlers, KeepInheritedIgnoresAndRestartCalls) {
  auto install = [] {
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    restore::Install_Signal_Handlers(-1);
    struct sigaction winch {};
    sigaction(SIGWINCH, nullptr, &winch);
    bool ok = Is_Ignored(SIGINT) && Is_Ignored(SIGHUP) && !Is_Ignored(SIGTERM) &&
              (winch.sa_flags & SA_RESTART) && Is_Ignored(SIGXFSZ);
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(install(), ::testing::ExitedWithCode(0), "");
}

void Someone_Elses_Handler(int) {}

// A program on the library that handles one of these signals itself keeps its handler.
TEST(Signal_Handlers, AProgramsOwnHandlerOfAnEndingSignalStays) {
  auto install = [] {
    signal(SIGUSR1, Someone_Elses_Handler);
    signal(SIGALRM, SIG_IGN);
    restore::Install_Signal_Handlers(-1);
    struct sigaction usr1 {};
    sigaction(SIGUSR1, nullptr, &usr1);
    std::_Exit(usr1.sa_handler == Someone_Elses_Handler && Is_Ignored(SIGALRM) ? 0 : 1);
  };
  EXPECT_EXIT(install(), ::testing::ExitedWithCode(0), "");
}

// Removing the handlers puts back what was there before, except where a handler set since
// ours is in place: that one stays.
TEST(Signal_Handlers, RemovedOnlyWhereStillOurs) {
  auto remove = [] {
    struct sigaction segv_before {};
    sigaction(SIGSEGV, nullptr, &segv_before);
    restore::Install_Signal_Handlers(-1);
    signal(SIGTERM, Someone_Elses_Handler);
    restore::Remove_Signal_Handlers();
    struct sigaction term {
    }, hup{}, segv{};
    sigaction(SIGTERM, nullptr, &term);
    sigaction(SIGHUP, nullptr, &hup);
    sigaction(SIGSEGV, nullptr, &segv);
    bool ok = term.sa_handler == Someone_Elses_Handler && hup.sa_handler == SIG_DFL &&
              segv.sa_handler == segv_before.sa_handler;
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(remove(), ::testing::ExitedWithCode(0), "");
}

// A file-size limit makes the printer's write fail (out of paper) instead of ending the
// process by SIGXFSZ.
TEST(Signal_Handlers, FileSizeLimitIsAWriteError) {
  auto path = std::filesystem::temp_directory_path() / ("tabrino-xfsz-" + std::to_string(getpid()));
  auto print = [&] {
    restore::Install_Signal_Handlers(-1);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    pc::Printer_Device printer(path.string());
    if (printer.Open() != 0) std::_Exit(2);
    std::_Exit(printer.Write(std::string(200, 'x')));
  };
  EXPECT_EXIT(print(), ::testing::ExitedWithCode(159), "");
  std::filesystem::remove(path);
}

}  // namespace
