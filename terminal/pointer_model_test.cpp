/*
 * Checks the pointer model first alone, by feeding it reports and reading it back, then through
 * Get_Key on a virtual machine. Pointer_Machine passes the machine's mouse calls on to a model,
 * and the tests that use it set Idle_Hook to feed reports while Get_Key waits. Those tests set the
 * mouse driver and call Init_Keys before their first report.
 */
#include "terminal/pointer_model.h"

#include <gtest/gtest.h>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/virtual_machine.h>

#include "terminal/pointer_model_test_reports.h"

using namespace tabrino;

namespace {

using pc::Mouse_Button;

TEST(Pointer_Model, MovesByTheDifferenceBetweenReports) {
  pc::Pointer_Model pointer;
  // Pixels are divided by 8 and the remainder dropped: 319 gives column 39 and 103 gives row 12.
  pointer.Set_Position(319, 103);
  EXPECT_EQ(pointer.Read().X, 39 * 8);
  EXPECT_EQ(pointer.Read().Y, 12 * 8);
  pointer.Report(Report(70, 3));  // the first report only tells where the terminal's mouse is
  EXPECT_EQ(pointer.Read().X, 39 * 8);
  pointer.Report(Report(68, 6));
  EXPECT_EQ(pointer.Read().X, 37 * 8);
  EXPECT_EQ(pointer.Read().Y, 15 * 8);
  // Column 37 - 67 is -30 and is held at 0; row 15 + 194 is 209 and is held at 24.
  pointer.Report(Report(1, 200));  // far off: the pointer stays on the screen
  EXPECT_EQ(pointer.Read().X, 0);
  EXPECT_EQ(pointer.Read().Y, 24 * 8);
  pointer.Set_Position(-5, 30000);
  EXPECT_EQ(pointer.Read().X, 0);
  EXPECT_EQ(pointer.Read().Y, 24 * 8);
}

TEST(Pointer_Model, CountsPressesUntilTaken) {
  pc::Pointer_Model pointer;
  pointer.Report(Report(5, 5, 1, 1));
  pointer.Report(Report(5, 5, 0));
  pointer.Report(Report(5, 5, 1, 1));
  pointer.Report(Report(5, 5, 3, 2));
  // Reading the buttons leaves the press counts alone, so both left presses are still there to
  // take.
  EXPECT_EQ(pointer.Read().Buttons, 3);
  EXPECT_EQ(pointer.Take_Press_Count(Mouse_Button::Left), 2);
  EXPECT_EQ(pointer.Take_Press_Count(Mouse_Button::Left), 0);
  EXPECT_EQ(pointer.Take_Press_Count(Mouse_Button::Right), 1);
}

// Press and release in one read, as a quick click arrives: the next reading shows the button
// held once, and the press is counted.
TEST(Pointer_Model, QuickClickCountsAsHeldForTheNextReading) {
  pc::Pointer_Model pointer;
  pointer.Report(Report(5, 5, 1, 1));
  pointer.Report(Report(5, 5, 0));
  EXPECT_EQ(pointer.Read().Buttons, 1);
  EXPECT_EQ(pointer.Read().Buttons, 0);
  EXPECT_EQ(pointer.Take_Press_Count(Mouse_Button::Left), 1);
  pointer.Report(Report(5, 5, 2, 2));
  pointer.Report(Report(5, 5, 0));
  EXPECT_EQ(pointer.Read().Buttons, 2);
  EXPECT_EQ(pointer.Take_Press_Count(Mouse_Button::Right), 1);
}

}  // namespace

// The terminal back end's pointer: driven by the terminal's mouse reports, read by Get_Key.
class Pointer_Machine : public pc::Virtual_Machine {
 public:
  pc::Mouse_Reading Mouse_Read() override { return Pointer.Read(); }
  void Mouse_Set_Position(std::int16_t x, std::int16_t y) override { Pointer.Set_Position(x, y); }
  std::uint16_t Mouse_Press_Count(Mouse_Button button) override {
    return Pointer.Take_Press_Count(button);
  }
  pc::Pointer_Model Pointer;
};

TEST(Pointer_Model, QuickClickGivesTheButtonKey) {
  Pointer_Machine machine;
  Console console(machine);
  machine.Set_Mouse_Driver(true, true);
  Init_Keys();
  machine.Delay_Next_Key(1000);
  machine.Push_Key('k');
  Idle_Hook = [] {
    // The hook captures nothing, so it finds the machine through The_Machine; the cast holds only
    // while that is a Pointer_Machine.
    auto& self = static_cast<Pointer_Machine&>(pc::The_Machine());
    self.Pointer.Report(Report(40, 13, 2, 2));
    self.Pointer.Report(Report(40, 13, 0));
    // With the hook cleared, the click is fed only once.
    Idle_Hook = nullptr;
  };
  EXPECT_EQ(Get_Key(), keys::Right_Button);
  // Nothing else in this test takes the count, so a zero here means that Get_Key did.
  EXPECT_EQ(machine.Pointer.Take_Press_Count(Mouse_Button::Right), 0) << "the press was taken";
  Init_Keys();
}

TEST(Pointer_Model, TwoReportsMovingLeftGiveTheLeftKey) {
  Pointer_Machine machine;
  Console console(machine);
  machine.Set_Mouse_Driver(true, true);
  Init_Keys();
  machine.Pointer.Report(Report(50, 10));
  machine.Pointer.Report(Report(48, 10));  // before Get_Key: the rest position undoes it
  machine.Push_Key('k');
  EXPECT_EQ(Get_Key(), 'k');
  machine.Delay_Next_Key(1000);
  machine.Push_Key('k');
  Idle_Hook = [] {
    auto& self = static_cast<Pointer_Machine&>(pc::The_Machine());
    // The last report was at column 48, so this is one cell to the left; should the hook run
    // again, the difference is 0.
    self.Pointer.Report(Report(47, 10));
  };
  EXPECT_EQ(Get_Key(), keys::Mouse_Left);
  Init_Keys();
}
