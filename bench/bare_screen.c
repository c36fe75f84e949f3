/* The floor for a full-screen terminal program: plain ncursesw in C draws one 80 x 25 screen
 * much like the title (a shaded background, a title bar, a framed box), then echoes every
 * typed character in a field until Esc. bench/side_by_side measures it next to tabrino.
 *
 * Given a picture file (app/pictures/title.txt), it draws that picture in its colours with
 * tabrino's start-up key box and shadow over it instead: the same first frame as tabrino's. */

#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { Rows = 25, Columns = 80, Field_Row = 5, Field_Column = 23, Field_Width = 16 };

static void Draw_Screen(void) {
  static const wchar_t shade[] = L"\x2591";
  cchar_t background;
  setcchar(&background, shade, A_NORMAL, 1, NULL);
  for (int row = 0; row < Rows; ++row) mvhline_set(row, 0, &background, Columns);
  attron(COLOR_PAIR(2));
  mvhline(0, 0, ' ', Columns);
  mvaddstr(0, 11, "B a r e   n c u r s e s w   s c r e e n");
  attroff(COLOR_PAIR(2));
  attron(COLOR_PAIR(3));
  for (int row = 17; row <= 19; ++row) mvhline(row, 26, ' ', 27);
  mvaddstr(18, 27, " PRESS A KEY TO CONTINUE ");
  attroff(COLOR_PAIR(3));
  mvhline(Field_Row, Field_Column, ' ', Field_Width);
}

/* Picture files: a legend of "letter attribute description" lines, then the sections
 * "characters" and "colour", 25 rows each between bars. */
static wchar_t picture_chars[Rows][Columns];
static unsigned char picture_attrs[Rows][Columns];

static int Load_Picture(const char* path) {
  FILE* file = fopen(path, "r");
  if (file == NULL) return 0;
  unsigned char legend[256] = {0};
  char line[1024];
  const char* section = "";
  int row = 0;
  while (fgets(line, sizeof line, file) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    if (strcmp(line, "characters") == 0 || strcmp(line, "colour") == 0 ||
        strcmp(line, "mono") == 0) {
      section = strcmp(line, "characters") == 0 ? "c" : strcmp(line, "colour") == 0 ? "a" : "";
      row = 0;
    } else if (strcmp(section, "") == 0 && line[0] != '#' && line[0] != '\0' && line[1] == ' ') {
      legend[(unsigned char)line[0]] = (unsigned char)strtoul(line + 2, NULL, 16);
    } else if (line[0] == '|' && row < Rows && section[0] != '\0') {
      wchar_t wide[Columns + 3];
      if (mbstowcs(wide, line, Columns + 3) < Columns + 2) continue;
      for (int column = 0; column < Columns; ++column) {
        if (section[0] == 'c')
          picture_chars[row][column] = wide[column + 1];
        else
          picture_attrs[row][column] = legend[(unsigned char)line[column + 1]];
      }
      ++row;
    }
  }
  fclose(file);
  return 1;
}

/* A PC attribute as a colour pair: pair 1 + the attribute, the PC's colour numbers in ANSI
 * order (blue and red swapped). */
static int Pair_Of(unsigned char attribute) {
  static short pairs_made[256];
  static const short ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  short foreground = (short)(ansi[attribute & 7] + (attribute & 8));
  short background = ansi[(attribute >> 4) & 7];
  if (!pairs_made[attribute]) {
    init_pair((short)(attribute + 1), foreground, background);
    pairs_made[attribute] = 1;
  }
  return attribute + 1;
}

static void Put_Cell(int row, int column, wchar_t ch, unsigned char attribute) {
  wchar_t text[2] = {ch, 0};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, (short)Pair_Of(attribute), NULL);
  mvadd_wch(row, column, &cell);
}

/* tabrino's key box: a frame in light cyan on blue, its shadow light grey on black. */
static void Draw_Picture_And_Key_Box(void) {
  static const wchar_t text[] = L" PRESS A KEY TO CONTINUE ";
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      unsigned char attribute = picture_attrs[row][column];
      if ((row == 20 && column >= 27 && column <= 53) || (column == 53 && row >= 18 && row <= 19))
        attribute = 0x07;
      Put_Cell(row, column, picture_chars[row][column], attribute);
    }
  }
  for (int column = 26; column <= 52; ++column) {
    int inner = column > 26 && column < 52;
    Put_Cell(17, column, inner ? L'\x2500' : column == 26 ? L'\x250C' : L'\x2510', 0x1B);
    Put_Cell(18, column, inner ? text[column - 27] : L'\x2502', 0x1B);
    Put_Cell(19, column, inner ? L'\x2500' : column == 26 ? L'\x2514' : L'\x2518', 0x1B);
  }
}

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  if (argc > 1 && !Load_Picture(argv[1])) {
    perror(argv[1]);
    return 1;
  }
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  init_pair(1, COLOR_CYAN, COLOR_BLUE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  init_pair(3, COLOR_WHITE, COLOR_RED);
  if (argc > 1) {
    curs_set(0);
    Draw_Picture_And_Key_Box();
  } else {
    bkgdset(COLOR_PAIR(1));
    Draw_Screen();
    move(Field_Row, Field_Column);
  }
  refresh();
  for (int typed = 0;;) {
    int key = getch();
    if (key == 27 || key == ERR) break;
    if (key < ' ' || key > '~') continue;
    mvaddch(Field_Row, Field_Column + typed % Field_Width, (chtype)key | COLOR_PAIR(3));
    ++typed;
    move(Field_Row, Field_Column + typed % Field_Width);
    refresh();
  }
  endwin();
  return 0;
}
