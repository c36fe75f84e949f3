#include <array>
#include <cstring>
#include <string_view>

#include <tabrino/app/label_settings.h>
#include <tabrino/app/printing.h>
#include <tabrino/dates.h>
#include <tabrino/fit.h>
#include <tabrino/number_text.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>

namespace tabrino {

namespace {

constexpr std::uint8_t Label_Width = 30;
constexpr std::uint8_t Code_Field_Width = 20;
constexpr std::uint8_t Date_Field_Width = Label_Width - Code_Field_Width;
constexpr std::uint8_t Number_Digits = 4;
constexpr std::uint16_t Raw_Mode_Bit = 0x20;
constexpr std::string_view Line_End = "\r\n";

// The program's one record of the open: it failed and no line has gone since. A failed open
// surfaces at the first line; the report then names the open. A device that came late (a FIFO
// whose reader arrived by the first line) took the line: the open is done.
bool open_failed = false;

// One printer line: margin, body and line end, built in place and written in one call.
class Printer_Line {
 public:
  explicit Printer_Line(const Screen_Text& margin) : margin_length_(margin.Length()) {
    std::memcpy(chars_.data(), margin.Data(), margin_length_);
  }

  void Print(const Text& body) {
    std::memcpy(chars_.data() + margin_length_, body.Data(), body.Length());
    std::size_t length = margin_length_ + body.Length();
    std::memcpy(chars_.data() + length, Line_End.data(), Line_End.size());
    Write({chars_.data(), length + Line_End.size()});
  }

  static void Print_Empty() { Write(Line_End); }

 private:
  static void Write(std::string_view bytes) {
    pc::Machine& machine = pc::The_Machine();
    pc::Dos_Error error = machine.Write_Printer(bytes);
    if (error == 0) {
      open_failed = false;
      return;
    }
    machine.Run_Time_Error(error,
                           open_failed ? pc::Printer_Open_Location : pc::Printer_Write_Location);
  }

  // Room for the widest margin and the widest text, whatever the fitting gives.
  std::array<char, Screen_Text::Max_Length + Text::Max_Length + Line_End.size()> chars_{};
  std::size_t margin_length_;
};

Screen_Text Margin(std::uint8_t column) {
  return Repeat_Char(static_cast<std::uint8_t>(column - 1), ' ');
}

Text First_Line_Body(const Text& code, const Text& date_field, int number) {
  Text code_and_number = code;
  code_and_number.Append(Fit_Right(Int_To_Text(number), Number_Digits, '0').View());
  Text body = Fit_Left(code_and_number, Code_Field_Width, ' ');
  body.Append(date_field.View());
  return body;
}

}  // namespace

void Open_Printer_Channel() {
  pc::Machine& machine = pc::The_Machine();
  open_failed = machine.Open_Printer() != 0;
  std::uint16_t info = machine.Printer_Device_Info();
  machine.Set_Printer_Device_Info(static_cast<std::uint16_t>((info | Raw_Mode_Bit) & 0x00FF));
}

void Print_Labels() {
  const Label_Settings_Record& settings = Label_Settings;
  if (settings.Text_Line[0].Empty() && settings.Text_Line[1].Empty()) return;
  if (settings.End_Num < settings.Start_Num) return;

  // Everything but the number is the same on every label, so it is fitted once.
  const Text code = settings.Code;
  const Text date_field =
      Fit_Right(Day_To_Date_Text(settings.Date, Label_Date_Format), Date_Field_Width, ' ');
  std::array<Text, 4> text_bodies;
  for (std::size_t i = 0; i < text_bodies.size(); ++i) {
    text_bodies[i] = Fit_Centre(settings.Text_Line[i], Label_Width, ' ');
  }

  Printer_Line line(Margin(settings.Column));
  for (int number = settings.Start_Num; number <= settings.End_Num; ++number) {
    line.Print(First_Line_Body(code, date_field, number));
    for (const Text& body : text_bodies) line.Print(body);
    Printer_Line::Print_Empty();
  }
}

}  // namespace tabrino
