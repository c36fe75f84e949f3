#pragma once

#include <cstdint>
#include <span>

#include <tabrino/pc.h>

namespace tabrino {

// Decodes a run-length-coded screen image straight into text memory.
void Unpack_Screen(std::span<const std::uint8_t> image, pc::Text_Memory& destination,
                   std::uint16_t length);
void Show_Title_Screen();
void Show_Form_Screen();

// The four stored images.
std::span<const std::uint8_t> Title_Image_Colour();
std::span<const std::uint8_t> Title_Image_Mono();
std::span<const std::uint8_t> Form_Image_Colour();
std::span<const std::uint8_t> Form_Image_Mono();

}  // namespace tabrino
