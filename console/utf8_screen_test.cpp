// UTF-8 text on the screen: at a place, centred and in a message box, each character one cell,
// read back as UTF-8; the code page 437 writers beside them keep their cells.

#include <gtest/gtest.h>

#include <string>

#include <tabrino/console.h>
#include <tabrino/cp437.h>
#include <tabrino/screen.h>
#include <tabrino/unicode.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

using namespace tabrino;

namespace {

// Keeps row 11 as it stands when a key is read.
class Row_Watching_Machine : public pc::Virtual_Machine {
 public:
  std::string Row_11;

 protected:
  pc::Key_Press Next_Key() override {
    Row_11 = Row_Text(11);
    return Virtual_Machine::Next_Key();
  }
};

class Utf8_Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    Detect_Display();
    Init_Windows();
  }
  Row_Watching_Machine machine;
  Console console{machine};
};

TEST_F(Utf8_Screen, PutUtf8TextAtWritesOneCellACharacter) {
  struct Case {
    const char* Text;
    const char* Shown;  // the cells from column 5, read back as UTF-8
    int Cells;
  };
  const Case cases[] = {
      {"\u0141\u00F3d\u017A", "\u0141\u00F3d\u017A", 4},
      {"Dvo\u0159\u00E1k", "Dvo\u0159\u00E1k", 6},
      {"\u20AC 12,50", "\u20AC 12,50", 7},
      {"\u0395\u03BB\u03AD\u03BD\u03B7", "\u0395\u03BB\u03AD\u03BD\u03B7", 5},
      {"Caf"
       "e\u0301",
       "Caf\u00E9", 4},               // composed into one cell
      {"\u4E2D\x1B[2J", "??[2J", 5},  // wide and control characters stand in as "?"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Put_Text_At(1, 3, 7, 0, Text(std::string(80, '.')));
    Put_Utf8_Text_At(5, 3, 14, 1, c.Text);
    EXPECT_EQ(Read_Utf8_Text(5, 3, c.Cells), c.Shown);
    EXPECT_EQ(machine.Cell_At(5, 3).Attr, 0x1E);
    // Nothing beyond its cells is touched.
    EXPECT_EQ(machine.Cell_At(5 + c.Cells, 3), pc::Cp437_Cell('.', 0x07));
    EXPECT_EQ(machine.Cell_At(4, 3), pc::Cp437_Cell('.', 0x07));
  }
}

TEST_F(Utf8_Screen, CutToEightyCharactersAndRunsOnIntoTheNextRow) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\u017C";  // ż, two bytes each
  Put_Utf8_Text_At(41, 5, 7, 0, text);
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "\u017C";
  EXPECT_EQ(Read_Utf8_Text(41, 5, 40), forty);
  EXPECT_EQ(Read_Utf8_Text(1, 6, 41), forty + " ");
}

TEST_F(Utf8_Screen, CentredByCharactersNotBytes) {
  Put_Utf8_Text_Centred(12, 15, 0, "\u0416\u0443\u043A\u043E\u0432");  // Жуков: 10 bytes
  EXPECT_EQ(Read_Utf8_Text(38, 12, 5), "\u0416\u0443\u043A\u043E\u0432");
  EXPECT_EQ(machine.Cell_At(37, 12).Ch, U' ');
  EXPECT_EQ(machine.Cell_At(43, 12).Ch, U' ');
}

TEST_F(Utf8_Screen, MessageBoxFramesTheTextByItsCharacters) {
  machine.Push_Text("x");
  const pc::Text_Memory before = machine.Visible_Memory();
  EXPECT_EQ(Utf8_Message_Box(0, 10, 15, 4, 1, "\u00D8deg\u00E5rd"), 'x');
  // Seven characters (nine bytes): the box from column 36 (39 - 7 / 2) to 44.
  EXPECT_EQ(machine.Row_11,
            std::string(35, ' ') + "\u2502\u00D8deg\u00E5rd\u2502" + std::string(36, ' '));
  EXPECT_EQ(machine.Visible_Memory(), before);
}

TEST_F(Utf8_Screen, CodePageWritersStillReadBackTheirBytes) {
  Put_Text_At(1, 1, 7, 0, Text("\x84\xC4\xDB\x01"));
  EXPECT_EQ(Read_Utf8_Text(1, 1, 4), "\u00E4\u2500\u2588\u263A");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pc::Cell_Char_Cp437(machine.Cell_At(1 + i, 1).Ch),
              static_cast<std::uint8_t>("\x84\xC4\xDB\x01"[i]));
  }
}

}  // namespace
