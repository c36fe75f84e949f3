#pragma once

// Brings a terminal from the picture it shows to the picture in text memory with few bytes.
// Pure: it keeps what it knows of the terminal (the cells it shows, its current attribute and
// where its cursor stands) from one update to the next and gives back the bytes to send.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tabrino/pc.h>

#include "terminal_caps.h"
#include "terminal_glyphs.h"

namespace tabrino {
inline namespace pc {

// What the terminal offers, as its own codes. An empty code or function: the terminal lacks it,
// and the plain way is taken instead.
struct Renderer_Codes {
  // How each PC attribute is to look.
  std::array<Terminal_Attributes, 256> Looks{};
  // Each character as the terminal takes it.
  Glyph_Table Glyphs = Utf8_Glyphs();
  // Into and out of the alternate character set (smacs, rmacs), and what makes it the line
  // drawing set (enacs), sent before it is first used.
  std::string Alternate_On, Alternate_Off, Alternate_Enable;
  // The alternate set is an attribute of SGR, which a reset turns off.
  bool Alternate_By_Sgr = false;

  // Turns every attribute off (without switching character sets, where the terminal can).
  std::string Reset;
  std::string Bold, Underline, Reverse, Blink, Invisible;
  // Turn one attribute off; without them only Reset does.
  std::string Underline_Off, Reverse_Off;
  // Both colours back to the terminal's own.
  std::string Default_Colours;
  // The codes of the ANSI colours 0 to 15.
  std::array<std::string, 16> Foreground, Background;
  // Every attribute code above is one ECMA-48 SGR sequence (ESC [ parameters m), so that one
  // sequence can carry a whole change.
  bool Sgr_Merges = false;
  // The cursor may move while attributes are on (msgr); otherwise they are reset first.
  bool Moves_In_Standout = true;

  // Cursor movement, rows and columns from 0. Move_To is required.
  std::function<std::string(int row, int column)> Move_To;
  std::string Home;                                  // to the top left
  std::function<std::string(int column)> Column_To;  // on the same row
  std::function<std::string(int count)> Forward;     // count columns to the right

  // Repeats the character just sent `count` more times; used only after printable ASCII.
  std::function<std::string(int count)> Repeat_Last;
  // Erase to the end of the row, and to the end of the screen.
  std::string Erase_Line, Erase_Below;
  // Erased cells take the current background (bce); otherwise the terminal's own.
  bool Erase_Takes_Background = false;
  // After the last column the next character goes to the start of the next row, and writing
  // the bottom right cell does not scroll (am and xenl).
  bool Wraps_Safely = false;
  // After the last column the cursor goes to the next row at once (am without xenl, and no rmam
  // to stop it), so that writing the bottom right cell scrolls the screen. The cell is written
  // one column to the left and pushed into place with an inserted character (ich1 or ich, or
  // insert mode with smir and rmir), as ncurses does; else it is left alone.
  bool Wraps_At_Once = false;
  std::string Insert_One;
  std::string Insert_On, Insert_Off;
};

class Screen_Renderer {
 public:
  static constexpr int Rows = Standard_Rows;

  explicit Screen_Renderer(const Renderer_Codes& codes);

  // The bytes that bring the terminal to the first 25 rows of `memory`. A terminal smaller than
  // 80 x 25 shows the part that fits and, on its last row, a notice of the size it needs.
  std::string Update(const Text_Memory& memory, int terminal_rows, int terminal_columns);
  // The bytes that put the terminal's cursor at (row, column), from 0: none when it is there.
  std::string Cursor_Placement(int row, int column);
  // Whether the cell at (row, column), from 0, of text memory is on the terminal.
  bool Shows(int row, int column) const;
  // Whether some characters go out in the terminal's alternate character set.
  bool Uses_Alternate_Set() const { return uses_alternate_; }

  // The terminal shows nothing known, its attribute and cursor are unknown: the next update
  // sends everything.
  void Forget();
  // The terminal has just been cleared to blanks in its own colours, attributes off and the
  // cursor at the top left.
  void Cleared(int terminal_rows, int terminal_columns);
  // From now on the attribute looks as given (the screen left at exit shows 07h in the
  // terminal's own colours); cells already shown in it are sent again.
  void Change_Look(std::uint8_t attribute, const Terminal_Attributes& look);

  // No notice from now on (the screen left at exit): a small terminal shows only what fits.
  void Drop_Notice();

  // The text of the notice on a terminal of the given size.
  static std::string Too_Small_Notice(int terminal_rows, int terminal_columns);

 private:
  using Look_Id = std::uint16_t;
  static constexpr Look_Id Unknown = 0xFFFF;
  // A cell as the terminal shows it: a Unicode character and one of the looks. Plain members,
  // not bit fields: the renderer compares them for every cell of every frame.
  struct Shown {
    char32_t Ch = U' ';
    Look_Id Look = Unknown;
    bool operator==(const Shown&) const = default;
  };
  // The shown picture: 25 rows of text memory and one for the notice.
  static constexpr int Notice_Line = Rows;
  static constexpr int Lines = Rows + 1;

  Look_Id Look_Of(Terminal_Attributes look);
  void Set_Attribute_Look(int attribute, const Terminal_Attributes& look);
  void Lay_Out(int terminal_rows, int terminal_columns);
  void Fill_Targets(const Text_Memory& memory);
  int Terminal_Row(int line) const { return line == Notice_Line ? notice_row_ : line; }
  bool Same(const Shown& a, const Shown& b) const;
  bool Fits_Attribute(const Shown& cell) const;
  bool Erasable(const Shown& cell) const;
  bool Erase_Below_Pays(int line, int column) const;
  void Draw_Line(std::string& out, int line);
  bool Draws_Best_By_Look(std::string& out, int line, int first, int end);
  int Erasable_Tail(int line) const;
  void Send_Cells(std::string& out, int line, int first, int end, Look_Id only);
  bool At(int row, int column) const;
  void Go_To(std::string& out, int line, int column);
  void Move(std::string& out, int row, int column);
  void Put(std::string& out, int line, int column, int count);
  bool Is_Bottom_Right(int line, int column) const;
  void Put_Bottom_Right(std::string& out, int line, int column);
  void Send_Glyph(std::string& out, const Shown& cell);
  void Select_Character_Set(std::string& out, bool alternate);
  bool Fits_Character_Set(char32_t ch) const;
  void Select_Look(std::string& out, Look_Id look);
  std::string Move_Code(int row, int column) const;
  void Mark_Erased(int line, int from, int end, Look_Id look);

  Renderer_Codes codes_;
  bool uses_alternate_ = false;
  std::vector<Terminal_Attributes> looks_;  // what the terminal can show of each look
  // Looks whose blanks show alike (the same colour and flags that show on a blank) have the
  // same blank key.
  std::vector<int> blank_keys_;
  std::array<Look_Id, 256> attribute_look_{};
  std::array<bool, 256> attribute_blanked_{};  // concealed, and the terminal cannot conceal
  Look_Id plain_look_ = 0;
  Look_Id notice_look_ = 0;
  // The codes of each change from one look (or Unknown) to another that has been sent: a look
  // never changes once made, nor do the codes. A busy picture changes look at every cell.
  std::unordered_map<std::uint32_t, std::string> look_changes_;

  std::array<Shown, Lines * Columns> shown_{};
  std::array<Shown, Lines * Columns> targets_{};  // the picture this update brings
  int terminal_rows_ = -1;
  int terminal_columns_ = -1;
  int width_ = 0;        // columns of text memory on the terminal
  int memory_rows_ = 0;  // rows of text memory on the terminal
  int notice_row_ = -1;  // the terminal row of the notice; -1 when the terminal is large enough
  // What the terminal's attribute and cursor are; unknown: -1. A pending wrap: the cursor
  // stands on the last column and the next character goes to the next row.
  int attribute_ = -1;
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  bool pending_wrap_ = false;
  // The character set in use: -1 unknown, 0 the normal one, 1 the alternate one; and whether
  // the alternate one has been made the line drawing set.
  int character_set_ = -1;
  bool alternate_enabled_ = false;
  bool erased_below_ = false;  // in this update
  bool notice_wanted_ = true;
};

}  // namespace pc
}  // namespace tabrino
