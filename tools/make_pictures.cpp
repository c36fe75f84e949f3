// Codes the screen pictures drawn in text files into the run-length-coded byte images the
// program decodes straight into text memory, and writes them as a C++ source file.
//
//   make_pictures OUTPUT.cpp PICTURE.txt...
//
// A picture file holds four sections, each started by its name on a line of its own:
// "legend" (lines "letter hex-attribute description"), then "characters", "colour" and
// "mono" with 25 rows each, every row written between two bars and 80 cells wide. Lines
// starting with '#' and empty lines are ignored. A file "title.txt" gives the images
// Title_Image_Colour() and Title_Image_Mono().

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <tabrino/app/picture_coding.h>
#include <tabrino/cp437.h>

using namespace tabrino;

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr std::size_t Longest_Image = 65535;  // the decoder is given a 16-bit length

using Grid = std::array<std::array<std::uint8_t, Columns>, Rows>;

// One grid of characters is shared by two attribute grids, so the colour and mono images differ
// only in attributes. All grids are indexed by row, then column, from 0.
struct Picture {
  std::string Name;  // "Title" for title.txt
  Grid Characters{};
  Grid Colour{};
  Grid Mono{};
};

// Number counts from 1 and includes the skipped lines, so an error names the line an editor shows.
struct Source_Line {
  int Number;
  std::string Text;
};

// A fault in a picture file, reported with its place.
class Picture_Error : public std::runtime_error {
 public:
  Picture_Error(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

// The code points of a UTF-8 text; nullopt when the text is not valid UTF-8.
std::optional<std::u32string> Decode_Utf8(const std::string& text) {
  std::u32string result;
  // The loop header has no step: the index moves on only through Next_Utf8.
  for (std::size_t index = 0; index < text.size();) {
    char32_t ch = 0;
    if (!tabrino::pc::Next_Utf8(text, index, ch)) return std::nullopt;
    result += ch;
  }
  return result;
}

std::vector<Source_Line> Read_Lines(const std::filesystem::path& path) {
  std::ifstream input(path);
  if (!input) throw std::runtime_error(path.string() + ": cannot be read");
  std::vector<Source_Line> lines;
  std::string text;
  // The count is raised in the loop header, so the continue for comments and empty lines cannot
  // skip it.
  for (int number = 1; std::getline(input, text); ++number) {
    // Files with CR LF line ends would otherwise keep the CR, and no section name or closing bar
    // would match.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Picture rows start with a bar, so a '#' drawn in a cell is kept. A legend line for the
    // letter '#' would be dropped here as a comment, so '#' cannot serve as a legend letter.
    if (text.empty() || text.front() == '#') continue;
    lines.push_back({number, text});
  }
  return lines;
}

// The cells between the two bars of a picture row.
std::u32string Row_Cells(const std::string& file, const Source_Line& line) {
  const auto cells = Decode_Utf8(line.Text);
  if (!cells) throw Picture_Error(file, line.Number, "not valid UTF-8");
  // The size is counted in code points, not bytes, so a line-drawing character of three UTF-8
  // bytes is still one cell. A row must have 82 in all.
  if (cells->size() != Columns + 2 || cells->front() != U'|' || cells->back() != U'|') {
    throw Picture_Error(file, line.Number, "a row is 80 cells between two bars '|'");
  }
  return cells->substr(1, Columns);
}

// Parses one file front to back, with next_ as the cursor that all the section readers share. The
// legend has to come first because the attribute rows are looked up in it. Neither the cursor nor
// the legend is ever reset, so a reader serves for one call of Read.
class Picture_Reader {
 public:
  Picture_Reader(std::string file, std::vector<Source_Line> lines)
      : file_(std::move(file)), lines_(std::move(lines)) {}

  Picture Read(std::string name) {
    Picture picture{std::move(name)};
    Expect_Section("legend");
    Read_Legend();
    Expect_Section("characters");
    Read_Rows([&](const Source_Line& line, int row) { Read_Characters(line, picture, row); });
    Expect_Section("colour");
    Read_Rows(
        [&](const Source_Line& line, int row) { Read_Attributes(line, picture.Colour[row]); });
    Expect_Section("mono");
    Read_Rows([&](const Source_Line& line, int row) { Read_Attributes(line, picture.Mono[row]); });
    if (next_ < lines_.size()) Fail(lines_[next_], "text after the mono rows");
    return picture;
  }

 private:
  [[noreturn]] void Fail(const Source_Line& line, const std::string& what) const {
    throw Picture_Error(file_, line.Number, what);
  }

  // Hands out the next line and moves on. At the end of the file the error names the last line
  // kept, or 0 when there is none. The reference stays valid because lines_ does not change after
  // construction.
  const Source_Line& Next_Line(const char* wanted) {
    if (next_ >= lines_.size()) {
      throw Picture_Error(file_, lines_.empty() ? 0 : lines_.back().Number,
                          std::string("ends where ") + wanted + " should follow");
    }
    return lines_[next_++];
  }

  void Expect_Section(const std::string& name) {
    const Source_Line& line = Next_Line(name.c_str());
    if (line.Text != name) Fail(line, "expected the section \"" + name + "\"");
  }

  // The legend has no end mark: it stops at the first line whose second character is not a blank.
  // That is how "characters" ends it, and Expect_Section then checks that line.
  void Read_Legend() {
    while (next_ < lines_.size() && lines_[next_].Text.size() >= 2 &&
           lines_[next_].Text[1] == ' ') {
      const Source_Line& line = lines_[next_++];
      // Without a description find gives npos, and substr then simply runs to the end of the line:
      // both "A 1F" and "A 1F frame" give "1F".
      const std::string hex = line.Text.substr(2, line.Text.find(' ', 2) - 2);
      unsigned attribute = 0;
      const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), attribute, 16);
      // from_chars stops quietly at the first character that is no digit, so the end is compared
      // too: "1G" would otherwise pass as 1. The size test turns down "F" and "01F".
      if (hex.size() != 2 || error != std::errc{} || end != hex.data() + hex.size()) {
        Fail(line, "a legend line is a letter, a blank and the attribute as two hex digits");
      }
      // emplace leaves an existing entry alone and reports false, which is how a repeated letter
      // is noticed.
      if (!legend_.emplace(line.Text[0], static_cast<std::uint8_t>(attribute)).second) {
        Fail(line, std::string("the letter '") + line.Text[0] + "' is in the legend twice");
      }
    }
  }

