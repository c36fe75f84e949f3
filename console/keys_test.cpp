/*
 * Checks how Get_Key turns keyboard and mouse input into key codes, on a virtual machine that
 * plays queued input and records what was done to it. The fixture gives the machine a mouse driver
 * and then calls Init_Keys, which notes once whether a mouse is present and puts the default hooks
 * back. Tests queue mouse cells, press counts and keys, call Get_Key, and compare its result and
 * the recorded pointer positions, pauses and sleeps. A test that changes the driver has to call
 * Init_Keys again, or the old finding stays in force.
 */
#include <gtest/gtest.h>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

using pc::Mouse_Button;
using pc::Sound_Event;

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.Set_Mouse_Driver(true, true);
    Init_Keys();
  }
  void Without_Mouse() {
    machine.Set_Mouse_Driver(false, true);
    Init_Keys();
  }
  // The expected record after count button keys: one 200 ms pause each. Tests compare it with the
  // whole record, so an extra pause or sound fails too.
  std::vector<Sound_Event> Waits(int count) const {
    return std::vector<Sound_Event>(count, Sound_Event{Sound_Event::Wait, 200});
  }
  pc::Virtual_Machine machine;
  Console console{machine};
};

TEST_F(Keys, MouseDriverNeedsVectorAndReset) {
  EXPECT_TRUE(Mouse_Present());
  EXPECT_EQ(Mouse_X_Threshold(), 1);
  // Each pair lacks one half; Init_Keys joins the two answers with "and", so either lack rules the
  // mouse out.
  for (auto [vector, reset] : {std::pair{false, true}, std::pair{true, false}}) {
    machine.Set_Mouse_Driver(vector, reset);
    Init_Keys();
    EXPECT_FALSE(Mouse_Present()) << vector << reset;
  }
}

TEST_F(Keys, WithoutMouseOnlyTheKeyboardIsRead) {
  Without_Mouse();
  // Cell (0, 0) with the left button down would give a mouse key after a pause if the mouse were
  // polled; the empty records below show that it was not.
  machine.Push_Mouse_Cell(0, 0, 1);
  machine.Push_Key('a');
  EXPECT_EQ(Get_Key(), 'a');
  EXPECT_TRUE(machine.Mouse_Positions_Set().empty());
  EXPECT_TRUE(machine.Sounds().empty());
}

TEST_F(Keys, EachCallPutsThePointerAtItsRestPosition) {
  machine.Push_Key('a');
  machine.Push_Key('b');
  EXPECT_EQ(Get_Key(), 'a');
  EXPECT_EQ(Get_Key(), 'b');
  auto positions = machine.Mouse_Positions_Set();
  ASSERT_EQ(positions.size(), 2u);
  for (const pc::Mouse_Reading& position : positions) {
    // The rest position in pixels, 8 to a cell: 40 * 8 - 1 = 319 and 13 * 8 - 1 = 103. Dividing by
    // 8 again gives column 39, row 12.
    EXPECT_EQ(position.X, 319);
    EXPECT_EQ(position.Y, 103);
  }
}

