/*
 * Runs the printer device against real files, links, FIFOs and a pseudo-terminal, and checks the
 * DOS numbers that come back. The fixture gives each test a folder of its own, where LPT1 is
 * absent until the test or the device makes it. FIFO tests open the reading end before the device,
 * except where a missing reader is the point, since the device's non-blocking open fails without
 * one. Some tests change settings of the whole process, such as the umask or a signal handler, and
 * put them back.
 */
#include "terminal/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace tabrino;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode keeps CR and LF as written; a file that cannot be opened gives an empty string.
std::string File_Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Printer_Device_On_Disk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tabrino-printer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  // remove_all takes away a link itself and not what it points to, so a test may link LPT1 to
  // /dev/full.
  void TearDown() override { fs::remove_all(folder); }

  fs::path Lpt1() const { return folder / "LPT1"; }

  fs::path folder;
};

TEST_F(Printer_Device_On_Disk, TwoRunsAppendToLpt1InTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  // The default path is relative, so the test's folder must be the working folder. The checks
  // before the restore are EXPECTs, which do not leave the test early with folder and umask
  // changed.
  fs::current_path(folder);
  const mode_t previous_mask = ::umask(022);
  for (const char* line : {"FIRST RUN\r\n", "SECOND RUN\r\n"}) {
    pc::Printer_Device device;  // "LPT1", as the program opens it
    EXPECT_EQ(device.Open(), 0);
    EXPECT_EQ(device.Write(line), 0);
  }
  ::umask(previous_mask);
  fs::current_path(previous);

  EXPECT_EQ(File_Text(Lpt1()), "FIRST RUN\r\nSECOND RUN\r\n");
  EXPECT_EQ(fs::status(Lpt1()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);  // 0666 less the umask
}

TEST_F(Printer_Device_On_Disk, FailuresGiveTheirDosNumbersOpenAtTheFirstLine) {
  struct Case {
    const char* Name;
    std::function<void(const fs::path& lpt1)> Prepare;
    pc::Dos_Error Open_Result, Write_Result;
  };
  // The two numbers are the results of the open and of the write. /dev/full opens but refuses the
  // bytes with ENOSPC, hence 0 and 159; the others fail at the open, and Write gives the same
  // number.
  const Case cases[] = {
      {"link to /dev/full", [](const fs::path& p) { fs::create_symlink("/dev/full", p); }, 0, 159},
      {"a folder named LPT1", [](const fs::path& p) { fs::create_directory(p); }, 5, 5},
      {"dangling link into a missing folder",
       [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone" / "printer", p); }, 3,
       3},
      {"link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, 3, 3},
      {"FIFO without a reader", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
       152, 152},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Lpt1());
    c.Prepare(Lpt1());
    pc::Printer_Device device(Lpt1().string());
    device.Set_Timeout(100ms);  // the FIFO waits this long for a reader at the first line
    EXPECT_EQ(device.Open(), c.Open_Result);
    EXPECT_EQ(device.Is_Open(), c.Open_Result == 0);
    // For the FIFO this line asks for a reader every 50 ms until 100 ms are gone. That wait
    // happens once: the next line gets the stored 152 without waiting.
    EXPECT_EQ(device.Write("  AB0001\r\n"), c.Write_Result);
    EXPECT_EQ(device.Write("\r\n"), c.Write_Result);  // and again on every later line
  }
}

TEST_F(Printer_Device_On_Disk, PathThroughAFileIsNotFound) {
  std::ofstream(folder / "plain").put('x');
  pc::Printer_Device device((folder / "plain" / "LPT1").string());
  EXPECT_EQ(device.Open(), 3);
}

TEST_F(Printer_Device_On_Disk, WriteBeforeAnyOpenIsAnInvalidHandle) {
  pc::Printer_Device device(Lpt1().string());
  // No open has left an error number, so 6 comes back; Write does not create the file itself.
  EXPECT_EQ(device.Write("X\r\n"), 6);
  EXPECT_FALSE(fs::exists(Lpt1()));
}

// Without SIGPIPE ignored the process would die here instead of seeing the error.
TEST_F(Printer_Device_On_Disk, ReaderLeavingTheFifoIsNotReadyAndTheProgramLives) {
  ASSERT_EQ(::mkfifo(Lpt1().c_str(), 0666), 0);
  int reader = ::open(Lpt1().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pc::Printer_Device device(Lpt1().string());
  ASSERT_EQ(device.Open(), 0);
  EXPECT_EQ(device.Write("LINE\r\n"), 0);
  char received[16] = {};
  EXPECT_EQ(::read(reader, received, sizeof received), 6);
  ::close(reader);
  EXPECT_EQ(device.Write("LOST\r\n"), 152);
}

std::atomic<int> alarms{0};
// The handler has to exist: by default SIGALRM ends the process, and an ignored signal interrupts
// nothing.
void Count_Alarm(int) {
  alarms.fetch_add(1);
}

// A slow reader on a FIFO and a timer signal that interrupts the blocked write many times:
// every byte must still arrive, in order, from one Write.
TEST_F(Printer_Device_On_Disk, InterruptedAndShortWritesAreContinued) {
  ASSERT_EQ(::mkfifo(Lpt1().c_str(), 0666), 0);
  int reader = ::open(Lpt1().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pc::Printer_Device device(Lpt1().string());
  ASSERT_EQ(device.Open(), 0);
  // Back to blocking reads: the thread's loop takes -1 as the end, and a non-blocking read of an
  // empty pipe gives just that.
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);

  std::string sent(1 << 20, '\0');
  // The pattern repeats every 23 bytes, so full 4096-byte chunks that follow each other start 2
  // letters apart, and swapped pieces show.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('A' + i % 23);
  std::string received;
  std::thread slow_reader([&] {
    sigset_t alarm_only;
    sigemptyset(&alarm_only);
    sigaddset(&alarm_only, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm_only, nullptr);  // the signals go to the writer
    char chunk[4096];
    while (received.size() < sent.size()) {
      ssize_t count = ::read(reader, chunk, sizeof chunk);
      if (count <= 0) break;
      received.append(chunk, static_cast<std::size_t>(count));
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });

  struct sigaction action = {};
  action.sa_handler = Count_Alarm;  // no SA_RESTART: the write comes back early
  struct sigaction previous_action = {};
  sigaction(SIGALRM, &action, &previous_action);
  itimerval every_half_ms = {{0, 500}, {0, 500}};
  setitimer(ITIMER_REAL, &every_half_ms, nullptr);

  // The device's descriptor is non-blocking, so a full pipe gives EAGAIN and the device waits in
  // poll. A signal ends that wait early, and the write is tried again.
  pc::Dos_Error result = device.Write(sent);

  // The timer stops before the old action comes back, as a late SIGALRM could then end the
  // process.
  itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous_action, nullptr);
  slow_reader.join();
  ::close(reader);

  EXPECT_EQ(result, 0);
  EXPECT_GT(alarms.load(), 0);
  EXPECT_TRUE(received == sent) << "received " << received.size() << " of " << sent.size();
}

// Lines of one width, so that the bytes a limit leaves are easy to count by hand.
std::string Numbered_Line(int n) {
  std::string line = "LINE " + std::to_string(n);
  line.resize(30, '.');
  return line + "\r\n";
}

// A file-size limit of 100 bytes takes three 32-byte lines and 4 bytes of the fourth: the
// piece must go, so that the next run starts on a line of its own.
TEST_F(Printer_Device_On_Disk, LineCutByAFileSizeLimitIsTakenBackOffTheFile) {
  std::ofstream(Lpt1(), std::ios::binary) << "EARLIER RUN\r\n";  // 13 bytes kept
  // By default SIGXFSZ ends the process; with it ignored the write fails with EFBIG, which maps to
  // 159.
  auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
  rlimit limit = previous_limit;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

  pc::Printer_Device device(Lpt1().string());
  std::vector<pc::Dos_Error> results;
  if (device.Open() == 0) {
    for (int n = 1; n <= 4; ++n) results.push_back(device.Write(Numbered_Line(n)));
  }
  setrlimit(RLIMIT_FSIZE, &previous_limit);
  std::signal(SIGXFSZ, previous_signal);

  // After two lines the file holds 13 + 2 * 32 = 77 bytes. The third gets 23 bytes in before the
  // limit, is refused the rest and is cut back to 77; the fourth goes the same way.
  EXPECT_EQ(results, (std::vector<pc::Dos_Error>{0, 0, 159, 159}));
  EXPECT_EQ(File_Text(Lpt1()), "EARLIER RUN\r\n" + Numbered_Line(1) + Numbered_Line(2));
}

// A FIFO whose reader holds it open and reads nothing.
class Stalled_Fifo : public Printer_Device_On_Disk {
 protected:
  void SetUp() override {
    Printer_Device_On_Disk::SetUp();
    ASSERT_EQ(::mkfifo(Lpt1().c_str(), 0666), 0);
    reader = ::open(Lpt1().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
  }
  void TearDown() override {
    ::close(reader);
    Printer_Device_On_Disk::TearDown();
  }

  // One MiB is well above the 64 KiB a Linux pipe holds by default, so Write gets some bytes in
  // and then stalls.
  const std::string More_Than_A_Pipe_Holds = std::string(1 << 20, 'X');
  int reader = -1;
};

TEST_F(Stalled_Fifo, NoProgressForTheTimeOutIsNotReady) {
  pc::Printer_Device device(Lpt1().string());
  device.Set_Timeout(200ms);
  ASSERT_EQ(device.Open(), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(device.Write(More_Than_A_Pipe_Holds), 152);
  auto took = std::chrono::steady_clock::now() - start;
  // The device starts its clock at the first refused write, later than start, so the lower bound
  // holds. The upper one leaves room for a slow machine and is still far below the 30 s default.
  EXPECT_GE(took, 200ms);
  EXPECT_LT(took, 5s);
}

TEST_F(Stalled_Fifo, WaiterIsAskedWithinTheTimeOutAndCanGiveTheWriteUp) {
  struct Case {
    const char* Name;
    std::chrono::milliseconds Timeout;
  };
  for (Case c : {Case{"30 s", 30s}, Case{"zero: for ever", 0ms}}) {
    SCOPED_TRACE(c.Name);
    pc::Printer_Device device(Lpt1().string());
    device.Set_Timeout(c.Timeout);
    std::vector<std::chrono::milliseconds> asked;
    device.Set_Waiter([&](int fd, std::chrono::milliseconds longest) {
      EXPECT_GE(fd, 0);
      asked.push_back(longest);
      // The size already counts the present call: two waits go on and the third gives up.
      return asked.size() < 3 ? pc::Printer_Wait::Go_On : pc::Printer_Wait::Interrupted;
    });
    ASSERT_EQ(device.Open(), 0);
    EXPECT_EQ(device.Write(More_Than_A_Pipe_Holds), pc::Printer_Device::Interrupted);
    ASSERT_EQ(asked.size(), 3u);
    for (auto longest : asked) {
      if (c.Timeout == 0ms) {
        EXPECT_LT(longest, 0ms);  // no bound
      } else {
        EXPECT_GT(longest, 0ms);
        EXPECT_LE(longest, c.Timeout);
      }
    }
    char drain[65536];
    // The next case uses the same FIFO, so the pipe is emptied here. The reader is non-blocking,
    // so an empty pipe ends the loop although the device is still open.
    while (::read(reader, drain, sizeof drain) > 0) {
    }
  }
}

// A spooler loop that opens the FIFO again after each job may come a moment after the start.
TEST_F(Printer_Device_On_Disk, FifoWithoutAReaderAtTheOpenWaitsForOneAtTheFirstLine) {
  ASSERT_EQ(::mkfifo(Lpt1().c_str(), 0666), 0);
  std::optional<pc::Printer_Device> device(std::in_place, Lpt1().string());
  device->Set_Timeout(5s);
  ASSERT_EQ(device->Open(), 152);
  std::string received;
  std::thread late_reader([&] {
    std::this_thread::sleep_for(150ms);
    std::ifstream in(Lpt1(), std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  // This write opens the FIFO again every 50 ms until the reader has come, after about 150 ms; the
  // second write finds the device open.
  pc::Dos_Error first = device->Write("FIRST\r\n");
  pc::Dos_Error second = device->Write("SECOND\r\n");
  // This must come before the join: the thread reads to the end of the file, which it sees only
  // once the writing end is closed.
  device.reset();  // the end of the run ends the reader's job
  late_reader.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(received, "FIRST\r\nSECOND\r\n");
}

TEST(Printer_Device_Terminal, TheTerminalUnderAnyNameIsRecognisedAndNothingElse) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  std::string slave_name = ::ptsname(master);
  // Two opens give two descriptors of one device, as when LPT1 names the terminal the program runs
  // in. O_NOCTTY keeps it from becoming the test's own controlling terminal.
  int terminal = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  int same_again = ::open(slave_name.c_str(), O_WRONLY | O_NOCTTY);
  int null_device = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(terminal, 0);

  EXPECT_TRUE(pc::Is_One_Of_The_Terminals(same_again, {-1, terminal}));
  EXPECT_FALSE(pc::Is_One_Of_The_Terminals(null_device, {terminal}));
  // A character device that is not a terminal never counts as one, even compared with itself.
  EXPECT_FALSE(pc::Is_One_Of_The_Terminals(null_device, {null_device}));
  EXPECT_FALSE(pc::Is_One_Of_The_Terminals(same_again, {null_device, -1}));
  for (int fd : {master, terminal, same_again, null_device}) ::close(fd);
}

TEST(Printer_Device_Errors, TimeOutSettingIsWholeSecondsElseTheDefault) {
  struct Case {
    const char* Text;
    std::chrono::milliseconds Timeout;
  };
  // The whole text must be digits that fit 32 bits: "5s" stops at the s, " 5" fails at the space,
  // and 99999999999 is above 4294967295. "0" is a valid setting and not the default.
  for (Case c : {Case{nullptr, 30s}, Case{"", 30s}, Case{"1", 1s}, Case{"0", 0s}, Case{"120", 120s},
                 Case{"-1", 30s}, Case{"1.5", 30s}, Case{"5s", 30s}, Case{" 5", 30s},
                 Case{"99999999999", 30s}}) {
    EXPECT_EQ(pc::Printer_Timeout_Setting(c.Text), c.Timeout) << (c.Text ? c.Text : "unset");
  }
}

TEST(Printer_Device_Errors, OpenErrnoGivesDosNumbers) {
  struct Case {
    int Errno;
    pc::Dos_Error Dos;
  };
  for (Case c : {Case{ENOENT, 3}, Case{ENOTDIR, 3}, Case{ELOOP, 3}, Case{ENAMETOOLONG, 3},
                 Case{EMFILE, 4}, Case{ENFILE, 4}, Case{EACCES, 5}, Case{EPERM, 5}, Case{EROFS, 5},
                 Case{EISDIR, 5}, Case{EIO, 5}, Case{ETXTBSY, 5}, Case{ENXIO, 152}}) {
    EXPECT_EQ(pc::Dos_Open_Error(c.Errno), c.Dos) << "errno " << c.Errno;
  }
}

TEST(Printer_Device_Errors, WriteErrnoGivesCriticalErrorNumbers) {
  struct Case {
    int Errno;
    pc::Dos_Error Dos;
  };
  for (Case c :
       {Case{ENOSPC, 159}, Case{EDQUOT, 159}, Case{EFBIG, 159}, Case{EAGAIN, 152}, Case{ENXIO, 152},
        Case{ENODEV, 152}, Case{EPIPE, 152}, Case{EIO, 160}, Case{EBADF, 160}, Case{EINVAL, 160}}) {
    EXPECT_EQ(pc::Dos_Write_Error(c.Errno), c.Dos) << "errno " << c.Errno;
  }
}

}  // namespace
