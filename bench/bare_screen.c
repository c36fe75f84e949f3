/* The floor for a full-screen terminal program: plain ncursesw in C draws one 80 x 25 screen
 * much like the title (a shaded background, a title bar, a framed box), then echoes every
 * typed character in a field until Esc. bench/side_by_side measures it next to tabrino. */

#include <curses.h>
#include <locale.h>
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

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  init_pair(1, COLOR_CYAN, COLOR_BLUE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  init_pair(3, COLOR_WHITE, COLOR_RED);
  bkgdset(COLOR_PAIR(1));
  Draw_Screen();
  move(Field_Row, Field_Column);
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