TEST_F(Keys, MovementThresholdsInAllFourDirections) {
  struct Case {
    int Column, Row;
    Key_Code Expected;  // 'k': no mouse key, the keyboard's key comes through
  };
  // Cells count from 0 and the pointer rests at (39, 12), but distances are taken from 40 and 13
  // and must exceed 1. So one step left (40 - 38 = 2) is enough, while to the right 41 gives only
  // 1 and 42 is needed. Rows behave alike: 11 is up, 15 is down. Rows are tested first, hence
  // Mouse_Up for (42, 11).
  const Case cases[] = {
      {.Column = 39, .Row = 11, .Expected = keys::Mouse_Up},
      {.Column = 39, .Row = 0, .Expected = keys::Mouse_Up},
      {.Column = 39, .Row = 13, .Expected = 'k'},
      {.Column = 39, .Row = 14, .Expected = 'k'},
      {.Column = 39, .Row = 15, .Expected = keys::Mouse_Down},
      {.Column = 38, .Row = 12, .Expected = keys::Mouse_Left},
      {.Column = 0, .Row = 12, .Expected = keys::Mouse_Left},
      {.Column = 40, .Row = 12, .Expected = 'k'},
      {.Column = 41, .Row = 12, .Expected = 'k'},
      {.Column = 42, .Row = 12, .Expected = keys::Mouse_Right},
      {.Column = 79, .Row = 24, .Expected = keys::Mouse_Down},
      {.Column = 42, .Row = 11, .Expected = keys::Mouse_Up},
  };
  // A new machine and console for each case keep queued input and a waiting 'k' from reaching the
  // next one.
  for (const Case& c : cases) {
    pc::Virtual_Machine fresh;
    Console fresh_console(fresh);
    fresh.Set_Mouse_Driver(true, true);
    Init_Keys();
    fresh.Push_Mouse_Cell(c.Column, c.Row);
    fresh.Push_Key('k');
    EXPECT_EQ(Get_Key(), c.Expected) << "column index " << c.Column << ", row " << c.Row;
    // A key pressed while the mouse produced one waits for the next call.
    EXPECT_EQ(fresh.Keys_Left(), c.Expected == 'k' ? 0u : 1u) << c.Column << "," << c.Row;
  }
}

TEST_F(Keys, ButtonsGiveTheirKeysAfterAPause) {
  machine.Push_Mouse_Cell(39, 12, 1);
  // The counts are read after the pause: 2, then 1, then 0, which ends the loop.
  machine.Push_Press_Count(Mouse_Button::Left, 2);
  machine.Push_Press_Count(Mouse_Button::Left, 1);
  EXPECT_EQ(Get_Key(), keys::Left_Button);
  // The presses made during the pause are taken until the count reads 0.
  EXPECT_EQ(machine.Mouse_Press_Count(Mouse_Button::Left), 0);
  machine.Push_Mouse_Cell(39, 12, 2);
  machine.Push_Press_Count(Mouse_Button::Right, 1);
  EXPECT_EQ(Get_Key(), keys::Right_Button);
  EXPECT_EQ(machine.Mouse_Press_Count(Mouse_Button::Right), 0);
  EXPECT_EQ(machine.Sounds(), Waits(2));
}

// One queued cell serves all three calls: moving the pointer to its rest position does not release
// the button.
TEST_F(Keys, HeldButtonRepeatsEachCallAfter200Ms) {
  machine.Push_Mouse_Cell(39, 12, 1);
  for (int call = 1; call <= 3; ++call) {
    EXPECT_EQ(Get_Key(), keys::Left_Button) << "call " << call;
    EXPECT_EQ(machine.Sounds(), Waits(call));
  }
}

TEST_F(Keys, BothButtonsTogetherGiveNothing) {
  machine.Push_Mouse_Cell(39, 12, 3);
  // The late key forces several looks at the mouse with both buttons down, and none of them may
  // give a key or pause.
  machine.Delay_Next_Key(5);
  machine.Push_Key('k');
  EXPECT_EQ(Get_Key(), 'k');
  EXPECT_TRUE(machine.Sounds().empty());
}

TEST_F(Keys, MovementOverridesAClickInTheSamePass) {
  machine.Push_Mouse_Cell(38, 12, 1);
  EXPECT_EQ(Get_Key(), keys::Mouse_Left);
  // The button is handled before the movement is judged, so its pause has been spent although its
  // key is dropped.
  EXPECT_EQ(machine.Sounds(), Waits(1));
}

TEST_F(Keys, MouseIsPolledUntilSomethingHappens) {
  machine.Push_Mouse_Cell(39, 12);
  machine.Push_Mouse_Cell(40, 13);
  machine.Push_Mouse_Cell(39, 11);
  machine.Push_Key('k');
  machine.Delay_Next_Key(10);
  EXPECT_EQ(Get_Key(), keys::Mouse_Up);
  // The second call first moves the pointer back to rest, so the earlier movement is not reported
  // twice.
  EXPECT_EQ(Get_Key(), 'k');
}

