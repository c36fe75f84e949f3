/* The loan example's form written with ncurses' form library, the peer that bench/loan_side_by_side
 * measures the loan example against. The same fourteen fields in the same places and colours,
 * typed as far as the form library's field types allow (numbers with their ranges, dates and the
 * yes/no answer as patterns), the help line for the field entered, the payment worked out when a
 * field it depends on is left, F2 to clear it. Enter and Down go to the next field in the loan
 * example's order, Up back, Tab and Shift-Tab to the field beside; F10 checks the current field
 * and ends the form, Esc ends it at once. The values then go to standard output as "name=value"
 * lines, the first telling how the form ended. */

#include <curses.h>
#include <form.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum {
  Count = 14,
  Amount = 0,
  Rate,
  Rate_Change,
  Years,
  Monthly,
  Account,
  Branch,
  Applied,
  Starts,
  First_Payment,
  Offer_Ends,
  Born,
  Fixed_Until,
  Payment
};
enum { Columns = 80, Title_Row = 1, Help_Row = 16, Keys_Row = 18, Message_Row = 24 };
enum { Left_Label = 2, Left_Field = 26, Right_Label = 42, Right_Field = 66 };
enum { Screen_Pair = 1, Label_Pair, Help_Pair, Keys_Pair, Active_Pair, Inactive_Pair };

typedef enum { Number, Integer, Pattern } Kind;

typedef struct {
  const char* Name; /* as the values are printed */
  const char* Label;
  const char* Help;
  int Row, Column, Width;
  Kind Type;
  int Decimals; /* numbers */
  double Lowest, Highest;
  const char* Pattern_Text;
  int Right, Left; /* Tab and Shift-Tab */
  int Advance_When_Full, Right_Justified;
  const char* First_Text;
} Field_Place;

#define TWO_DIGITS "[0-9][0-9]"
#define FOUR_DIGITS TWO_DIGITS TWO_DIGITS

static const Field_Place Places[Count] = {
    {"amount", "Amount", "The sum borrowed, 500 to 1000000; it fills from the right.", 3,
     Left_Field, 10, Number, 2, 500, 1000000, NULL, Account, Account, 0, 1, ""},
    {"rate", "Interest rate, %",
     "The yearly rate, 0.000 to 25.000: type its digits, the point stands.", 4, Left_Field, 6,
     Number, 3, 0, 25, NULL, Branch, Branch, 0, 0, ""},
    {"rate_change", "Rate change, points",
     "Basis points added to the rate, -500 to 500 (100 points make 1%).", 5, Left_Field, 4, Integer,
     0, -500, 500, NULL, Years, Rate, 0, 0, "0"},
    {"years", "Term in years", "1 to 40 years.", 6, Left_Field, 2, Integer, 0, 1, 40, NULL, Monthly,
     Rate_Change, 1, 0, ""},
    {"monthly", "Monthly payments", "Y: twelve payments a year; N: four, one each quarter.", 7,
     Left_Field, 1, Pattern, 0, 0, 0, "^[YNyn]$", Applied, Years, 0, 0, "Y"},
    {"account", "Account number", "The account the payments come from, 100000 to 999999999.", 3,
     Right_Field, 9, Integer, 0, 100000, 999999999, NULL, Amount, Amount, 1, 0, ""},
    {"branch", "Branch", "The branch, 1 to 60000.", 4, Right_Field, 5, Integer, 0, 1, 60000, NULL,
     Rate, Rate, 1, 0, ""},
    {"applied", "Applied on  MM/DD/YY", "The day of the application; left empty it becomes today.",
     9, Left_Field, 8, Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" TWO_DIGITS "/" TWO_DIGITS ")? *$",
     Offer_Ends, Offer_Ends, 1, 0, ""},
    {"starts", "Loan starts MM/DD/YYYY", "The day the money is paid out.", 10, Left_Field, 10,
     Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" TWO_DIGITS "/" FOUR_DIGITS ")? *$", Born, Born, 1, 0,
     ""},
    {"first_payment", "First payment MM/YY", "The month of the first payment.", 11, Left_Field, 5,
     Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" TWO_DIGITS ")? *$", Fixed_Until, Fixed_Until, 1, 0, ""},
    {"offer_ends", "Offer ends DD/MM/YY", "The last day the offer holds (day first).", 9,
     Right_Field, 8, Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" TWO_DIGITS "/" TWO_DIGITS ")? *$",
     Applied, Applied, 1, 0, ""},
    {"born", "Born  DD/MM/YYYY", "The borrower's birthday (day first), 1920 to 2008.", 10,
     Right_Field, 10, Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" TWO_DIGITS "/" FOUR_DIGITS ")? *$",
     Starts, Starts, 1, 0, ""},
    {"fixed_until", "Rate fixed to MM/YYYY", "The last month of the fixed rate.", 11, Right_Field,
     7, Pattern, 0, 0, 0, "^(" TWO_DIGITS "/" FOUR_DIGITS ")? *$", First_Payment, First_Payment, 1,
     0, ""},
    {"payment", "Payment each period", "", 13, Left_Field, 10, Number, 2, 0, 9999999, NULL, Payment,
     Payment, 0, 1, ""},
};

