#include "screen_svg.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <tabrino/cp437.h>
#include <tabrino/unicode.h>

namespace tabrino {

namespace {

// The 16 colours of the PC's text screen, as a VGA shows them.
constexpr std::array<std::string_view, 16> Palette = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
constexpr int Baseline = 16;  // of a 17-pixel font in a 20-pixel row
constexpr std::uint8_t Blink_Bit = 0x80;
constexpr std::uint8_t Bright_Bit = 0x08;
constexpr std::uint8_t Cursor_Off_Bit = 0x20;
constexpr int Colour_Scan_Lines = 8;
constexpr int Mono_Scan_Lines = 14;

// How a cell shows: its foreground and background colour, and what else the screen adds.
struct Look {
  int Fore = 7;
  int Back = 0;
  bool Blink = false;
  bool Underline = false;
  bool operator==(const Look&) const = default;
};

Look Colour_Look(std::uint8_t attribute) {
  return {attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & Blink_Bit) != 0, false};
}

// As the monochrome adapter shows an attribute: a lit background is reverse video, a dark
// foreground on black shows nothing, foreground 1 on black is underlined, bit 3 brightens.
Look Mono_Look(std::uint8_t attribute) {
  const int fore = attribute & 0x07;
  const bool blink = (attribute & Blink_Bit) != 0;
  if ((attribute & 0x70) != 0) return {0, 7, blink, false};
  if (fore == 0) return {0, 0, blink, false};
  return {(attribute & Bright_Bit) != 0 ? 15 : 7, 0, blink, fore == 1};
}

// The block characters are drawn as rectangles, so that they meet without a font's gaps.
struct Block {
  int Left, Top, Width, Height;  // in tenths of the cell: full block 0, 0, 10, 10
};
struct Block_Character {
  char32_t Ch;
  Block Shape;
};
constexpr std::array<Block_Character, 5> Block_Characters = {{
    {U'\u2588', {0, 0, 10, 10}},  // full block
    {U'\u2584', {0, 5, 10, 5}},   // lower half
    {U'\u258C', {0, 0, 5, 10}},   // left half
    {U'\u2590', {5, 0, 5, 10}},   // right half
    {U'\u2580', {0, 0, 10, 5}},   // upper half
}};
std::optional<Block> Block_Of(char32_t ch) {
  for (const Block_Character& block : Block_Characters) {
    if (block.Ch == ch) return block.Shape;
  }
  return std::nullopt;
}

bool Is_Blank(char32_t ch) {
  return ch == 0x00 || ch == 0x20 || ch == 0xA0;
}

class Svg_Writer {
 public:
  Svg_Writer(const pc::Machine& machine, int rows)
      : machine_(machine), rows_(rows), mono_(machine.Video_Mode() == pc::Mono_Mode) {}

  std::string Write() {
    Open();
    for (int row = 1; row <= rows_; ++row) Backgrounds(row);
    for (int row = 1; row <= rows_; ++row) Blocks(row);
    for (int row = 1; row <= rows_; ++row) Texts(row);
    Cursor();
    out_ += "</svg>\n";
    return out_;
  }

 private:
  pc::Cell Cell_At(int column, int row) const {
    return machine_
        .Visible_Memory()[static_cast<std::size_t>((row - 1) * pc::Columns + column - 1)];
  }
  Look Look_At(int column, int row) const {
    const std::uint8_t attribute = Cell_At(column, row).Attr;
    return mono_ ? Mono_Look(attribute) : Colour_Look(attribute);
  }
  // A character that shows as a glyph of the font.
  bool Is_Glyph(int column, int row) const {
    const pc::Cell cell = Cell_At(column, row);
    const Look look = Look_At(column, row);
    return !Is_Blank(cell.Ch) && !Block_Of(cell.Ch) && look.Fore != look.Back;
  }

  void Open() {
    const std::string width = std::to_string(pc::Columns * Svg_Cell_Width);
    const std::string height = std::to_string(rows_ * Svg_Cell_Height);
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
            "\" viewBox=\"0 0 " + width + " " + height + "\" xml:space=\"preserve\">\n";
    out_ +=
        "<style>text{font-family:\"DejaVu Sans Mono\",Menlo,Consolas,monospace;font-size:17px;"
        "white-space:pre}.blink{animation:blink 1s steps(1) infinite}"
        "@keyframes blink{50%{opacity:0}}</style>\n";
  }

