#pragma once

#include <cstdint>

namespace tabrino {

// The byte codes of a run-length-coded screen image, shared by the decoder and by the tool that
// codes the pictures.
namespace picture_code {
constexpr std::uint8_t Last_Foreground = 15;   // 0 to 15: foreground, blink cleared
constexpr std::uint8_t First_Background = 16;  // 16 to 23: background
constexpr std::uint8_t Last_Background = 23;
constexpr std::uint8_t Line_End = 24;
constexpr std::uint8_t Blank_Run = 25;  // then n: n + 1 blanks
constexpr std::uint8_t Char_Run = 26;   // then n and c: n + 1 cells of c
constexpr std::uint8_t Blink_Toggle = 27;
constexpr std::uint8_t First_Plain_Char = 28;  // 28 to 255: one cell of that character
constexpr int Longest_Run = 256;
}  // namespace picture_code

}  // namespace tabrino
