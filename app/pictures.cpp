/*
 * Unpacks run-length coded screen pictures into text memory. Show_Picture pairs the colour or mono
 * image with the segment of the same display, and Unpack_Screen passes the bytes to a
 * Screen_Decoder, which reads them once from front to back. A code changes the attribute, starts a
 * new line or writes cells, so attribute and position carry over from one code to the next.
 */
#include <algorithm>
#include <cstddef>

#include <tabrino/app/picture_coding.h>
#include <tabrino/app/pictures.h>
#include <tabrino/cp437.h>
#include <tabrino/screen.h>

namespace tabrino {

// The images themselves are generated from app/pictures/*.txt by tools/make_pictures.

namespace {

constexpr std::uint8_t Blink_Bit = 0x80;

// Decoding state. Cells that would fall past the end of text memory are dropped, so no image,
// however it is coded, writes outside it.
class Screen_Decoder {
 public:
  explicit Screen_Decoder(pc::Text_Memory& memory) : memory_(memory) {}

  void Decode(std::span<const std::uint8_t> bytes) {
    for (std::size_t next = 0; next < bytes.size();) {
      const std::uint8_t code = bytes[next++];
      const std::size_t operands = Operand_Count(code);
      // next never exceeds the size here, so the subtraction cannot wrap.
      if (bytes.size() - next < operands) return;  // a truncated operand ends the image
      Apply(code, bytes.subspan(next, operands));
      next += operands;
    }
  }

 private:
  static std::size_t Operand_Count(std::uint8_t code) {
    if (code == picture_code::Blank_Run) return 1;
    if (code == picture_code::Char_Run) return 2;
    return 0;
  }

  void Apply(std::uint8_t code, std::span<const std::uint8_t> operands) {
    if (code <= picture_code::Last_Foreground) {
      // The mask keeps the background but drops blink: 0xC0 with code 0x0F gives 0x4F.
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | code);
    } else if (code <= picture_code::Last_Background) {
      const auto background =
          static_cast<std::uint8_t>((code - picture_code::First_Background) << 4);
      // Keeps blink and foreground: 0x0E with background 1 gives 0x1E.
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | background);
    } else if (code == picture_code::Line_End) {
      // Counted from the line start, not the write position: after 100 blanks from cell 0 the next
      // line still starts at cell 80.
      line_start_ += pc::Columns;
      position_ = line_start_;
    } else if (code == picture_code::Blank_Run) {
      // Runs are coded as length less one, so operands 0 to 255 give 1 to 256 cells.
      Write(' ', operands[0] + 1U);
    } else if (code == picture_code::Char_Run) {
      Write(operands[1], operands[0] + 1U);
    } else if (code == picture_code::Blink_Toggle) {
      attribute_ ^= Blink_Bit;
    } else {
      Write(code, 1);
    }
  }

  void Write(std::uint8_t ch, std::size_t count) {
    if (position_ < memory_.size()) {
      const std::size_t written = std::min(count, memory_.size() - position_);
      std::fill_n(memory_.begin() + static_cast<std::ptrdiff_t>(position_), written,
                  pc::Cell{pc::Cp437_Cell_Char(ch), attribute_});
    }
    // Advances by the full count even when cells were dropped, so later cells on that line stay
    // past the end too.
    position_ += count;
  }

  pc::Text_Memory& memory_;
  std::uint8_t attribute_ = 0x00;
  std::size_t line_start_ = 0;
  std::size_t position_ = 0;
};

void Show_Picture(std::span<const std::uint8_t> colour, std::span<const std::uint8_t> mono) {
  const bool colour_display = Is_Colour_Display();
  const std::span<const std::uint8_t> image = colour_display ? colour : mono;
  pc::Text_Memory& memory =
      pc::The_Machine().Segment(colour_display ? pc::Colour_Segment : pc::Mono_Segment);
  Unpack_Screen(image, memory, static_cast<std::uint16_t>(image.size()));
}

}  // namespace

void Unpack_Screen(std::span<const std::uint8_t> image, pc::Text_Memory& destination,
                   std::uint16_t length) {
  // A length beyond the image is read as the image's end.
  const auto bytes = image.first(std::min<std::size_t>(length, image.size()));
  Screen_Decoder(destination).Decode(bytes);
}

void Show_Title_Screen() {
  Show_Picture(Title_Image_Colour(), Title_Image_Mono());
}
void Show_Form_Screen() {
  Show_Picture(Form_Image_Colour(), Form_Image_Mono());
}

}  // namespace tabrino
