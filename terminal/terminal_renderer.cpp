#include "terminal_renderer.h"

#include <algorithm>
#include <string_view>

#include "attribute_change.h"

namespace tabrino {
inline namespace pc {

namespace {
constexpr char32_t Blank = U' ';

// What codes cost, in bytes, where a choice is made before they are written: the lengths of
// xterm's codes on an 80 x 25 screen.
// A move, CSI row ; column H: 6 to 8 bytes ("\033[12;40H"), 7 as a rule.
constexpr int Move_Bytes = 7;
// The most a row's changed blanks cost when drawn on their own: a move and an erase to the end
// of the row (CSI K, 3 bytes).
constexpr int Most_Row_Blanks_Bytes = Move_Bytes + 3;
// What an erase below needs besides its code: a move to where it starts and the attribute of
// the blanks it makes, up to 8 bytes each.
constexpr int Erase_Below_Setup_Bytes = 8 + 8;
// An attribute change, CSI, one parameter and m: 5 bytes ("\033[37m").
constexpr int Attribute_Change_Bytes = 5;
// A switch of the character set, ESC ( 0 or ESC ( B: 3 bytes.
constexpr int Character_Set_Switch_Bytes = 3;
// The changes of look remembered at most: far more than a form's few looks make, and more
// than the 512 of two frames that give each cell another attribute than its neighbour's.
constexpr std::size_t Most_Look_Changes = 1024;

// Terminals that claim rep (or terminals inside them) repeat other characters wrongly, if at
// all: tmux and GNU screen under xterm's entry repeat only a byte of a UTF-8 character. ncurses
// repeats only these too.
bool Repeatable(char32_t ch) {
  return ch >= 0x20 && ch < 0x7F;
}

}  // namespace

Screen_Renderer::Screen_Renderer(const Renderer_Codes& codes)
    : codes_(codes), uses_alternate_(codes_.Glyphs.Uses_Alternate()) {
  plain_look_ = Look_Of(Terminal_Attributes{});
  Terminal_Attributes reverse;
  reverse.Reverse = true;
  notice_look_ = Look_Of(reverse);
  for (int attribute = 0; attribute < 256; ++attribute) {
    Set_Attribute_Look(attribute, codes_.Looks[attribute]);
  }
}

// Keeps only what the terminal can show, so that looks that show alike are one look.
Screen_Renderer::Look_Id Screen_Renderer::Look_Of(Terminal_Attributes look) {
  look.Bold = look.Bold && !codes_.Bold.empty();
  look.Underline = look.Underline && !codes_.Underline.empty();
  look.Reverse = look.Reverse && !codes_.Reverse.empty();
  look.Blink = look.Blink && !codes_.Blink.empty();
  look.Invisible = look.Invisible && !codes_.Invisible.empty();
  auto has_code = [](const std::array<std::string, 16>& table, int colour) {
    return colour >= 0 && colour < 16 && !table[colour].empty();
  };
  if (!has_code(codes_.Foreground, look.Foreground)) look.Foreground = Default_Colour;
  if (!has_code(codes_.Background, look.Background)) look.Background = Default_Colour;
  auto found = std::find(looks_.begin(), looks_.end(), look);
  if (found != looks_.end()) return static_cast<Look_Id>(found - looks_.begin());
  looks_.push_back(look);
  // A blank shows its background, or in reverse video its foreground, which bold may brighten;
  // an underline; and perhaps a blink.
  int shown_colour = look.Reverse ? look.Foreground : look.Background;
  int flags = (look.Reverse ? 1 : 0) | (look.Underline ? 2 : 0) | (look.Blink ? 4 : 0) |
              (look.Reverse && look.Bold ? 8 : 0);
  blank_keys_.push_back((shown_colour + 1) * 16 + flags);
  return static_cast<Look_Id>(looks_.size() - 1);
}

void Screen_Renderer::Set_Attribute_Look(int attribute, const Terminal_Attributes& look) {
  attribute_look_[attribute] = Look_Of(look);
  attribute_blanked_[attribute] = look.Invisible && codes_.Invisible.empty();
}

void Screen_Renderer::Change_Look(std::uint8_t attribute, const Terminal_Attributes& look) {
  Set_Attribute_Look(attribute, look);
}

void Screen_Renderer::Forget() {
  shown_.fill(Shown{});
  attribute_ = -1;
  cursor_row_ = -1;
  cursor_column_ = -1;
  pending_wrap_ = false;
  character_set_ = -1;
  alternate_enabled_ = false;
}

void Screen_Renderer::Cleared(int terminal_rows, int terminal_columns) {
  Lay_Out(terminal_rows, terminal_columns);
  shown_.fill(Shown{Blank, plain_look_});
  attribute_ = plain_look_;
  cursor_row_ = 0;
  cursor_column_ = 0;
  pending_wrap_ = false;
  // The clear may have switched character sets, or not.
  character_set_ = -1;
  alternate_enabled_ = false;
}

void Screen_Renderer::Lay_Out(int terminal_rows, int terminal_columns) {
  if (terminal_rows == terminal_rows_ && terminal_columns == terminal_columns_) return;
  Forget();
  terminal_rows_ = terminal_rows;
  terminal_columns_ = terminal_columns;
  width_ = std::clamp(terminal_columns, 0, Columns);
  bool small = notice_wanted_ && (terminal_rows < Rows || terminal_columns < Columns);
  notice_row_ = small && terminal_rows > 0 && width_ > 0 ? terminal_rows - 1 : -1;
  memory_rows_ = std::clamp(small ? terminal_rows - 1 : terminal_rows, 0, Rows);
}

void Screen_Renderer::Drop_Notice() {
  if (!notice_wanted_) return;
  notice_wanted_ = false;
  if (notice_row_ < 0) return;
  // The notice's row becomes a row of text memory.
  int rows = terminal_rows_;
  terminal_rows_ = -1;
  Lay_Out(rows, terminal_columns_);
}

bool Screen_Renderer::Shows(int row, int column) const {
  return row >= 0 && row < memory_rows_ && column >= 0 && column < width_;
}

std::string Screen_Renderer::Too_Small_Notice(int terminal_rows, int terminal_columns) {
  std::string size = std::to_string(terminal_columns) + "x" + std::to_string(terminal_rows);
  std::string text = "Needs a terminal of at least 80x25; this one is " + size;
  if (static_cast<int>(text.size()) > terminal_columns) text = "Needs 80x25, is " + size;
  return text;
}

void Screen_Renderer::Fill_Targets(const Text_Memory& memory) {
  for (int line = 0; line < memory_rows_; ++line) {
    for (int column = 0; column < width_; ++column) {
      Cell cell = memory[line * Columns + column];
      bool blank = cell.Ch == 0 || attribute_blanked_[cell.Attr];
      targets_[line * Columns + column] =
          Shown{blank ? Blank : cell.Ch, attribute_look_[cell.Attr]};
    }
  }
  if (notice_row_ < 0) return;
  std::string notice = Too_Small_Notice(terminal_rows_, terminal_columns_);
  for (int column = 0; column < width_; ++column) {
    char32_t ch = column < static_cast<int>(notice.size())
                      ? static_cast<unsigned char>(notice[column])
                      : Blank;
    targets_[Notice_Line * Columns + column] = Shown{ch, notice_look_};
  }
}

std::string Screen_Renderer::Update(const Text_Memory& memory, int terminal_rows,
                                    int terminal_columns) {
  Lay_Out(terminal_rows, terminal_columns);
  std::string out;
  Fill_Targets(memory);
  erased_below_ = false;
  for (int line = 0; line < memory_rows_; ++line) Draw_Line(out, line);
  if (notice_row_ >= 0) Draw_Line(out, Notice_Line);
  // Whatever writes next (an error report, the shell) writes letters, not lines.
  if (character_set_ == 1) Select_Character_Set(out, false);
  return out;
}

std::string Screen_Renderer::Cursor_Placement(int row, int column) {
  std::string out;
  if (!pending_wrap_ && At(row, column)) return out;
  Move(out, row, column);
  return out;
}

// Blanks show only their colour, so blanks of looks with the same blank key look alike.
bool Screen_Renderer::Same(const Shown& a, const Shown& b) const {
  if (a.Ch != b.Ch || a.Look == Unknown || b.Look == Unknown) return false;
  return a.Look == b.Look || (a.Ch == Blank && blank_keys_[a.Look] == blank_keys_[b.Look]);
}

// Whether the cell can go out in the terminal's current attribute.
bool Screen_Renderer::Fits_Attribute(const Shown& cell) const {
  return attribute_ >= 0 && Same(cell, Shown{cell.Ch, static_cast<Look_Id>(attribute_)});
}

bool Screen_Renderer::Erasable(const Shown& cell) const {
  if (cell.Ch != Blank || cell.Look == Unknown) return false;
  const Terminal_Attributes& look = looks_[cell.Look];
  if (look.Underline || look.Reverse) return false;
  return codes_.Erase_Takes_Background || look.Background == Default_Colour;
}

// Whether erasing from the cell to the end of the screen and sending again what is not blank
// there is shorter than bringing the cells one row at a time.
bool Screen_Renderer::Erase_Below_Pays(int line, int column) const {
  if (codes_.Erase_Below.empty() || notice_row_ >= 0 || terminal_rows_ != Rows ||
      width_ != terminal_columns_) {
    return false;
  }
  const Shown& blank = targets_[line * Columns + column];
  int saved = 0;  // what the changed blanks would cost, row by row
  int extra = 0;  // unchanged cells to send again, and a move for each stretch of them
  for (int row = line; row < memory_rows_; ++row) {
    int changed_blanks = 0;
    for (int i = row * Columns + (row == line ? column : 0); i < (row + 1) * Columns; ++i) {
      bool changed = !Same(targets_[i], shown_[i]);
      if (Same(targets_[i], blank)) {
        changed_blanks += changed ? 1 : 0;
      } else if (!changed) {
        extra += (i % Columns > 0 && Same(targets_[i - 1], blank)) ? Move_Bytes + 1 : 1;
      }
    }
    saved += std::min(changed_blanks, Most_Row_Blanks_Bytes);
  }
  return static_cast<int>(codes_.Erase_Below.size()) + Erase_Below_Setup_Bytes + extra < saved;
}

// The start of the blanks at the end of a line that an erase to the end of the row can draw;
// the line's width when there are none.
int Screen_Renderer::Erasable_Tail(int line) const {
  if (codes_.Erase_Line.empty() || width_ != terminal_columns_) return width_;
  const Shown* targets = &targets_[line * Columns];
  int tail = width_;
  while (tail > 0 && Erasable(targets[tail - 1]) && Same(targets[tail - 1], targets[width_ - 1])) {
    --tail;
  }
  return tail;
}

void Screen_Renderer::Draw_Line(std::string& out, int line) {
  const Shown* targets = &targets_[line * Columns];
  const Shown* shown = &shown_[line * Columns];
  int first = -1;
  int last = -1;
  for (int column = 0; column < width_; ++column) {
    // Most cells are as shown: that is told inline, before the look's blanks are asked.
    const bool as_shown = targets[column] == shown[column] && shown[column].Look != Unknown;
    if (as_shown || Same(targets[column], shown[column])) continue;
    if (first < 0) first = column;
    last = column;
  }
  if (first < 0) return;
  int tail = Erasable_Tail(line);
  bool erase = false;
  if (tail <= last) {
    std::size_t cost = static_cast<std::size_t>(last - std::max(tail, first) + 1);
    if (codes_.Repeat_Last && cost > 1) {
      cost = std::min(cost, 1 + codes_.Repeat_Last(static_cast<int>(cost) - 1).size());
    }
    erase = codes_.Erase_Line.size() < cost;
  }
  int from = std::max(tail, first);
  bool erase_below = tail < width_ && !erased_below_ && Erase_Below_Pays(line, from);
  if (erase_below) {
    erase = true;
    tail = from;
  }
  int end = erase ? tail : last + 1;
  if (!Draws_Best_By_Look(out, line, first, end)) Send_Cells(out, line, first, end, Unknown);
  if (!erase) return;
  // An erase starts at the cursor itself: a pending wrap has not reached the next row yet.
  if (pending_wrap_) Move(out, Terminal_Row(line), tail);
  Go_To(out, line, tail);
  Look_Id look = targets[tail].Look;
  Select_Look(out, look);
  if (!erase_below) {
    out += codes_.Erase_Line;
    Mark_Erased(line, tail, width_, look);
    return;
  }
  out += codes_.Erase_Below;
  erased_below_ = true;
  Mark_Erased(line, tail, width_, look);
  for (int below = line + 1; below < memory_rows_; ++below) Mark_Erased(below, 0, width_, look);
}

// Where looks alternate (letters of one colour on a pattern of another), sending the line's
// cells look by look, skipping the others, may beat changing attributes at every turn. Sends
// the line so when that is shorter and tells whether it did.
bool Screen_Renderer::Draws_Best_By_Look(std::string& out, int line, int first, int end) {
  const Shown* targets = &targets_[line * Columns];
  const Shown* shown = &shown_[line * Columns];
  std::vector<Look_Id> order;
  for (int column = first; column < end; ++column) {
    if (Same(targets[column], shown[column])) continue;
    if (std::find(order.begin(), order.end(), targets[column].Look) == order.end()) {
      order.push_back(targets[column].Look);
    }
  }
  // With many looks on one line, every pass but the first needs moves, so it never pays.
  constexpr std::size_t Most_Looks = 4;
  if (order.size() < 2 || order.size() > Most_Looks) return false;
  struct State {
    std::array<Shown, Columns> Line;
    int Attribute, Row, Column;
    bool Pending;
    int Character_Set;
    bool Alternate_Enabled;
  };
  auto save = [&] {
    State state{{},
                attribute_,
                cursor_row_,
                cursor_column_,
                pending_wrap_,
                character_set_,
                alternate_enabled_};
    std::copy_n(shown_.begin() + line * Columns, Columns, state.Line.begin());
    return state;
  };
  auto restore = [&](const State& state) {
    std::copy_n(state.Line.begin(), Columns, shown_.begin() + line * Columns);
    attribute_ = state.Attribute;
    cursor_row_ = state.Row;
    cursor_column_ = state.Column;
    pending_wrap_ = state.Pending;
    character_set_ = state.Character_Set;
    alternate_enabled_ = state.Alternate_Enabled;
  };
  State before = save();
  std::string best;
  Send_Cells(best, line, first, end, Unknown);
  std::size_t best_cost = best.size();
  State after_best = save();
  const State after_in_order = after_best;
  // Which look goes first matters as much as the passes themselves (the first pass starts where
  // the cursor is, the others need a move back); up to three looks, every order is tried.
  constexpr std::size_t Most_Orders_Tried = 3;
  bool every_order = order.size() <= Most_Orders_Tried;
  if (every_order) std::sort(order.begin(), order.end());
  do {
    restore(before);
    std::string by_look;
    for (Look_Id look : order) Send_Cells(by_look, line, first, end, look);
    // Ending elsewhere than the plain way costs the next line a move and perhaps an attribute.
    std::size_t penalty = 0;
    if (cursor_row_ != after_in_order.Row || cursor_column_ != after_in_order.Column ||
        pending_wrap_ != after_in_order.Pending) {
      penalty += Move_Bytes;
    }
    if (attribute_ != after_in_order.Attribute) penalty += Attribute_Change_Bytes;
    if (character_set_ != after_in_order.Character_Set) penalty += Character_Set_Switch_Bytes;
    if (by_look.size() + penalty < best_cost) {
      best_cost = by_look.size() + penalty;
      best = std::move(by_look);
      after_best = save();
    }
  } while (every_order && std::next_permutation(order.begin(), order.end()));
  restore(after_best);
  out += best;
  return true;
}

// Sends the changed cells of a line from `first` to before `end` (of one look only, unless
// `only` is Unknown); a stretch of one character goes out once and is repeated where the
// terminal can and that is shorter.
void Screen_Renderer::Send_Cells(std::string& out, int line, int first, int end, Look_Id only) {
  const Shown* targets = &targets_[line * Columns];
  const Shown* shown = &shown_[line * Columns];
  for (int column = first; column < end;) {
    if (Same(targets[column], shown[column]) || (only != Unknown && targets[column].Look != only)) {
      ++column;
      continue;
    }
    Go_To(out, line, column);
    int count = 1;
    if (codes_.Repeat_Last && Repeatable(targets[column].Ch)) {
      int run = 1;
      int changed = 1;
      while (column + run < end && Same(targets[column + run], targets[column]) &&
             !Is_Bottom_Right(line, column + run)) {
        changed += Same(targets[column + run], shown[column + run]) ? 0 : 1;
        ++run;
      }
      std::size_t bytes = codes_.Glyphs.Size(targets[column].Ch);
      if (run > 1 && bytes + codes_.Repeat_Last(run - 1).size() < bytes * changed) count = run;
    }
    Put(out, line, column, count);
    column += count;
  }
}

bool Screen_Renderer::At(int row, int column) const {
  if (pending_wrap_) return column == 0 && row == cursor_row_ + 1 && row < terminal_rows_;
  return row == cursor_row_ && column == cursor_column_;
}

// Puts the cursor before the cell; sending the cells in between again when that is shorter
// than a move.
void Screen_Renderer::Go_To(std::string& out, int line, int column) {
  int row = Terminal_Row(line);
  if (At(row, column)) return;
  int from = -1;
  if (pending_wrap_ && row == cursor_row_ + 1 && row < terminal_rows_) from = 0;
  if (!pending_wrap_ && row == cursor_row_ && cursor_column_ >= 0 && cursor_column_ < column) {
    from = cursor_column_;
  }
  if (from >= 0) {
    std::size_t move = Move_Code(row, column).size();
    std::size_t bytes = 0;
    const Shown* targets = &targets_[line * Columns];
    const Shown* shown = &shown_[line * Columns];
    int between = from;
    // Only cells the terminal shows already, and in the current attribute.
    while (between < column && bytes <= move && Same(targets[between], shown[between]) &&
           Fits_Attribute(targets[between]) && Fits_Character_Set(targets[between].Ch)) {
      bytes += codes_.Glyphs.Size(targets[between].Ch);
      ++between;
    }
    if (between == column && bytes <= move) {
      for (int cell = from; cell < column; ++cell) Put(out, line, cell, 1);
      return;
    }
  }
  Move(out, row, column);
}

void Screen_Renderer::Move(std::string& out, int row, int column) {
  if (!codes_.Moves_In_Standout && attribute_ != plain_look_) {
    out += codes_.Reset;
    attribute_ = plain_look_;
    if (codes_.Alternate_By_Sgr) character_set_ = -1;
  }
  out += Move_Code(row, column);
  cursor_row_ = row;
  cursor_column_ = column;
  pending_wrap_ = false;
}

std::string Screen_Renderer::Move_Code(int row, int column) const {
  std::string best = codes_.Move_To(row, column);
  auto consider = [&best](std::string code) {
    if (!code.empty() && code.size() < best.size()) best = std::move(code);
  };
  if (row == 0 && column == 0) consider(codes_.Home);
  if (pending_wrap_ || row != cursor_row_ || cursor_column_ < 0) return best;
  if (codes_.Column_To) consider(codes_.Column_To(column));
  if (codes_.Forward && column > cursor_column_) consider(codes_.Forward(column - cursor_column_));
  return best;
}

// Sends the cell at the cursor, `count` times over; the cursor stands after it.
void Screen_Renderer::Put(std::string& out, int line, int column, int count) {
  if (Is_Bottom_Right(line, column)) {
    Put_Bottom_Right(out, line, column);
    return;
  }
  const Shown& cell = targets_[line * Columns + column];
  Send_Glyph(out, cell);
  if (count > 1) out += codes_.Repeat_Last(count - 1);
  std::fill_n(shown_.begin() + line * Columns + column, count, cell);
  int next = column + count;
  if (next < terminal_columns_) {
    cursor_row_ = Terminal_Row(line);
    cursor_column_ = next;
    pending_wrap_ = false;
  } else if (codes_.Wraps_Safely) {
    cursor_row_ = Terminal_Row(line);
    cursor_column_ = terminal_columns_ - 1;
    pending_wrap_ = true;
  } else {
    cursor_row_ = -1;
    cursor_column_ = -1;
    pending_wrap_ = false;
  }
}

// Only where writing the cell would scroll the screen.
bool Screen_Renderer::Is_Bottom_Right(int line, int column) const {
  return codes_.Wraps_At_Once && Terminal_Row(line) == terminal_rows_ - 1 &&
         column == terminal_columns_ - 1;
}

void Screen_Renderer::Put_Bottom_Right(std::string& out, int line, int column) {
  int index = line * Columns + column;
  const Shown& cell = targets_[index];
  bool inserts =
      !codes_.Insert_One.empty() || (!codes_.Insert_On.empty() && !codes_.Insert_Off.empty());
  // Left alone: nothing writes it without scrolling.
  shown_[index] = cell;
  if (!inserts || column == 0) return;
  // Written one column to the left, then pushed into place by the character that belongs there.
  int row = Terminal_Row(line);
  Move(out, row, column - 1);
  Send_Glyph(out, cell);
  Move(out, row, column - 1);
  const Shown& left = targets_[index - 1];
  if (!codes_.Insert_One.empty()) {
    out += codes_.Insert_One;
    Send_Glyph(out, left);
  } else {
    out += codes_.Insert_On;
    Send_Glyph(out, left);
    out += codes_.Insert_Off;
  }
  shown_[index - 1] = left;
  cursor_row_ = row;
  cursor_column_ = column;
  pending_wrap_ = false;
}

void Screen_Renderer::Send_Glyph(std::string& out, const Shown& cell) {
  if (!Fits_Attribute(cell)) Select_Look(out, cell.Look);
  if (uses_alternate_) Select_Character_Set(out, codes_.Glyphs.Alternate(cell.Ch));
  codes_.Glyphs.Append(out, cell.Ch);
}

void Screen_Renderer::Select_Character_Set(std::string& out, bool alternate) {
  int wanted = alternate ? 1 : 0;
  if (character_set_ == wanted) return;
  if (alternate && !alternate_enabled_) {
    out += codes_.Alternate_Enable;
    alternate_enabled_ = true;
  }
  out += alternate ? codes_.Alternate_On : codes_.Alternate_Off;
  character_set_ = wanted;
}

bool Screen_Renderer::Fits_Character_Set(char32_t ch) const {
  return !uses_alternate_ || character_set_ == (codes_.Glyphs.Alternate(ch) ? 1 : 0);
}

void Screen_Renderer::Mark_Erased(int line, int from, int end, Look_Id look) {
  std::fill(shown_.begin() + line * Columns + from, shown_.begin() + line * Columns + end,
            Shown{Blank, look});
}

void Screen_Renderer::Select_Look(std::string& out, Look_Id look) {
  if (attribute_ == look) return;
  bool known = attribute_ >= 0;
  const Look_Id from = known ? static_cast<Look_Id>(attribute_) : Unknown;
  const std::uint32_t key = std::uint32_t{from} << 16 | look;
  auto found = look_changes_.find(key);
  if (found == look_changes_.end()) {
    // Bounded: a program that makes ever more looks does not make the table grow with them.
    if (look_changes_.size() >= Most_Look_Changes) look_changes_.clear();
    found = look_changes_
                .emplace(key, Attribute_Change(codes_,
                                               known ? std::optional(looks_[from]) : std::nullopt,
                                               looks_[look]))
                .first;
  }
  const std::string& change = found->second;
  if (codes_.Alternate_By_Sgr && !change.empty()) character_set_ = -1;
  out += change;
  attribute_ = look;
}

}  // namespace pc
}  // namespace tabrino