/* Enter and Down: the loan's terms, the dates of the left column and of the right one, the
 * account and round; the form library's own order is that of its field array. */
static const int Enter_Order[Count] = {Amount,      Rate,    Rate_Change,   Years,      Monthly,
                                       Applied,     Starts,  First_Payment, Offer_Ends, Born,
                                       Fixed_Until, Account, Branch,        Payment};

static FIELD* loan_fields[Count + 1];
static FORM* loan_form;

/* A PC colour (0 to 15) as a curses colour: the PC's blue and red swapped, the bright ones
 * above 7 where the terminal has sixteen colours. */
static short Curses_Colour(int pc) {
  static const short ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  short colour = ansi[pc & 7];
  if (pc > 7 && COLORS >= 16) colour = (short)(colour + 8);
  return colour;
}

static void Make_Pair(short pair, int foreground, int background) {
  init_pair(pair, Curses_Colour(foreground), Curses_Colour(background));
}

static chtype Bright(int pc) {
  return pc > 7 && COLORS < 16 ? A_BOLD : A_NORMAL;
}

static void Set_Colours(void) {
  if (!has_colors()) return;
  start_color();
  Make_Pair(Screen_Pair, 15, 1);
  Make_Pair(Label_Pair, 14, 1);
  Make_Pair(Help_Pair, 11, 1);
  Make_Pair(Keys_Pair, 7, 1);
  Make_Pair(Active_Pair, 15, 4);
  Make_Pair(Inactive_Pair, 0, 7);
}

/* Text centred on a cleared row, the smaller half of the blanks on the left; with `one_left`
 * one column further left where the halves would be equal, as the loan example's title and key
 * line stand. */
static void Put_Centred(int row, short pair, chtype bright, const char* text, int one_left) {
  attrset(COLOR_PAIR(pair) | bright);
  move(row, 0);
  clrtoeol();
  mvaddstr(row, (Columns - one_left - (int)strlen(text)) / 2, text);
}

/* After the form is posted: posting it erases its window, the screen. */
static void Draw_Form_Screen(void) {
  Put_Centred(Title_Row, Screen_Pair, Bright(15), "Loan calculator", 1);
  attrset(COLOR_PAIR(Label_Pair) | Bright(14));
  for (int field = 0; field < Count; ++field) {
    const Field_Place* p = &Places[field];
    mvaddstr(p->Row, p->Column == Left_Field ? Left_Label : Right_Label, p->Label);
  }
  Put_Centred(Keys_Row, Keys_Pair, A_NORMAL,
              "Enter next   Tab beside   F2 clear payment   F10 done   Esc quit", 1);
}

/* The field being edited, or another. */
static void Set_Look(FIELD* field, int active) {
  chtype look = active ? COLOR_PAIR(Active_Pair) | Bright(15) : COLOR_PAIR(Inactive_Pair);
  /* In monochrome: black on grey while edited, bright on black else. */
  if (!has_colors()) look = active ? A_REVERSE : A_BOLD;
  set_field_back(field, look);
  set_field_fore(field, look);
}

