/*
 * Checks that a bounded string keeps at most its capacity through construction, assignment, append
 * and insert, and that characters above 127 read back as positive codes.
 */
#include <gtest/gtest.h>

#include <string>

#include <tabrino/short_string.h>

using namespace tabrino;

namespace {

TEST(Short_String, EveryAssignmentCutsToTheCapacity) {
  Short_String<4> code = "ABCDEFG";
  EXPECT_EQ(code, "ABCD");
  code.Assign("XY");
  EXPECT_EQ(code, "XY");
  Short_String<2> shorter = code;
  EXPECT_EQ(shorter, "XY");
  Short_String<1> one = Text(std::string(255, 'z'));
  EXPECT_EQ(one, "z");
}

TEST(Short_String, AppendAndInsertDropWhatDoesNotFit) {
  Short_String<3> text = "ab";
  text.Append('c');
  text.Append('d');
  EXPECT_EQ(text, "abc");
  // The text is already full, so putting x in front pushes c past the third place: xabc is cut to
  // xab.
  text.Insert(0, 'x');
  EXPECT_EQ(text, "xab") << "inserting into a full text loses its last character";
  text.Insert(7, 'y');
  EXPECT_EQ(text, "xab") << "a position past the end is ignored";
  text.Erase(1);
  EXPECT_EQ(text, "xb");
  text.Erase(5);
  text.Append("123");
  EXPECT_EQ(text, "xb1");
}

TEST(Short_String, CharactersReadAsUnsignedCodes) {
  Text text = "\xB0\xDB";
  EXPECT_EQ(text[0], 0xB0);
  EXPECT_EQ(text[1], 0xDB);
  EXPECT_EQ(text.Length(), 2u);
}

}  // namespace