  // Takes exactly 25 lines and passes each on with its row index from 0. A missing row fails in
  // Next_Line; a surplus one is met by whatever Read expects next.
  template <typename Row_Reader>
  void Read_Rows(Row_Reader read_row) {
    for (int row = 0; row < Rows; ++row) read_row(Next_Line("a picture row"), row);
  }

  void Read_Characters(const Source_Line& line, Picture& picture, int row) {
    const std::u32string cells = Row_Cells(file_, line);
    for (int column = 0; column < Columns; ++column) {
      const auto code = pc::Unicode_To_Cp437(cells[static_cast<std::size_t>(column)]);
      if (!code) Fail(line, "column " + std::to_string(column + 1) + " is not in code page 437");
      picture.Characters[row][column] = *code;
    }
  }

  void Read_Attributes(const Source_Line& line, std::array<std::uint8_t, Columns>& attributes) {
    const std::u32string cells = Row_Cells(file_, line);
    for (int column = 0; column < Columns; ++column) {
      const char32_t letter = cells[static_cast<std::size_t>(column)];
      // Legend keys are single bytes. Without the limit the cast could fold a wider code point
      // onto a letter: U+0141 would be looked up as 'A'.
      const auto found = letter < 0x80 ? legend_.find(static_cast<char>(letter)) : legend_.end();
      if (found == legend_.end()) {
        Fail(line, "column " + std::to_string(column + 1) + " has a letter not in the legend");
      }
      attributes[column] = found->second;
    }
  }

  std::string file_;
  std::vector<Source_Line> lines_;
  // Index in lines_ of the first line not yet consumed.
  std::size_t next_ = 0;
  std::map<char, std::uint8_t> legend_;
};

// "title" -> "Title", "big_box" -> "Big_Box".
std::string Name_Of(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  bool word_start = true;
  for (char& ch : name) {
    if (word_start && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    word_start = ch == '_';
  }
  return name;
}

// Writes cells and attribute changes in the image coding, tracking the decoder's attribute.
class Image_Encoder {
 public:
  // Brings the decoder from its present attribute to the wanted one with as few codes as the
  // coding allows. From 0x00 to 0x9E it writes foreground 14, background 1 and the blink toggle.
  // The order matters: a foreground code also switches blink off, so the toggle has to come last.
  void Set_Attribute(std::uint8_t wanted) {
    const auto foreground = static_cast<std::uint8_t>(wanted & 0x0F);
    const auto background = static_cast<std::uint8_t>((wanted >> 4) & 0x07);
    // Blink is cleared by writing the foreground again, even if it is the same: 0x9E to 0x1E costs
    // the single byte 0x0E.
    const bool clear_blink = (attribute_ & 0x80) != 0 && (wanted & 0x80) == 0;
    if ((attribute_ & 0x0F) != foreground || clear_blink) {
      Emit(foreground);
      // Keeps the background and drops blink, mirroring what the foreground code does in the
      // decoder. If blink is still wanted, the last step toggles it on again.
      attribute_ &= 0x70;
      attribute_ |= foreground;
    }
    if (((attribute_ >> 4) & 0x07) != background) {
      Emit(static_cast<std::uint8_t>(picture_code::First_Background + background));
      attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | (background << 4));
    }
    if ((attribute_ & 0x80) != (wanted & 0x80)) {
      Emit(picture_code::Blink_Toggle);
      attribute_ ^= 0x80;
    }
  }

  // Splits a stretch longer than one run code can hold into several; a count of 0 writes nothing.
  void Cells(std::uint8_t ch, int count) {
    while (count > 0) {
      const int run = std::min(count, picture_code::Longest_Run);
      Run(ch, run);
      count -= run;
    }
  }

  void Line_End() { Emit(picture_code::Line_End); }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  // A run code costs two bytes for blanks and three for other characters; shorter runs of a
  // character that can stand alone are written cell by cell.
  void Run(std::uint8_t ch, int count) {
    const int run_cost = ch == ' ' ? 2 : 3;
    // A character below First_Plain_Char goes out as a run even for one cell, since its bare byte
    // could be taken for a code, as 0 to 15 are foregrounds. For plain characters, three equal
    // ones are written singly and four as a run of three bytes; for blanks the change comes at
    // three.
    if (ch >= picture_code::First_Plain_Char && count <= run_cost) {
      for (int cell = 0; cell < count; ++cell) Emit(ch);
    } else if (ch == ' ') {
      Emit(picture_code::Blank_Run);
      // The length is stored less one, so the count must be at least 1; Cells never passes less.
      Emit(static_cast<std::uint8_t>(count - 1));
    } else {
      Emit(picture_code::Char_Run);
      Emit(static_cast<std::uint8_t>(count - 1));
      Emit(ch);
    }
  }

  void Emit(std::uint8_t byte) { bytes_.push_back(byte); }

  std::vector<std::uint8_t> bytes_;
  std::uint8_t attribute_ = 0x00;  // the decoder starts at black on black
};

