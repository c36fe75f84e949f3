// A console holds the screen, window and key state of one session and installs its machine;
// consoles nest, and whichever ends, the ones still alive keep theirs.

#include <gtest/gtest.h>

#include <memory>

#include <tabrino/console.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>
#include <tabrino/virtual_machine.h>
#include <tabrino/windows.h>

using namespace tabrino;

namespace {

void Some_Idle() {}

TEST(Console, EachStartsFromNothingAndTheOlderComesBackWhole) {
  pc::Virtual_Machine first_machine, second_machine;
  Console first(first_machine);
  // Mono mode, a set hook and an open window all differ from a new console's state, so a leak into
  // the second or a loss on return would show.
  first_machine.Set_Video_Mode(pc::Mono_Mode);
  Detect_Display();
  Idle_Hook = Some_Idle;
  Open_Window(5, 5, 20, 8, 15, 1, 1);
  {
    Console second(second_machine);
    EXPECT_TRUE(second.In_Use());
    EXPECT_FALSE(first.In_Use());
    EXPECT_EQ(&pc::The_Machine(), &second_machine);
    EXPECT_TRUE(Is_Colour_Display());
    EXPECT_EQ(Open_Window_Count(), 0);
    // The cast reads the slot of whichever console is in use, so the same expression answers for
    // the first console after the block.
    EXPECT_NE(static_cast<Idle_Procedure>(Idle_Hook), Some_Idle);
    Put_Text_At(1, 1, 7, 0, "second");
  }
  EXPECT_TRUE(first.In_Use());
  EXPECT_EQ(&pc::The_Machine(), &first_machine);
  EXPECT_FALSE(Is_Colour_Display());
  EXPECT_EQ(Open_Window_Count(), 1);
  EXPECT_EQ(static_cast<Idle_Procedure>(Idle_Hook), Some_Idle);
  EXPECT_EQ(first_machine.Row_Text(1), std::string(80, ' ')) << "the second wrote on its own";
  EXPECT_EQ(second_machine.Row_Text(1).substr(0, 6), "second");
}

TEST(Console, OneEndingBeforeANewerOneLeavesTheNewerInUseAndTheOlderAfterIt) {
  // Declared before the consoles and so destroyed after them, since each console keeps a reference
  // to its machine.
  pc::Virtual_Machine machines[3];
  Console oldest(machines[0]);
  auto middle = std::make_unique<Console>(machines[1]);
  auto newest = std::make_unique<Console>(machines[2]);
  // The middle console is not in use, so its end only relinks the newest to the oldest;
  // machines[2] stays installed, and newest.reset() then brings back machines[0], not machines[1].
  middle.reset();
  EXPECT_TRUE(newest->In_Use());
  EXPECT_EQ(&pc::The_Machine(), &machines[2]);
  newest.reset();
  EXPECT_TRUE(oldest.In_Use());
  EXPECT_EQ(&pc::The_Machine(), &machines[0]);
}

TEST(Console_DeathTest, AConsoleOperationWithoutOneSaysSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A machine is installed but no console made, so the abort gets past the machine check to its
  // own message.
  EXPECT_DEATH(
      {
        pc::Virtual_Machine machine;
        pc::Install(machine);
        Put_Text_At(1, 1, 7, 0, "x");
      },
      "a console operation was called with no console in use");
  // The console's end puts back the null machine it found, so Get_Key lacks both and the machine's
  // message comes first.
  EXPECT_DEATH(
      {
        {
          pc::Virtual_Machine machine;
          Console gone(machine);
        }
        Get_Key();
      },
      "The_Machine\\(\\) called before a machine was installed");
}

}  // namespace
