// Writing a real number in fixed-point notation. The digits come from the exact binary value,
// so the rounding is the decimal one the user expects (0.125 to two decimals is 0.13), not the
// round-half-even that the C library applies to exact ties.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <tabrino/fit.h>
#include <tabrino/number_text.h>

namespace tabrino {

namespace {

constexpr int Significant_Digits = 12;
constexpr int Largest_Decimals = 11;

// An unsigned integer of fixed capacity, large enough for the integer part of the largest real.
// It lives on the stack: writing a number allocates nothing.
class Fixed_Integer {
 public:
  static constexpr std::size_t Capacity = std::numeric_limits<Real>::max_exponent / 32 + 2;

  Fixed_Integer() = default;
  // Copies only the words in use: most numbers need two or three of them.
  Fixed_Integer(const Fixed_Integer& other) : used_(other.used_) {
    std::copy_n(other.words_, used_, words_);
  }
  Fixed_Integer& operator=(const Fixed_Integer&) = delete;

  bool Is_Zero() const { return used_ == 0; }

  void Shift_Left(unsigned bits) {
    std::size_t words = bits / 32;
    unsigned rest = bits % 32;
    if (used_ == 0) return;
    std::size_t old_used = used_;
    auto old_word = [&](std::size_t index) -> std::uint64_t {
      return index >= words && index - words < old_used ? words_[index - words] : 0;
    };
    used_ += words + 1;
    // From the top down, so that every word is read before it is overwritten.
    for (std::size_t index = used_; index-- > 0;) {
      std::uint64_t high = old_word(index);
      std::uint64_t low = index >= 1 ? old_word(index - 1) : 0;
      words_[index] = static_cast<std::uint32_t>((high << 32 | low) << rest >> 32);
    }
    Trim();
  }

  void Shift_Right(unsigned bits) {
    std::size_t words = bits / 32;
    unsigned rest = bits % 32;
    for (std::size_t index = 0; index < used_; ++index) {
      std::uint64_t low = Word(index + words);
      std::uint64_t high = Word(index + words + 1);
      words_[index] = static_cast<std::uint32_t>((high << 32 | low) >> rest);
    }
    Trim();
  }

  // Keeps the bits below `bits` and gives back the value of the others, which must fit 32 bits.
  std::uint32_t Take_Bits_From(unsigned bits) {
    std::size_t words = bits / 32;
    unsigned rest = bits % 32;
    auto high = static_cast<std::uint32_t>((Word(words + 1) << 32 | Word(words)) >> rest);
    if (words < used_) {
      words_[words] &= (std::uint32_t{1} << rest) - 1;
      used_ = words + 1;
      Trim();
    }
    return high;
  }

  void Add_Small(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t index = 0; carry != 0; ++index) {
      std::uint64_t sum = Word(index) + carry;
      words_[index] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
      if (index >= used_) used_ = index + 1;
    }
  }

  void Multiply_Small(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t index = 0; index < used_; ++index) {
      std::uint64_t product = std::uint64_t{words_[index]} * factor + carry;
      words_[index] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) words_[used_++] = static_cast<std::uint32_t>(carry);
  }

  // Divides in place and gives back the remainder.
  std::uint32_t Divide_Small(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t index = used_; index-- > 0;) {
      std::uint64_t part = remainder << 32 | words_[index];
      words_[index] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

 private:
  std::uint64_t Word(std::size_t index) const { return index < used_ ? words_[index] : 0; }
  void Trim() {
    while (used_ > 0 && words_[used_ - 1] == 0) --used_;
  }

  std::uint32_t words_[Capacity];  // only the first used_ words hold the number
  std::size_t used_ = 0;
};

// A magnitude as its leading decimal digits: 0.d1 d2 d3 ... times 10 to the power Point.
// Digits past Count are zeros; Count 0 is the value 0.
struct Decimal_Digits {
  std::uint8_t Digit[Significant_Digits + 1] = {};
  int Count = 0;
  int Point = 0;

  void Push(int digit) { Digit[Count++] = static_cast<std::uint8_t>(digit); }
  int At(int index) const { return index >= 0 && index < Count ? Digit[index] : 0; }