TEST_F(Keys, ExtendedKeysThroughTheTable) {
  // Scan 15 has a case of its own; listed ranges add 128 (16 gives 144), 128 to 140 add 6 (128
  // gives 134), and the others give 0. Codes are not unique: 18 and 140 both give 146.
  const std::pair<int, int> cases[] = {
      {15, 143},  {16, 144},  {18, 146},  {25, 153},  {30, 158},  {32, 160}, {38, 166},
      {44, 172},  {50, 178},  {59, 187},  {68, 196},  {71, 199},  {72, 200}, {73, 201},
      {75, 203},  {77, 205},  {79, 207},  {80, 208},  {82, 210},  {83, 211}, {115, 243},
      {116, 244}, {127, 255}, {128, 134}, {137, 143}, {140, 146}, {0, 0},    {14, 0},
      {26, 0},    {28, 0},    {29, 0},    {39, 0},    {43, 0},    {51, 0},   {58, 0},
      {69, 0},    {70, 0},    {74, 0},    {76, 0},    {78, 0},    {141, 0},  {255, 0},
  };
  for (auto [scan, code] : cases) {
    EXPECT_EQ(Extended_Key_Code(static_cast<std::uint8_t>(scan)), code) << "scan " << scan;
  }
  machine.Push_Extended(68);
  EXPECT_EQ(Get_Key(), keys::F10);
}

TEST_F(Keys, IgnoredScanCodesAreSwallowed) {
  machine.Push_Extended(28);  // Alt-Enter
  machine.Push_Extended(141);
  machine.Push_Key('x');
  EXPECT_EQ(Get_Key(), 'x');
  EXPECT_EQ(machine.Keys_Left(), 0u);
}

TEST_F(Keys, HighCharactersComeThroughUnchanged) {
  machine.Push_Key(0x82);
  machine.Push_Key(133);
  EXPECT_EQ(Get_Key(), 0x82);
  EXPECT_EQ(Get_Key(), 133);
}

int idle_calls = 0;
void Count_Idle() {
  ++idle_calls;
}
void Upper_Case(Key_Code& key) {
  if (key >= 'a' && key <= 'z') key = static_cast<Key_Code>(key - 32);
}

TEST_F(Keys, HooksSeeTheWaitAndTheKey) {
  idle_calls = 0;
  Idle_Hook = Count_Idle;
  Key_Read_Hook = Upper_Case;
  machine.Delay_Next_Key(3);
  machine.Push_Key('q');
  EXPECT_EQ(Get_Key(), 'Q');
  // The idle procedure runs at the start of each look: three looks find nothing and the fourth
  // finds the key. The mouse key below takes a fifth look.
  EXPECT_EQ(idle_calls, 4);
  machine.Push_Mouse_Cell(39, 11);
  EXPECT_EQ(Get_Key(), keys::Mouse_Up);  // mouse keys pass the hook too, unchanged here
  Init_Keys();
  machine.Push_Key('q');
  EXPECT_EQ(Get_Key(), 'q');
  EXPECT_EQ(idle_calls, 5);
}

TEST_F(Keys, WaitingSleepsUntilInputUnlessAnIdleProcedureIsInstalled) {
  machine.Delay_Next_Key(3);
  machine.Push_Key('q');
  EXPECT_EQ(Get_Key(), 'q');
  EXPECT_EQ(machine.Input_Waits(), 3);  // one sleep after each look that found nothing
  idle_calls = 0;
  Idle_Hook = Count_Idle;  // the procedure runs between looks, so nothing sleeps
  machine.Delay_Next_Key(3);
  machine.Push_Key('r');
  EXPECT_EQ(Get_Key(), 'r');
  EXPECT_EQ(idle_calls, 4);
  // A running total, so 3 means no sleep was added since the first key.
  EXPECT_EQ(machine.Input_Waits(), 3);
}

TEST_F(Keys, CtrlBreakEndsTheProgram) {
  machine.Push_Key(3);
  try {
    Get_Key();
    // Reached only if Get_Key returns; the exit arrives as an exception from the machine, since
    // Get_Key_Event has no case for key 3.
    FAIL() << "Ctrl-Break must end the program";
  } catch (const pc::Program_Exit& exit) {
    EXPECT_EQ(exit.Code, 255);
  }
}

}  // namespace