// Cuts each row into stretches with the same character and attribute and writes the attribute
// before the cells it applies to. Stretches do not cross a row end, and the encoder's attribute
// carries over from row to row.
std::vector<std::uint8_t> Encode(const Grid& characters, const Grid& attributes) {
  Image_Encoder encoder;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns;) {
      int end = column + 1;
      while (end < Columns && characters[row][end] == characters[row][column] &&
             attributes[row][end] == attributes[row][column]) {
        ++end;
      }
      encoder.Set_Attribute(attributes[row][column]);
      encoder.Cells(characters[row][column], end - column);
      column = end;
    }
    // Written after the last row as well, so an image holds 25 line ends.
    encoder.Line_End();
  }
  return encoder.Bytes();
}

void Write_Image(std::ostream& out, const std::string& name,
                 const std::vector<std::uint8_t>& image) {
  if (image.size() > Longest_Image) throw std::runtime_error(name + ": image too long");
  out << "\nconstexpr std::uint8_t " << name << "_Bytes[" << image.size() << "] = {";
  for (std::size_t index = 0; index < image.size(); ++index) {
    // The cast makes the byte print as a number rather than a character. The stream's hex setting
    // persists, so it goes back to decimal after each byte; otherwise the next array's size would
    // come out in hex.
    out << (index % 12 == 0 ? "\n    " : " ") << "0x" << std::hex << std::uppercase
        << (image[index] < 0x10 ? "0" : "") << static_cast<unsigned>(image[index]) << std::dec
        << ",";
  }
  out << "\n};\n";
}

// The arrays go into an unnamed namespace, while the functions that return them stand outside it
// so that other source files can link to them. Both loops build the same names from Picture.Name,
// so they must be changed together.
std::string Generate(const std::vector<Picture>& pictures, const std::string& sources) {
  std::ostringstream out;
  out << "// Generated by make_pictures from " << sources << "; edit those, not this file.\n\n"
      << "#include <tabrino/app/pictures.h>\n\nnamespace tabrino {\n\nnamespace {\n";
  for (const Picture& picture : pictures) {
    Write_Image(out, picture.Name + "_Colour", Encode(picture.Characters, picture.Colour));
    Write_Image(out, picture.Name + "_Mono", Encode(picture.Characters, picture.Mono));
  }
  out << "\n}  // namespace\n\n";
  for (const Picture& picture : pictures) {
    for (const char* version : {"_Colour", "_Mono"}) {
      out << "std::span<const std::uint8_t> " << picture.Name << "_Image" << version
          << "() { return " << picture.Name << version << "_Bytes; }\n";
    }
  }
  out << "\n}  // namespace tabrino\n";
  return out.str();
}

}  // namespace

// Returns 2 for a wrong call and 1 for a failure while reading, coding or writing.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_pictures OUTPUT.cpp PICTURE.txt...\n";
    return 2;
  }
  try {
    std::vector<Picture> pictures;
    std::string sources;
    for (int index = 2; index < argc; ++index) {
      const std::filesystem::path path = argv[index];
      Picture_Reader reader(path.string(), Read_Lines(path));
      pictures.push_back(reader.Read(Name_Of(path)));
      // Only the file name is kept, so the generated heading does not depend on the directory the
      // tool was run with.
      sources += (sources.empty() ? "" : ", ") + path.filename().string();
    }
    // All pictures are read and coded before the output is opened, because opening empties the
    // file: a fault in a picture leaves the earlier output as it was.
    const std::string text = Generate(pictures, sources);
    std::ofstream output(argv[1], std::ios::binary);
    if (!(output << text)) throw std::runtime_error(std::string(argv[1]) + ": cannot be written");
  } catch (const std::exception& error) {
    std::cerr << "make_pictures: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
