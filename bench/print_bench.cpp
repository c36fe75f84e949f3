// 9999 labels through the real printer device into a file, against a floor of plain write
// calls with the same byte counts; also counts heap allocations while the labels print.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/printing.h>
#include <tabrino/virtual_machine.h>

#include "terminal/printer_device.h"

using namespace tabrino;

namespace {

std::size_t allocations = 0;

}  // namespace

// Out of line, so the compiler never pairs an inlined malloc with a delete, or new with free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept {
  std::free(block);
}
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

namespace fs = std::filesystem;

constexpr int Label_Count = 9999;
constexpr int Lines_Per_Label = 6;
constexpr std::uint8_t Column = 50;
constexpr std::size_t Text_Line_Bytes = (Column - 1) + 30 + 2;  // margin, body, CR LF
constexpr std::size_t Label_Bytes = 5 * Text_Line_Bytes + 2;
constexpr std::size_t Run_Bytes = Label_Count * Label_Bytes;

// The virtual back end with its printer replaced by the real device.
class File_Printer_Machine : public pc::Virtual_Machine {
 public:
  explicit File_Printer_Machine(const fs::path& path) : device_(path.string()) {}
  pc::Dos_Error Open_Printer() override { return device_.Open(); }
  pc::Dos_Error Write_Printer(std::string_view bytes) override { return device_.Write(bytes); }

 private:
  pc::Printer_Device device_;
};

class Temporary_Folder {
 public:
  Temporary_Folder() {
    std::string pattern = (fs::temp_directory_path() / "tabrino-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~Temporary_Folder() { fs::remove_all(path_); }
  fs::path Lpt1() const { return path_ / "LPT1"; }

 private:
  fs::path path_;
};

void Fill_Settings() {
  Label_Settings = Label_Settings_Record{};
  Label_Settings.Code = "ABCDEFGHIJKLMNOP";
  Label_Settings.Date = 33310;
  Label_Settings.Start_Num = 1;
  Label_Settings.End_Num = Label_Count;
  Label_Settings.Column = Column;
  for (auto& line : Label_Settings.Text_Line) line = "THIRTY CHARACTERS OF LABEL TXT";
}

// Checks what one run left in the file, then empties it for the next run.
bool Check_And_Empty(benchmark::State& state, const fs::path& path) {
  state.PauseTiming();
  bool complete = fs::file_size(path) == Run_Bytes;
  fs::resize_file(path, 0);
  state.ResumeTiming();
  if (!complete) state.SkipWithError("the file does not hold exactly one run of labels");
  return complete;
}

void Report(benchmark::State& state, std::size_t allocations_seen) {
  const double lines = static_cast<double>(state.iterations()) * Label_Count * Lines_Per_Label;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Run_Bytes));
  state.counters["writes"] = Label_Count * Lines_Per_Label;
  state.counters["allocs_per_line"] = static_cast<double>(allocations_seen) / lines;
}

void Print_Labels_To_File(benchmark::State& state) {
  Temporary_Folder folder;
  File_Printer_Machine machine(folder.Lpt1());
  pc::Install(machine);
  Fill_Settings();
  Open_Printer_Channel();
  std::size_t allocations_seen = 0;
  for (auto _ : state) {
    std::size_t before = allocations;
    Print_Labels();
    allocations_seen += allocations - before;
    if (!Check_And_Empty(state, folder.Lpt1())) break;
  }
  Report(state, allocations_seen);
}

void Floor_Plain_Writes(benchmark::State& state) {
  Temporary_Folder folder;
  const std::string path = folder.Lpt1().string();
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) std::abort();
  const std::size_t at_start = allocations;
  const std::string text_line(Text_Line_Bytes, 'x');
  // The zero below only means something if this allocation was seen.
  if (allocations == at_start) state.SkipWithError("operator new is not being counted");
  std::size_t allocations_seen = 0;
  for (auto _ : state) {
    std::size_t before = allocations;
    for (int label = 0; label < Label_Count; ++label) {
      for (int line = 0; line < 5; ++line)
        benchmark::DoNotOptimize(::write(fd, text_line.data(), Text_Line_Bytes));
      benchmark::DoNotOptimize(::write(fd, "\r\n", 2));
    }
    allocations_seen += allocations - before;
    if (!Check_And_Empty(state, folder.Lpt1())) break;
  }
  ::close(fd);
  Report(state, allocations_seen);
}

BENCHMARK(Floor_Plain_Writes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Print_Labels_To_File)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
