// Typing's promise carried to the engine: any string of printable characters of one cell, of
// any script, typed one character a read 30 ms apart into a UTF-8 field long enough for it,
// is stored exactly. The terminal's bytes go through the key decoder; the key presses it
// gives go to the form through the test driver.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include <tabrino/cp437.h>
#include <tabrino/form_object.h>
#include <tabrino/test_driver.h>
#include <tabrino/unicode.h>

#include "terminal/key_decoder.h"

using namespace tabrino;
using namespace std::chrono_literals;

namespace {

// Blocks of many scripts, each drawn from alike; what is not one printable cell is left out.
constexpr std::pair<char32_t, char32_t> Blocks[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},   {0x180, 0x24F},   {0x370, 0x3FF},
    {0x400, 0x4FF},   {0x530, 0x58F},   {0x5D0, 0x5EA},   {0x620, 0x64A},   {0x10A0, 0x10FF},
    {0x1E00, 0x1EFF}, {0x20A0, 0x20C0}, {0x2190, 0x21FF}, {0x2500, 0x259F}, {0xE01, 0xE30},
};

std::u32string Random_Text(std::mt19937& random, std::size_t length) {
  std::u32string text;
  while (text.size() < length) {
    const auto& [first, last] = Blocks[random() % std::size(Blocks)];
    const char32_t ch = first + static_cast<char32_t>(random() % (last - first + 1));
    if (pc::Is_Single_Width(ch)) text += ch;
  }
  return text;
}

std::string Utf8(const std::u32string& text) {
  std::string bytes;
  for (char32_t ch : text) pc::Append_Utf8(bytes, ch);
  return bytes;
}

TEST(Utf8_Text_Field_Property, PrintableTextTypedAKeyAt30MsIsStoredExactly) {
  std::mt19937 random(20261225);
  int failures = 0;
  for (int round = 0; round < 200 && failures < 5; ++round) {
    const std::u32string text = Random_Text(random, 1 + random() % 120);
    pc::Key_Decoder decoder;
    Test_Driver driver;
    pc::Steady_Time now{};
    for (char32_t ch : text) {
      std::string bytes;
      pc::Append_Utf8(bytes, ch);
      now += 30ms;
      decoder.Feed(bytes, now);
      while (auto event = decoder.Next(now)) {
        driver.Machine().Script_Key(pc::Key_Press{event->Char, event->Scan, event->Typed});
      }
    }
    driver.Press("F10");
    std::string name;
    Run_Outcome end = driver.Run([&] {
      Screen_Form form;
      form.Add_Text_Field("name", {1, 3}, name, std::string(40, '*'), 255);
      form.Run();
    });
    if (end.How == Run_Outcome::Returned && name == Utf8(text) && driver.Beeps() == 0) continue;
    ++failures;
    ADD_FAILURE() << "typed \"" << Utf8(text) << "\", stored \"" << name << "\", " << driver.Beeps()
                  << " beeps, " << Describe(end);
  }
}

}  // namespace