static void Set_Type(FIELD* field, const Field_Place* p) {
  if (p->Type == Number) {
    set_field_type(field, TYPE_NUMERIC, p->Decimals, p->Lowest, p->Highest);
  } else if (p->Type == Integer) {
    /* At least one digit: with none, a checked 0 would become an empty field. */
    set_field_type(field, TYPE_INTEGER, 1, (long)p->Lowest, (long)p->Highest);
  } else {
    set_field_type(field, TYPE_REGEXP, p->Pattern_Text);
  }
}

static FIELD* Make_Field(int index) {
  const Field_Place* p = &Places[index];
  FIELD* field = new_field(1, p->Width, p->Row, p->Column, 0, 0);
  if (field == NULL) return NULL;
  set_field_userptr(field, (void*)p);
  Set_Type(field, p);
  Set_Look(field, 0);
  Field_Options options = O_VISIBLE | O_ACTIVE | O_PUBLIC | O_EDIT | O_BLANK | O_STATIC | O_NULLOK;
  if (p->Advance_When_Full) options |= O_AUTOSKIP;
  if (index == Payment) options &= ~(Field_Options)(O_ACTIVE | O_EDIT);
  set_field_opts(field, options);
  if (p->Right_Justified) set_field_just(field, JUSTIFY_RIGHT);
  set_field_buffer(field, 0, p->First_Text);
  return field;
}

static int Index_Of(const FIELD* field) {
  return (int)((const Field_Place*)field_userptr(field) - Places);
}

static FIELD* Field_At(int index) {
  for (int slot = 0; slot < Count; ++slot) {
    if (Index_Of(loan_fields[slot]) == index) return loan_fields[slot];
  }
  return NULL;
}

/* The buffer's text without the blanks around it. */
static const char* Value_Of(int index, char* text, size_t size) {
  snprintf(text, size, "%s", field_buffer(Field_At(index), 0));
  size_t end = strlen(text);
  while (end > 0 && text[end - 1] == ' ') text[--end] = '\0';
  return text + strspn(text, " ");
}

static double Number_Of(int index) {
  char text[32];
  return atof(Value_Of(index, text, sizeof text));
}

/* The payment of one period, rounded to cents; 0 while the amount or the term is missing. */
static double Loan_Payment(void) {
  const double amount = Number_Of(Amount), years = Number_Of(Years);
  if (amount <= 0 || years < 1) return 0;
  char text[4];
  const char* answer = Value_Of(Monthly, text, sizeof text);
  const int per_year = *answer == 'N' || *answer == 'n' ? 4 : 12;
  const int count = (int)years * per_year;
  double yearly = Number_Of(Rate) + Number_Of(Rate_Change) / 100;
  if (yearly < 0) yearly = 0;
  const double rate = yearly / 100 / per_year;
  const double payment = rate == 0 ? amount / count : amount * rate / (1 - pow(1 + rate, -count));
  return round(payment * 100) / 100;
}

static void Show_Payment(double payment) {
  char text[32] = "";
  if (payment != 0) snprintf(text, sizeof text, "%.2f", payment);
  set_field_buffer(Field_At(Payment), 0, text);
}

static void Show_Help(FORM* form) {
  const Field_Place* p = field_userptr(current_field(form));
  Set_Look(current_field(form), 1);
  Put_Centred(Help_Row, Help_Pair, Bright(11), p->Help, 0);
}

static void Work_Out(FORM* form) {
  FIELD* field = current_field(form);
  Set_Look(field, 0);
  const int index = Index_Of(field);
  if (index <= Monthly) Show_Payment(Loan_Payment());
}