  void Rect(int x, int y, int width, int height, int colour, std::string_view attributes = {}) {
    out_ += "<rect";
    out_ += attributes;
    out_ += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
            std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
            std::string(Palette[static_cast<std::size_t>(colour)]) + "\"/>\n";
  }

  // One rectangle for each run of cells on a background of one colour.
  void Backgrounds(int row) {
    for (int first = 1; first <= pc::Columns;) {
      const int colour = Look_At(first, row).Back;
      int last = first;
      while (last < pc::Columns && Look_At(last + 1, row).Back == colour) ++last;
      Rect((first - 1) * Svg_Cell_Width, (row - 1) * Svg_Cell_Height,
           (last - first + 1) * Svg_Cell_Width, Svg_Cell_Height, colour);
      first = last + 1;
    }
  }

  void Blocks(int row) {
    for (int column = 1; column <= pc::Columns; ++column) {
      const std::optional<Block> block = Block_Of(Cell_At(column, row).Ch);
      if (!block) continue;
      Rect((column - 1) * Svg_Cell_Width + block->Left * Svg_Cell_Width / 10,
           (row - 1) * Svg_Cell_Height + block->Top * Svg_Cell_Height / 10,
           block->Width * Svg_Cell_Width / 10, block->Height * Svg_Cell_Height / 10,
           Look_At(column, row).Fore);
    }
  }

  // One text element for each run of glyphs that look alike, blanks between them included;
  // each character is placed at its cell, whatever the font's own width.
  void Texts(int row) {
    for (int first = 1; first <= pc::Columns; ++first) {
      if (!Is_Glyph(first, row)) continue;
      const Look look = Look_At(first, row);
      int last = first;
      for (int next = first + 1; next <= pc::Columns; ++next) {
        if (Is_Glyph(next, row)) {
          if (Look_At(next, row) != look) break;
          last = next;
        } else if (!Is_Blank(Cell_At(next, row).Ch)) {
          break;  // a block or an unseen character
        }
      }
      Text_Run(first, last, row, look);
      first = last;
    }
  }

  void Text_Run(int first, int last, int row, const Look& look) {
    out_ += "<text x=\"";
    for (int column = first; column <= last; ++column) {
      if (column > first) out_ += ' ';
      out_ += std::to_string((column - 1) * Svg_Cell_Width);
    }
    out_ += "\" y=\"" + std::to_string((row - 1) * Svg_Cell_Height + Baseline) + "\" fill=\"" +
            std::string(Palette[static_cast<std::size_t>(look.Fore)]) + "\"";
    if (look.Blink) out_ += " class=\"blink\"";
    if (look.Underline) out_ += " text-decoration=\"underline\"";
    out_ += '>';
    for (int column = first; column <= last; ++column) Character(Cell_At(column, row).Ch);
    out_ += "</text>\n";
  }

  void Character(char32_t ch) {
    switch (ch) {
      case '&':
        out_ += "&amp;";
        return;
      case '<':
        out_ += "&lt;";
        return;
      case '>':
        out_ += "&gt;";
        return;
      default:
        break;
    }
    // What a terminal cell could not show (a control, a wide character) would not be XML.
    pc::Append_Utf8(out_, Is_Blank(ch) ? U' ' : pc::Is_Single_Width(ch) ? ch : U'?');
  }

  // The scan lines the cursor covers, in the foreground colour of its cell, blinking as the
  // PC's cursor does.
  void Cursor() {
    const pc::Cursor_State cursor = machine_.Cursor();
    const int lines = mono_ ? Mono_Scan_Lines : Colour_Scan_Lines;
    const int start = cursor.Start_Line & 0x1F;
    const int end = std::min<int>(cursor.End_Line & 0x1F, lines - 1);
    const int column = cursor.Column + 1;
    const int row = cursor.Row + 1;
    if ((cursor.Start_Line & Cursor_Off_Bit) != 0 || start > end || column > pc::Columns ||
        row > rows_) {
      return;
    }
    const int top = (row - 1) * Svg_Cell_Height;
    const int y = top + start * Svg_Cell_Height / lines;
    Rect((column - 1) * Svg_Cell_Width, y, Svg_Cell_Width,
         top + (end + 1) * Svg_Cell_Height / lines - y, Look_At(column, row).Fore,
         " class=\"cursor blink\"");
  }

  const pc::Machine& machine_;
  int rows_;
  bool mono_;
  std::string out_;
};

}  // namespace

std::string Screen_As_Svg(const pc::Machine& machine, int rows) {
  return Svg_Writer(machine, rows).Write();
}

}  // namespace tabrino
