#include <cmath>
#include <cstdint>

#include <tabrino/number_text.h>

namespace tabrino {

namespace {

// Walks a text one character at a time; at the end it reads as the character with code 0.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool At_End() const { return position_ == text_.size(); }
  char Peek() const { return At_End() ? '\0' : text_[position_]; }
  void Skip() { ++position_; }
  bool Take(char ch) {
    if (At_End() || text_[position_] != ch) return false;
    ++position_;
    return true;
  }
  void Skip_Blanks() {
    while (Take(' ')) {
    }
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

constexpr std::uint32_t Largest_Decimal_Magnitude = 2147483647;
constexpr int Largest_Exponent = 63;

int Decimal_Digit(char ch) {
  return (ch >= '0' && ch <= '9') ? ch - '0' : -1;
}

int Hex_Digit(char ch) {
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return Decimal_Digit(ch);
}

// One or more digits in the given base; nullopt when the value exceeds `largest`.
std::optional<std::uint32_t> Read_Magnitude(Scanner& scan, int (*digit_of)(char),
                                            std::uint64_t base, std::uint64_t largest) {
  if (digit_of(scan.Peek()) < 0) return std::nullopt;
  std::uint64_t value = 0;
  for (int digit; (digit = digit_of(scan.Peek())) >= 0; scan.Skip()) {
    value = value * base + static_cast<std::uint64_t>(digit);
    if (value > largest) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// An optional sign, then decimal digits or "$" and hexadecimal digits.
std::optional<std::int32_t> Read_Signed_Integer(Scanner& scan) {
  bool negative = scan.Take('-');
  if (!negative) scan.Take('+');
  std::optional<std::uint32_t> bits =
      scan.Take('$') ? Read_Magnitude(scan, Hex_Digit, 16, UINT32_MAX)  // 32 significant bits
                     : Read_Magnitude(scan, Decimal_Digit, 10, Largest_Decimal_Magnitude);
  if (!bits) return std::nullopt;
  // Negation works on the 32 bits, so "-$80000000" stays the smallest value.
  std::uint32_t value = negative ? 0u - *bits : *bits;
  return static_cast<std::int32_t>(value);
}

Real Scale_By_Power_Of_Ten(Real value, int exponent) {
  // Squaring keeps the powers up to 10^27 exact, so short texts read to the nearest value.
  Real power = 1;
  Real base = 10;
  for (unsigned n = static_cast<unsigned>(exponent < 0 ? -exponent : exponent); n != 0; n >>= 1) {
    if (n & 1u) power *= base;
    base *= base;
  }
  return exponent < 0 ? value / power : value * power;
}

// The digits of a real number as an integer and a power of ten. Digits past the 19th
// significant one are not needed for the precision the system promises.
struct Decimal_Reading {
  std::uint64_t Digits = 0;
  int Significant = 0;
  int Exponent = 0;
  bool Any = false;

  void Add(int digit, bool after_point) {
    Any = true;
    if (Significant >= 19) {
      if (!after_point) ++Exponent;
      return;
    }
    Digits = Digits * 10 + static_cast<std::uint64_t>(digit);
    if (Digits != 0) ++Significant;
    if (after_point) --Exponent;
  }
};

void Read_Digits(Scanner& scan, Decimal_Reading& reading, bool after_point) {
  for (int digit; (digit = Decimal_Digit(scan.Peek())) >= 0; scan.Skip()) {
    reading.Add(digit, after_point);
  }
}

}  // namespace

std::optional<std::int32_t> Read_Long(std::string_view text) {
  Scanner scan(text);
  scan.Skip_Blanks();
  std::optional<std::int32_t> value = Read_Signed_Integer(scan);
  if (!value || !scan.At_End()) return std::nullopt;
  return value;
}

std::optional<Real> Read_Real(std::string_view text) {
  Scanner scan(text);
  scan.Skip_Blanks();
  bool negative = scan.Take('-');
  if (!negative) scan.Take('+');
  Decimal_Reading reading;
  Read_Digits(scan, reading, false);
  bool point = scan.Take('.');
  if (!reading.Any && !point) return std::nullopt;
  if (point) Read_Digits(scan, reading, true);
  int exponent = 0;
  if (scan.Take('E') || scan.Take('e')) {
    std::optional<std::int32_t> written = Read_Signed_Integer(scan);
    if (!written || *written < -Largest_Exponent || *written > Largest_Exponent) {
      return std::nullopt;
    }
    exponent = *written;
  }
  if (!scan.At_End()) return std::nullopt;
  if (reading.Digits == 0) return Real{0};
  Real value =
      Scale_By_Power_Of_Ten(static_cast<Real>(reading.Digits), reading.Exponent + exponent);
  if (std::isinf(value)) return std::nullopt;
  return negative ? -value : value;
}

Text Int_To_Text(std::int32_t value) {
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char digits[10];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Text text;
  if (value < 0) text.Append('-');
  while (count > 0) text.Append(static_cast<std::uint8_t>(digits[--count]));
  return text;
}

std::int32_t Text_To_Long(const Text& text) {
  return Read_Long(text.View()).value_or(0);
}

std::int16_t Text_To_Int(const Text& text) {
  // The low 16 bits, without a range check: "70000" gives 4464.
  auto low_bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(Text_To_Long(text)));
  return static_cast<std::int16_t>(low_bits);
}

Real Text_To_Real(const Text& text) {
  if (text.Empty()) return 0;
  Text prepared = text;
  if (prepared[0] == '.') prepared.Insert(0, '0');
  if (prepared.Length() >= 2 && prepared[0] == '-' && prepared[1] == '.') prepared.Insert(1, '0');
  if (prepared[prepared.Length() - 1] == '.') prepared.Truncate(prepared.Length() - 1);
  // Two characters after the first point survive; the rest is cut, not rounded.
  std::size_t point = prepared.View().find('.');
  if (point != std::string_view::npos) prepared.Truncate(point + 3);
  return Read_Real(prepared.View()).value_or(0);
}

}  // namespace tabrino
