#pragma once

// What the terminal sends, taken in: the bytes read (with a wake pipe that signals write to,
// so that a wait ends at once), decoded into keys and mouse reports; keys queue for the
// program, mouse reports move the pointer, and a Ctrl-Break (typed, or SIGINT) goes ahead of
// every key that waits.

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include <tabrino/pc.h>

#include "key_decoder.h"
#include "pointer_model.h"

namespace tabrino {
inline namespace pc {

class Terminal_Input {
 public:
  // At most this many keys wait to be read; later ones are dropped (Ctrl-Break is never
  // queued), so that no paste can fill the memory or bury the keys typed after it.
  static constexpr std::size_t Max_Type_Ahead = 4096;

  // Reads `input_fd` and drains `wake_fd` (either may be -1 where bytes are only fed); decodes
  // by the named locale's character set (Key_Decoder).
  Terminal_Input(int input_fd, int wake_fd, const char* locale_name);

  Key_Decoder& Decoder() { return decoder_; }
  Pointer_Model& Pointer() { return pointer_; }
  const Pointer_Model& Pointer() const { return pointer_; }

  // Waits up to `longest_wait` (negative: as long as it takes, but never past a lone Esc's
  // delay) and takes in what came. True when it read something from the terminal. A terminal
  // that has gone away ends the process as a hang-up does.
  bool Take(std::chrono::milliseconds longest_wait);
  // Waits up to `longest` for input, a signal or `other` (a device's readiness), then takes
  // in what input came.
  void Take_Or_Wait_For(pollfd other, std::chrono::milliseconds longest);
  // Bytes as the terminal sent them at `now`, and the events they complete.
  void Feed(std::string_view bytes, Steady_Time now);
  // The events that are complete at `now` (a lone Esc once its delay has passed).
  void Take_Events(Steady_Time now);

  bool Keys_Waiting() const { return !keys_.empty(); }
  std::size_t Keys_Count() const { return keys_.size(); }
  // A Ctrl-Break has come and waits to be read.
  static bool Break_Waiting();
  // Whether a Ctrl-Break waits, taking it.
  static bool Take_Break();
  // The next key for the program, the queue in order. A Ctrl-Break is no key: the machine
  // asks Take_Break first and ends the program there.
  std::optional<Key_Press> Take_Key();
  // Whether input waits that is not a key yet (a lone Esc before its delay).
  bool Undecided() const { return decoder_.Deadline().has_value(); }

  // A mouse report came since the pointer was last read.
  bool Pointer_Moved() const { return pointer_moved_; }
  Mouse_Reading Read_Pointer();

 private:
  void Take_Event(const Terminal_Event& event);

  int input_fd_;
  int wake_fd_;
  Key_Decoder decoder_;
  Pointer_Model pointer_;
  std::deque<Key_Press> keys_;
  bool pointer_moved_ = false;
};

}  // namespace pc
}  // namespace tabrino