  // Keeps `keep` leading digits; a first dropped digit of 5 or more rounds the magnitude up.
  void Round_To(int keep) {
    if (keep >= Count) return;
    bool round_up = keep >= 0 && Digit[keep] >= 5;
    Count = keep > 0 ? keep : 0;
    if (!round_up) return;
    int index = Count - 1;
    while (index >= 0 && Digit[index] == 9) --index;
    if (index < 0) {  // 9...9 rounds up to the next power of ten
      Count = 0;
      Push(1);
      ++Point;
      return;
    }
    ++Digit[index];
    Count = index + 1;
  }
};

// The integer m and exponent e with magnitude = m * 2^e, exactly.
void Split_Binary(Real magnitude, Fixed_Integer& mantissa, int& exponent) {
  int binary_exponent = 0;
  Real fraction = std::frexp(magnitude, &binary_exponent);
  constexpr int Words = (std::numeric_limits<Real>::digits + 31) / 32;
  for (int word = 0; word < Words; ++word) {
    fraction = std::ldexp(fraction, 32);
    auto bits = static_cast<std::uint32_t>(fraction);
    fraction -= bits;
    mantissa.Shift_Left(32);
    mantissa.Add_Small(bits);
  }
  exponent = binary_exponent - 32 * Words;
}

// The leading digits of a whole number, and how many digits it has.
void Add_Whole_Digits(Fixed_Integer whole, Decimal_Digits& digits) {
  constexpr std::uint32_t Group = 1000000000;  // nine digits at a time
  constexpr std::size_t Most_Groups = Fixed_Integer::Capacity * 32 / 29 + 1;
  std::uint32_t groups[Most_Groups];
  std::size_t count = 0;
  while (!whole.Is_Zero()) groups[count++] = whole.Divide_Small(Group);
  if (count == 0) return;
  for (std::size_t index = count; index-- > 0;) {
    char nine[9];
    std::uint32_t group = groups[index];
    for (int place = 8; place >= 0; --place, group /= 10) nine[place] = char('0' + group % 10);
    int first = 0;
    if (index == count - 1) {
      while (nine[first] == '0') ++first;  // no leading zeros
    }
    for (int place = first; place < 9; ++place) {
      if (digits.Count <= Significant_Digits) digits.Push(nine[place] - '0');
      ++digits.Point;
    }
  }
}

// The digits of a magnitude of at least 1e-13, truncated after one digit more than the
// significant ones, so that the first dropped digit decides the rounding.
Decimal_Digits Exact_Leading_Digits(Real magnitude) {
  Fixed_Integer mantissa;
  int exponent = 0;
  Split_Binary(magnitude, mantissa, exponent);
  Decimal_Digits digits;
  if (exponent >= 0) {
    mantissa.Shift_Left(static_cast<unsigned>(exponent));
    Add_Whole_Digits(mantissa, digits);
    return digits;
  }
  auto fraction_bits = static_cast<unsigned>(-exponent);
  Fixed_Integer whole = mantissa;
  whole.Shift_Right(fraction_bits);
  Add_Whole_Digits(whole, digits);
  mantissa.Take_Bits_From(fraction_bits);
  while (digits.Count <= Significant_Digits && !mantissa.Is_Zero()) {
    mantissa.Multiply_Small(10);
    int digit = static_cast<int>(mantissa.Take_Bits_From(fraction_bits));
    if (digits.Count == 0 && digit == 0) {
      --digits.Point;  // a leading zero after the point
    } else {
      digits.Push(digit);
    }
  }
  return digits;
}

// The magnitude rounded to 12 significant digits and then at the last of `decimals` decimals.
Decimal_Digits Rounded_Digits(Real magnitude, int decimals) {
  // Below this nothing survives even the rounding at the eleventh decimal.
  constexpr Real Smallest_Visible = 1e-13L;
  if (magnitude < Smallest_Visible) return {};
  Decimal_Digits digits = Exact_Leading_Digits(magnitude);
  digits.Round_To(Significant_Digits);
  digits.Round_To(digits.Point + decimals);
  return digits;
}

Text Non_Finite_Text(Real value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

Text Real_To_Text(Real value, std::uint8_t decimals) {
  if (!std::isfinite(value)) return Non_Finite_Text(value);
  int places = decimals > Largest_Decimals ? Largest_Decimals : decimals;
  Decimal_Digits digits = Rounded_Digits(std::fabs(value), places);
  Text text;
  // A value that rounds to zero is written without a sign.
  if (value < 0 && digits.Count > 0) text.Append('-');
  if (digits.Point <= 0) text.Append('0');
  for (int index = 0; index < digits.Point && text.Length() < Text::Max_Length; ++index) {
    text.Append(static_cast<std::uint8_t>('0' + digits.At(index)));
  }
  if (places > 0) text.Append('.');
  for (int place = 1; place <= places; ++place) {
    text.Append(static_cast<std::uint8_t>('0' + digits.At(digits.Point - 1 + place)));
  }
  // Two decimals drop their trailing zeros; a text cut before its point keeps its digits.
  if (decimals == 2 && Last_Pos('.', text) != 0) {
    text = Trim_Char('R', '0', text);
    if (text[text.Length() - 1] == '.') text.Truncate(text.Length() - 1);
  }
  return text;
}

}  // namespace tabrino
