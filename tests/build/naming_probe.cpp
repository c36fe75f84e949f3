// Names for the test of the house's naming check: it must take every name here but those on a
// line that ends in "refused". Only that test reads this file; scripts/lint skips it.
#include <cstdint>

namespace tabrino {
namespace naming_probe {

struct Key_Press {};
struct key_press {};  // refused
using Day_Number = std::uint16_t;
using day_number = std::uint16_t;               // refused
enum class Date_Layout { Mm_Dd_Yy, dd_mm_yy };  // refused

constexpr int Label_Width = 30;
constexpr int label_width = 30;  // refused
int open_failed = 0;
int Open_Failed = 0;  // refused

// The engine's names as its interface writes them.
constexpr std::uint8_t MaxInputFields = 15;
void Dispose_fields() {}
void Check_Field_ID() {}
struct Label_Settings_Record {};
Label_Settings_Record Label_Settings;
int Form = 0;

int Read_Key(int key_code) {
  const int shown = key_code;
  static const int table[] = {1, 2};
  return shown + table[0];
}
int readKey() {  // refused
  return 0;
}
int Read_Code(int Key_Code) {  // refused
  int Copy = Key_Code;         // refused
  return Copy;
}

class Screen_Renderer {
 public:
  int Public_Value = 0;
  int public_value = 0;  // refused
  const int Fixed_Value = 0;
  int Value() const { return shown_ + count_; }
  int value() const { return shown; }  // refused

 protected:
  int machine = 0;
  int Machine = 0;  // refused

 private:
  int shown_ = 0;
  int shown = 0;  // refused
  static int count_;
  static int count;  // refused
};

}  // namespace naming_probe
}  // namespace tabrino