static int Open_Form(void) {
  for (int slot = 0; slot < Count; ++slot) {
    loan_fields[slot] = Make_Field(Enter_Order[slot]);
    if (loan_fields[slot] == NULL) return 0;
  }
  loan_fields[Count] = NULL;
  loan_form = new_form(loan_fields);
  if (loan_form == NULL) return 0;
  set_field_init(loan_form, Show_Help);
  set_field_term(loan_form, Work_Out);
  return post_form(loan_form) == E_OK;
}

static void Refuse(void) {
  beep();
  Put_Centred(Message_Row, Active_Pair, Bright(15), " Invalid entry - correct the field. ", 0);
}

static void Clear_Message(void) {
  attrset(COLOR_PAIR(Screen_Pair));
  move(Message_Row, 0);
  clrtoeol();
}

static void Go_To(int index) {
  if (form_driver(loan_form, REQ_VALIDATION) != E_OK) {
    Refuse();
    return;
  }
  set_current_field(loan_form, Field_At(index));
}

/* One key: 1 while the form goes on, 0 once F10 or Esc has ended it. */
static int Drive(int key, int* accepted) {
  const Field_Place* p = field_userptr(current_field(loan_form));
  Clear_Message();
  int request;
  switch (key) {
    case 27:
      return 0;
    case KEY_F(10):
      if (form_driver(loan_form, REQ_VALIDATION) != E_OK) {
        Refuse();
        return 1;
      }
      *accepted = 1;
      return 0;
    case KEY_F(2):
      Show_Payment(0);
      return 1;
    case '\t':
      Go_To(p->Right);
      return 1;
    case KEY_BTAB:
      Go_To(p->Left);
      return 1;
    case '\r':
    case '\n':
    case KEY_ENTER:
    case KEY_DOWN:
      request = REQ_NEXT_FIELD;
      break;
    case KEY_UP:
      request = REQ_PREV_FIELD;
      break;
    case KEY_LEFT:
      request = REQ_PREV_CHAR;
      break;
    case KEY_RIGHT:
      request = REQ_NEXT_CHAR;
      break;
    case KEY_HOME:
      request = REQ_BEG_FIELD;
      break;
    case KEY_END:
      request = REQ_END_FIELD;
      break;
    case KEY_BACKSPACE:
    case 127:
    case 8:
      request = REQ_DEL_PREV;
      break;
    case KEY_DC:
      request = REQ_DEL_CHAR;
      break;
    case KEY_IC:
      request = REQ_INS_MODE;
      break;
    default:
      request = key;
  }
  const int result = form_driver(loan_form, request);
  if (result == E_INVALID_FIELD || result == E_REQUEST_DENIED || result == E_UNKNOWN_COMMAND)
    Refuse();
  return 1;
}

static void Print_Values(int accepted) {
  printf("ended=%s\n", accepted ? "F10" : "Esc");
  for (int index = 0; index < Count; ++index) {
    char text[32];
    printf("%s=%s\n", Places[index].Name, Value_Of(index, text, sizeof text));
  }
}

int main(void) {
  setlocale(LC_ALL, "");
  if (getenv("ESCDELAY") == NULL) set_escdelay(100);
  /* The values go to standard output: the screen goes to the terminal even where that is a
   * file. */
  FILE* screen = isatty(STDOUT_FILENO) ? stdout : fopen("/dev/tty", "w");
  if (screen == NULL || newterm(NULL, screen, stdin) == NULL) {
    fputs("loan_ncurses_form: not a terminal\n", stderr);
    return 1;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  Set_Colours();
  bkgdset(COLOR_PAIR(Screen_Pair) | ' ');
  if (!Open_Form()) {
    endwin();
    fputs("loan_ncurses_form: the form could not be made\n", stderr);
    return 1;
  }
  Draw_Form_Screen();
  int accepted = 0;
  refresh();
  for (;;) {
    const int key = getch();
    if (key == 3) break; /* Ctrl-C, raw mode */
    if (!Drive(key, &accepted)) break;
    refresh();
  }
  unpost_form(loan_form);
  endwin();
  Print_Values(accepted);
  free_form(loan_form);
  for (int slot = 0; slot < Count; ++slot) free_field(loan_fields[slot]);
  return 0;
}
