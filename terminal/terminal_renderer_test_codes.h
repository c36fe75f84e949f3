#pragma once

// The renderer's codes for an ANSI terminal with every way of saving bytes, as xterm's entry
// describes them but without a code to conceal with; a test or benchmark takes away or adds
// what it needs.

#include <cstdint>
#include <string>

#include "terminal/terminal_caps.h"
#include "terminal/terminal_renderer.h"

using namespace tabrino;

inline std::string Csi(const std::string& text) {
  return "\x1b[" + text;
}

inline pc::Renderer_Codes Ansi_Codes() {
  pc::Renderer_Codes codes;
  for (int attribute = 0; attribute < 256; ++attribute) {
    codes.Looks[attribute] =
        pc::Map_Attribute(static_cast<std::uint8_t>(attribute), pc::Colour_Depth::Sixteen);
  }
  codes.Reset = Csi("m");
  codes.Bold = Csi("1m");
  codes.Underline = Csi("4m");
  codes.Reverse = Csi("7m");
  codes.Blink = Csi("5m");
  codes.Underline_Off = Csi("24m");
  codes.Reverse_Off = Csi("27m");
  codes.Default_Colours = Csi("39;49m");
  for (int colour = 0; colour < 16; ++colour) {
    codes.Foreground[colour] = Csi(colour < 8 ? "3" + std::to_string(colour) + "m"
                                              : "9" + std::to_string(colour - 8) + "m");
    codes.Background[colour] = Csi(colour < 8 ? "4" + std::to_string(colour) + "m"
                                              : "10" + std::to_string(colour - 8) + "m");
  }
  codes.Sgr_Merges = true;
  codes.Move_To = [](int row, int column) {
    return Csi(std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  };
  codes.Home = Csi("H");
  codes.Column_To = [](int column) { return Csi(std::to_string(column + 1) + "G"); };
  codes.Forward = [](int count) { return Csi(std::to_string(count) + "C"); };
  codes.Repeat_Last = [](int count) { return Csi(std::to_string(count) + "b"); };
  codes.Erase_Line = Csi("K");
  codes.Erase_Below = Csi("J");
  codes.Erase_Takes_Background = true;
  codes.Wraps_Safely = true;
  return codes;
}
