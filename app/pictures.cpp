#include "app/pictures.h"

#include "console/screen.h"

void Unpack_Screen(std::span<const std::uint8_t>, pc::Text_Memory&, std::uint16_t) {}
void Show_Title_Screen() {}
void Show_Form_Screen() {}
std::span<const std::uint8_t> Title_Image_Colour() { return {}; }
std::span<const std::uint8_t> Title_Image_Mono() { return {}; }
std::span<const std::uint8_t> Form_Image_Colour() { return {}; }
std::span<const std::uint8_t> Form_Image_Mono() { return {}; }
