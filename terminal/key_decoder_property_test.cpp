// The key decoder's promise about pauses (terminal/key_decoder_test_property.h) on many random
// cases: known keys cut anywhere with pauses up to 900 ms, and text typed after them.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/key_decoder.h"
#include "terminal/key_decoder_test_bytes.h"
#include "terminal/key_decoder_test_property.h"

using namespace tabrino;

namespace {

using key_decoder_test::Shown;

// Overloads the imported byte version and calls it for every read, so a failed case prints with
// the pauses and bytes needed to replay it.
std::string Shown(const key_property::Case& c) {
  std::string text = c.Name + ":";
  for (const key_property::Read& read : c.Reads) {
    text += " +" + std::to_string(read.After.count()) + "ms \"" + Shown(read.Bytes) + "\"";
  }
  return text;
}

TEST(Key_Decoder_Property, CutKeysStayKeysAndTypingArrivesWhole) {
  // The fixed seed draws the same cases on every run, so a failure can be repeated.
  std::mt19937 random(20261225);
  key_property::Source next = [&](std::uint32_t bound) {
    return static_cast<std::uint32_t>(random() % bound);
  };
  int failures = 0;
  // Five failed cases end the loop, so a broken decoder doesn't print thousands of them.
  for (int round = 0; round < 20000 && failures < 5; ++round) {
    key_property::Case c = key_property::Draw_Case(next);
    // Each round needs its own decoder, as half a sequence left by one case would change the next.
    pc::Key_Decoder decoder;
    decoder.Load_Terminfo_Keys(key_property::Xterm_Lookup);
    std::string keys = key_property::Keys_Of(
        c, [&](std::string_view bytes, pc::Steady_Time now) { decoder.Feed(bytes, now); },
        [&](pc::Steady_Time now) { return key_property::Decoder_Keys(decoder, now); });
    if (keys == c.Expected) continue;
    ++failures;
    ADD_FAILURE() << Shown(c) << "\n  gave " << Shown(keys) << ", not " << Shown(c.Expected);
  }
}

}  // namespace
