/*
 * Tests the printer device against real file system objects and expects DOS error numbers, with 0
 * for success. The fixture gives each test a temporary folder, in which the test places a file,
 * folder, link or FIFO as LPT1 before opening the device and writing to it. The last two tests
 * call the errno translations directly, covering codes that are hard to provoke on disk. The tests
 * need POSIX calls, and one case needs /dev/full.
 */
#include "platform/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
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
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string File_Text(const fs::path& path) {
  // Binary mode keeps the CR LF pairs as written; a file that cannot be opened gives an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Printer_Device_On_Disk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tabrino-printer-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Lpt1() const { return folder_ / "LPT1"; }

  fs::path folder_;
};

TEST_F(Printer_Device_On_Disk, TwoRunsAppendToLpt1InTheWorkingFolder) {
  // The working folder and the umask belong to the whole process. Both are put back before the
  // file is examined, and the loop uses EXPECT, not ASSERT, so that a failure cannot skip this.
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const mode_t previous_mask = ::umask(022);
  for (const char* line : {"FIRST RUN\r\n", "SECOND RUN\r\n"}) {
    // Each pass destroys its device, so the second run opens an existing file and must append to
    // it, not truncate it.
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
  // /dev/full opens but refuses every write with ENOSPC, hence 0 and then 159. The others already
  // fail at the open, and their writes must repeat that number: the link to itself gives ELOOP, so
  // 3 both times.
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
    // Removes a link itself and not its target, so /dev/full is untouched; without this the next
    // Prepare would find the name taken.
    fs::remove_all(Lpt1());
    c.Prepare(Lpt1());
    pc::Printer_Device device(Lpt1().string());
    EXPECT_EQ(device.Open(), c.Open_Result);
    EXPECT_EQ(device.Is_Open(), c.Open_Result == 0);
    EXPECT_EQ(device.Write("  AB0001\r\n"), c.Write_Result);
    EXPECT_EQ(device.Write("\r\n"), c.Write_Result);  // and again on every later line
  }
}

TEST_F(Printer_Device_On_Disk, PathThroughAFileIsNotFound) {
  // The temporary stream is closed at the end of the statement. A plain file in the place of a
  // folder makes the open fail with ENOTDIR, which maps to 3.
  std::ofstream(folder_ / "plain").put('x');
  pc::Printer_Device device((folder_ / "plain" / "LPT1").string());
  EXPECT_EQ(device.Open(), 3);
}

TEST_F(Printer_Device_On_Disk, WriteBeforeAnyOpenIsAnInvalidHandle) {
  pc::Printer_Device device(Lpt1().string());
  EXPECT_EQ(device.Write("X\r\n"), 6);
  EXPECT_FALSE(fs::exists(Lpt1()));
}

// Without SIGPIPE ignored the process would die here instead of seeing the error.
TEST_F(Printer_Device_On_Disk, ReaderLeavingTheFifoIsNotReadyAndTheProgramLives) {
  ASSERT_EQ(::mkfifo(Lpt1().c_str(), 0666), 0);
  // The reader has to come first, since a FIFO without one fails to open with 152. O_NONBLOCK lets
  // the read end open while there is no writer yet.
  int reader = ::open(Lpt1().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pc::Printer_Device device(Lpt1().string());
  ASSERT_EQ(device.Open(), 0);
  EXPECT_EQ(device.Write("LINE\r\n"), 0);
  char received[16] = {};
  // Four letters and CR LF make 6 bytes, few enough for the pipe to hold, so one thread can write
  // and then read.
  EXPECT_EQ(::read(reader, received, sizeof received), 6);
  ::close(reader);
  // With the last reader gone the write gives EPIPE, which maps to 152.
  EXPECT_EQ(device.Write("LOST\r\n"), 152);
}

// Changed inside a signal handler, hence atomic.
std::atomic<int> alarms{0};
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
  // Clears O_NONBLOCK, so the reader waits for data; otherwise an empty pipe would return -1 and
  // end its loop early.
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);

  // One MiB is far more than a pipe holds by default, so the write must block.
  std::string sent(1 << 20, '\0');
  // The pattern repeats every 23 bytes, which does not divide 4096: losing one chunk of that size
  // shifts the letters by 2 and shows in the comparison.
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
  // The handler must be in place before the timer starts and until it has stopped, because an
  // unhandled SIGALRM ends the process.
  sigaction(SIGALRM, &action, &previous_action);
  // First expiry and interval are both 500 microseconds.
  itimerval every_half_ms = {{0, 500}, {0, 500}};
  setitimer(ITIMER_REAL, &every_half_ms, nullptr);

  pc::Dos_Error result = device.Write(sent);

  itimerval off = {};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previous_action, nullptr);
  // Only after the join may this thread read what the other has received.
  slow_reader.join();
  ::close(reader);

  EXPECT_EQ(result, 0);
  // Shows that signals did arrive, without which the test would prove nothing about interruptions.
  EXPECT_GT(alarms.load(), 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both megabyte strings.
  EXPECT_TRUE(received == sent) << "received " << received.size() << " of " << sent.size();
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
  // The same errno can differ from its open number: EIO is 5 on opening but 160 on writing, while
  // ENXIO is 152 for both.
  for (Case c :
       {Case{ENOSPC, 159}, Case{EDQUOT, 159}, Case{EFBIG, 159}, Case{EAGAIN, 152}, Case{ENXIO, 152},
        Case{ENODEV, 152}, Case{EPIPE, 152}, Case{EIO, 160}, Case{EBADF, 160}, Case{EINVAL, 160}}) {
    EXPECT_EQ(pc::Dos_Write_Error(c.Errno), c.Dos) << "errno " << c.Errno;
  }
}

}  // namespace
