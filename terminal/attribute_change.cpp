/*
 * Builds the bytes that take a terminal from one set of attributes to another. Attribute_Change
 * decides whether a reset is unavoidable, has Reset_Or_Change collect the codes with a reset and,
 * where allowed, without one, and keeps the shorter string. Joined then writes the codes one after
 * another or folds them into a single sequence. Nothing is remembered between calls, so the caller
 * has to know what the terminal shows.
 */
#include "attribute_change.h"

#include <string_view>

#include "fixed_capacity.h"

namespace tabrino {
inline namespace pc {

namespace {

constexpr std::string_view Csi = "\x1b[";
// A reset or three turn-offs, five attributes and two colours; a turn-off and the same
// attribute's turn-on never come together, so eight is the most.
constexpr std::size_t Most_Parts = 8;

// "ESC [ 1 ; 2 m" gives "1;2"; a bare "ESC [ m" gives "0".
std::string_view Sgr_Parameters(const std::string& code) {
  // Cuts by length alone: the code must begin with the two bytes of Csi and end in one final byte.
  // The result points into the code, which must outlive it.
  std::string_view parameters(code);
  parameters.remove_prefix(Csi.size());
  parameters.remove_suffix(1);
  return parameters.empty() ? std::string_view("0") : parameters;
}

std::string Joined(const Renderer_Codes& codes,
                   const Fixed_List<const std::string*, Most_Parts>& parts) {
  std::string code;
  if (parts.Size() == 1 || !codes.Sgr_Merges) {
    for (std::size_t i = 0; i < parts.Size(); ++i) code += *parts[i];
    return code;
  }
  // A reset "ESC [ m" and bold "ESC [ 1 m" become "ESC [ 0 ; 1 m", six bytes instead of seven.
  code = Csi;
  for (std::size_t i = 0; i < parts.Size(); ++i) {
    if (i > 0) code += ';';
    code += Sgr_Parameters(*parts[i]);
  }
  code += 'm';
  return code;
}

std::string Reset_Or_Change(const Renderer_Codes& codes, const Terminal_Attributes& from,
                            const Terminal_Attributes& to, bool reset) {
  bool fg_to_default = to.Foreground == Default_Colour && from.Foreground != Default_Colour;
  bool bg_to_default = to.Background == Default_Colour && from.Background != Default_Colour;
  // What is still on after the turn-offs: nothing after a reset, so every wanted attribute is sent
  // again.
  Terminal_Attributes base = reset ? Terminal_Attributes{} : from;
  // One code takes both colours back to the default, so when only the foreground goes to default,
  // an unchanged background must be sent again after it.
  bool colours_reset = reset || fg_to_default || bg_to_default;
  Fixed_List<const std::string*, Most_Parts> parts("the list of attribute codes");
  // The list holds pointers, so only strings that outlive it, such as those in codes, may be
  // added.
  auto add = [&](const std::string& code) { parts.Add(&code); };
  if (reset) {
    add(codes.Reset);
  } else {
    // Bold, blink and invisible have no turn-off here: Attribute_Change forces a reset when one of
    // them must go, or when a turn-off needed below is empty.
    if (from.Underline && !to.Underline) add(codes.Underline_Off);
    if (from.Reverse && !to.Reverse) add(codes.Reverse_Off);
    if (fg_to_default || bg_to_default) add(codes.Default_Colours);
  }
  if (to.Bold && !base.Bold) add(codes.Bold);
  if (to.Underline && !base.Underline) add(codes.Underline);
  if (to.Reverse && !base.Reverse) add(codes.Reverse);
  if (to.Blink && !base.Blink) add(codes.Blink);
  if (to.Invisible && !base.Invisible) add(codes.Invisible);
  if (to.Foreground != Default_Colour && (colours_reset || to.Foreground != from.Foreground)) {
    add(codes.Foreground[to.Foreground]);
  }
  if (to.Background != Default_Colour && (colours_reset || to.Background != from.Background)) {
    add(codes.Background[to.Background]);
  }
  return Joined(codes, parts);
}

}  // namespace

std::string Attribute_Change(const Renderer_Codes& codes,
                             const std::optional<Terminal_Attributes>& known_from,
                             const Terminal_Attributes& to) {
  Terminal_Attributes from = known_from.value_or(Terminal_Attributes{});
  bool fg_to_default = to.Foreground == Default_Colour && from.Foreground != Default_Colour;
  bool bg_to_default = to.Background == Default_Colour && from.Background != Default_Colour;
  bool must_reset = !known_from || (from.Bold && !to.Bold) || (from.Blink && !to.Blink) ||
                    (from.Invisible && !to.Invisible) ||
                    (from.Underline && !to.Underline && codes.Underline_Off.empty()) ||
                    (from.Reverse && !to.Reverse && codes.Reverse_Off.empty()) ||
                    ((fg_to_default || bg_to_default) && codes.Default_Colours.empty());
  std::string with_reset = Reset_Or_Change(codes, from, to, true);
  if (must_reset) return with_reset;
  std::string without = Reset_Or_Change(codes, from, to, false);
  // Going from underlined, reversed and coloured to plain takes three turn-offs but a single
  // reset. A tie goes to the change without a reset.
  return without.size() <= with_reset.size() ? without : with_reset;
}

}  // namespace pc
}  // namespace tabrino
