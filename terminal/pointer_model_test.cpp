#include "terminal/pointer_model.h"

#include <gtest/gtest.h>

#include "terminal/pointer_model_test_reports.h"

using namespace tabrino;

namespace {

using pc::Mouse_Button;

TEST(Pointer_Model, MovesByTheDifferenceBetweenReports) {
  pc::Pointer_Model pointer;
  pointer.Set_Position(319, 103);
  EXPECT_EQ(pointer.Read().X, 39 * 8);
  EXPECT_EQ(pointer.Read().Y, 12 * 8);
  pointer.Report(Report(70, 3));  // the first report only tells where the terminal's mouse is
  EXPECT_EQ(pointer.Read().X, 39 * 8);
  pointer.Report(Report(68, 6));
  EXPECT_EQ(pointer.Read().X, 37 * 8);
  EXPECT_EQ(pointer.Read().Y, 15 * 8);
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
