/*
 * Turns terminal bytes into queued keys, pointer state and a break flag. Take waits, reads and
 * feeds the decoder, then drains the events it has finished; Feed does the same for bytes handed
 * in without a descriptor. Keys and pointer belong to the object, while the break flag is shared
 * by the whole process.
 */
#include "terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "terminal_restore.h"

namespace tabrino {
inline namespace pc {

namespace {

using namespace std::chrono_literals;
namespace restore = terminal_restore;

constexpr std::uint8_t Ctrl_Break = 3;
constexpr std::size_t Read_Size = 512;

// The terminal has gone away: end as a hang-up does, even when hang-ups are ignored.
[[noreturn]] void End_Without_Terminal() {
  restore::Restore_All();
  raise(SIGHUP);
  // Reached when the raised signal is ignored or its handler returns; the status is then 129.
  _exit(128 + SIGHUP);
}

}  // namespace

Terminal_Input::Terminal_Input(int input_fd, int wake_fd, const char* locale_name)
    : input_fd_(input_fd), wake_fd_(wake_fd), decoder_(locale_name) {}

bool Terminal_Input::Take(std::chrono::milliseconds longest_wait) {
  auto wait = longest_wait;
  if (auto deadline = decoder_.Deadline()) {
    // Rounded up so that poll does not end just short of the deadline: 24.3 ms left waits 25.
    auto until =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    // A deadline already past gives a negative time, which poll would take as endless, hence the
    // floor of 0.
    if (wait < 0ms || until < wait) wait = std::max(until, 0ms);
  }
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  int ready = poll(fds, 2, static_cast<int>(wait.count()));
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    while (read(wake_fd_, drain, sizeof drain) > 0) {
    }
  }
  auto now = std::chrono::steady_clock::now();
  bool took = false;
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char bytes[Read_Size];
    ssize_t count = read(input_fd_, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), now);
      took = true;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      End_Without_Terminal();
    }
  }
  // Runs even when nothing was read, since time alone can complete a lone Esc.
  Take_Events(now);
  return took;
}

void Terminal_Input::Take_Or_Wait_For(pollfd other, std::chrono::milliseconds longest) {
  pollfd fds[3] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}, other};
  // The result goes unused: this poll only sleeps, and Take polls again to see what is ready.
  poll(fds, 3, longest < 0ms ? -1 : static_cast<int>(longest.count()));
  Take(0ms);
}

void Terminal_Input::Feed(std::string_view bytes, Steady_Time now) {
  decoder_.Feed(bytes, now);
  Take_Events(now);
}

void Terminal_Input::Take_Events(Steady_Time now) {
  while (auto event = decoder_.Next(now)) Take_Event(*event);
}

void Terminal_Input::Take_Event(const Terminal_Event& event) {
  if (event.What == Terminal_Event::Mouse) {
    pointer_.Report(event);
    pointer_moved_ = true;
  } else if (event.Char == Ctrl_Break) {
    restore::Flags().Interrupt = true;  // ahead of every key that waits
  } else if (keys_.size() < Max_Type_Ahead) {
    keys_.push_back({event.Char, event.Scan, event.Typed});
  }
}

bool Terminal_Input::Break_Waiting() {
  return restore::Flags().Interrupt;
}

bool Terminal_Input::Take_Break() {
  // Reads and clears in one step, so a break arriving in between is not lost.
  return restore::Flags().Interrupt.exchange(false);
}

std::optional<Key_Press> Terminal_Input::Take_Key() {
  if (keys_.empty()) return std::nullopt;
  Key_Press key = keys_.front();
  keys_.pop_front();
  return key;
}

Mouse_Reading Terminal_Input::Read_Pointer() {
  pointer_moved_ = false;
  return pointer_.Read();
}

}  // namespace pc
}  // namespace tabrino
