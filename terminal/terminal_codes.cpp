#include "terminal_codes.h"

#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include <tabrino/cp437.h>

#include "terminal_terminfo.h"

namespace tabrino {
inline namespace pc {

namespace {

// One ECMA-48 SGR sequence: ESC [ digits and semicolons m.
bool Is_Sgr(const std::string& code) {
  if (code.size() < 3 || code.compare(0, 2, "\x1b[") != 0 || code.back() != 'm') return false;
  return std::all_of(code.begin() + 2, code.end() - 1,
                     [](char ch) { return Is_Digit(ch) || ch == ';'; });
}

std::string Without(std::string code, const std::string& part) {
  if (part.empty()) return code;
  for (auto at = code.find(part); at != std::string::npos; at = code.find(part)) {
    code.erase(at, part.size());
  }
  return code;
}

void Read_Attribute_Codes(Renderer_Codes& codes, Colour_Depth depth) {
  // sgr0 may also switch back to the normal character set, which the renderer keeps apart.
  codes.Reset = Without(terminfo::String("sgr0"), terminfo::String("rmacs"));
  codes.Bold = terminfo::String("bold");
  codes.Underline = terminfo::String("smul");
  codes.Reverse = terminfo::String("rev");
  codes.Blink = terminfo::String("blink");
  codes.Invisible = terminfo::String("invis");
  // Some entries turn underline or standout off with a full reset, which is no help here.
  std::string sgr0 = terminfo::String("sgr0");
  auto single_off = [&](const char* name) {
    std::string code = terminfo::String(name);
    return code == sgr0 || code == codes.Reset ? std::string() : code;
  };
  codes.Underline_Off = single_off("rmul");
  if (terminfo::String("smso") == codes.Reverse) codes.Reverse_Off = single_off("rmso");
  codes.Default_Colours = terminfo::String("op");
  int colours = depth == Colour_Depth::None ? 0 : std::min(terminfo::Number("colors"), 16);
  for (int colour = 0; colour < colours; ++colour) {
    codes.Foreground[colour] = terminfo::Format("setaf", colour);
    codes.Background[colour] = terminfo::Format("setab", colour);
  }
  std::vector<const std::string*> all = {
      &codes.Bold,      &codes.Underline,     &codes.Reverse,     &codes.Blink,
      &codes.Invisible, &codes.Underline_Off, &codes.Reverse_Off, &codes.Default_Colours};
  for (int colour = 0; colour < colours; ++colour) {
    all.push_back(&codes.Foreground[colour]);
    all.push_back(&codes.Background[colour]);
  }
  codes.Sgr_Merges = Is_Sgr(codes.Reset) && std::all_of(all.begin(), all.end(), [](auto code) {
                       return code->empty() || Is_Sgr(*code);
                     });
  codes.Moves_In_Standout = terminfo::Flag("msgr");
}

using Two_Parameter_Code = std::function<std::string(int, int)>;

// tiparm formats with printf, and the renderer weighs hundreds of moves a frame: each code is
// filled once for its parameters and kept (up to 16,384 of them; past that the store starts over).
Two_Parameter_Code Remembered(Two_Parameter_Code fill) {
  constexpr std::size_t Most_Kept = 1 << 14;
  auto known = std::make_shared<std::unordered_map<std::uint64_t, std::string>>();
  return [fill = std::move(fill), known](int first, int second) {
    std::uint64_t key =
        std::uint64_t{static_cast<std::uint32_t>(first)} << 32 | static_cast<std::uint32_t>(second);
    auto found = known->find(key);
    if (found != known->end()) return found->second;
    if (known->size() >= Most_Kept) known->clear();
    return known->emplace(key, fill(first, second)).first->second;
  };
}

void Read_Movement_Codes(Renderer_Codes& codes, bool repeats) {
  codes.Move_To = Remembered([cup = terminfo::String("cup")](int row, int column) {
    return terminfo::Fill(cup, row, column);
  });
  codes.Home = terminfo::String("home");
  if (std::string hpa = terminfo::String("hpa"); !hpa.empty()) {
    codes.Column_To = [fill = Remembered([hpa](int column, int) {
                         return terminfo::Fill(hpa, column);
                       })](int column) { return fill(column, 0); };
  }
  if (std::string cuf = terminfo::String("cuf"); !cuf.empty()) {
    // One column to the right is a step of its own (cuf1), a byte shorter in most entries.
    auto fill = Remembered([cuf](int count, int) { return terminfo::Fill(cuf, count); });
    codes.Forward = [fill, one = terminfo::String("cuf1")](int count) {
      std::string code = fill(count, 0);
      return count == 1 && !one.empty() && one.size() < code.size() ? one : code;
    };
  }
  // rep names the character and the whole count; used where it sends the character first and
  // then a code that repeats it.
  constexpr int Probe = 'x';
  std::string rep = repeats ? terminfo::String("rep") : std::string();
  std::string probe = rep.empty() ? std::string() : terminfo::Fill(rep, Probe, 3);
  if (probe.size() > 1 && probe[0] == Probe) {
    codes.Repeat_Last = [rep](int count) {
      return terminfo::Fill(rep, Probe, count + 1).substr(1);
    };
  }
  codes.Erase_Line = terminfo::String("el");
  codes.Erase_Below = terminfo::String("ed");
  codes.Erase_Takes_Background = terminfo::Flag("bce");
  codes.Wraps_Safely = terminfo::Flag("am") && terminfo::Flag("xenl");
  // Where the entry can turn automatic margins off, the terminal back end does so for the run.
  codes.Wraps_At_Once =
      terminfo::Flag("am") && !terminfo::Flag("xenl") && terminfo::String("rmam").empty();
  codes.Insert_One = terminfo::String("ich1");
  if (codes.Insert_One.empty()) codes.Insert_One = terminfo::Format("ich", 1);
  codes.Insert_On = terminfo::String("smir");
  codes.Insert_Off = terminfo::String("rmir");
}

// One locale's character set, held for as long as the codes are read.
using Locale_Handle = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

Locale_Handle Open_Locale(const char* name) {
  locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
  if (locale == locale_t{}) locale = newlocale(LC_CTYPE_MASK, "C", locale_t{});
  return {locale, freelocale};
}

void Read_Glyphs(Renderer_Codes& codes, const char* locale_name) {
  Locale_Handle held = locale_name != nullptr
                           ? Open_Locale(locale_name)
                           : Locale_Handle(duplocale(uselocale(locale_t{})), freelocale);
  locale_t locale = held.get();
  if (locale == locale_t{} || Writes_Utf8(locale)) return;
  codes.Alternate_On = terminfo::String("smacs");
  codes.Alternate_Off = terminfo::String("rmacs");
  codes.Alternate_Enable = terminfo::String("enacs");
  bool alternate = !codes.Alternate_On.empty() && !codes.Alternate_Off.empty();
  codes.Glyphs = Eight_Bit_Glyphs(locale, alternate ? terminfo::String("acsc") : std::string());
  codes.Alternate_By_Sgr = Is_Sgr(codes.Alternate_On);
}

}  // namespace

Renderer_Codes Read_Renderer_Codes(const Display_Profile& profile, const char* locale_name) {
  Renderer_Codes codes;
  for (int attribute = 0; attribute < 256; ++attribute) {
    codes.Looks[attribute] = Map_Attribute(static_cast<std::uint8_t>(attribute), profile.Depth);
  }
  Read_Attribute_Codes(codes, profile.Depth);
  Read_Movement_Codes(codes, profile.Repeats);
  Read_Glyphs(codes, locale_name);
  return codes;
}

Renderer_Codes Read_Renderer_Codes(Colour_Depth depth) {
  Display_Profile profile;
  profile.Depth = depth;
  return Read_Renderer_Codes(profile, nullptr);
}

}  // namespace pc
}  // namespace tabrino
