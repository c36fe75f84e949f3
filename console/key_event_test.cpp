// One key event from the machine to the caller: the key code, whether it is a typed character
// and which (Unicode), for characters of code page 437, characters it lacks, extended keys,
// the mouse and keys a hook changes; Get_Key and the machine's two-byte read are made from it.

#include <gtest/gtest.h>

#include <vector>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

class Key_Events : public ::testing::Test {
 protected:
  void SetUp() override { Init_Keys(); }
  pc::Virtual_Machine machine;
  Console console{machine};
};

TEST_F(Key_Events, EachPressGivesItsCodeAndCharacter) {
  struct Case {
    pc::Key_Press Press;
    Key_Event Event;
  };
  const Case cases[] = {
      {{'a', 0}, {'a', true, U'a'}},
      {{13, 0}, {keys::Enter, true, U'\r'}},
      {{0x84, 0}, {0x84, true, U'\u00E4'}},  // ä: code page 437's 84h
      {{0xC4, 0}, {0xC4, true, U'\u2500'}},  // ─, not F10
      {{0, 68}, {keys::F10, false, 0}},      // F10 itself
      {{0, pc::Unfit_Character_Scan, U'\u0142'}, {keys::Unfit_Character, true, U'\u0142'}},
      {{0, pc::Unfit_Character_Scan, U'\u20AC'}, {keys::Unfit_Character, true, U'\u20AC'}},
      {{0, 72, U'x'}, {keys::Up, false, 0}},  // a key has no character, whatever came with it
  };
  for (const Case& c : cases) {
    machine.Push_Press(c.Press);
    EXPECT_EQ(Get_Key_Event(), c.Event) << int{c.Press.Char} << " " << int{c.Press.Scan};
    EXPECT_EQ(Last_Key_Event(), c.Event);
    EXPECT_EQ(Last_Key_Is_Character(), c.Event.Is_Character);
  }
}

TEST_F(Key_Events, GetKeyAndTheTwoByteReadAreMadeFromThePress) {
  machine.Push_Press({0, pc::Unfit_Character_Scan, U'\u0416'});
  machine.Push_Press({0, 68});
  machine.Push_Press({'z', 0});
  EXPECT_EQ(Get_Key(), keys::Unfit_Character);
  EXPECT_EQ(Last_Key_Event().Character, U'\u0416');
  EXPECT_EQ(machine.Read_Key(), 0);
  EXPECT_EQ(machine.Read_Key(), 68);
  EXPECT_EQ(machine.Read_Key_Press(), (pc::Key_Press{'z', 0, U'z'}));
}

Key_Code Changed_To_F10(Key_Code& key) {
  if (key == 'q') key = keys::F10;
  return key;
}

TEST_F(Key_Events, AKeyTheReadHookChangesIsAKeyCode) {
  Key_Read_Hook = [](Key_Code& key) { Changed_To_F10(key); };
  machine.Push_Text("qr");
  EXPECT_EQ(Get_Key_Event(), (Key_Event{keys::F10, false, 0}));
  EXPECT_EQ(Get_Key_Event(), (Key_Event{'r', true, U'r'}));
}

TEST_F(Key_Events, TheMouseGivesKeysWithoutACharacter) {
  machine.Set_Mouse_Driver(true, true);
  Init_Keys();
  machine.Push_Mouse_Cell(39, 12, 1);  // the left button at the rest position
  EXPECT_EQ(Get_Key_Event(), (Key_Event{keys::Left_Button, false, 0}));
}

}  // namespace
