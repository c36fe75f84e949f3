/*
 * Queues the bytes fed in and hands them back in order, one for each call of Next, as an event
 * whose Char is the byte itself; an empty queue gives no event.
 */
#include "platform/key_decoder.h"

namespace pc {
Key_Decoder::Key_Decoder() = default;
void Key_Decoder::Load_Terminfo_Keys(const std::function<const char*(const char*)>&) {}
void Key_Decoder::Feed(std::string_view bytes, Steady_Time now) {
  pending_ += bytes;
  pending_since_ = now;
}
std::optional<Terminal_Event> Key_Decoder::Next(Steady_Time) {
  if (pending_.empty()) return std::nullopt;
  Terminal_Event event;
  event.Char = static_cast<std::uint8_t>(pending_.front());
  pending_.erase(0, 1);
  return event;
}
std::optional<Steady_Time> Key_Decoder::Deadline() const { return std::nullopt; }
}  // namespace pc
