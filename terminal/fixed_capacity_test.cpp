// The fixed-size tables of the terminal back end stop a debug build loudly when they would
// overflow, and keep what fits in a release build.

#include "terminal/fixed_capacity.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_restore.h"

using namespace tabrino;

namespace {

namespace restore = pc::terminal_restore;

#ifdef NDEBUG
// Follows the same macro as Within_Capacity. The tests ask it at run time and skip, so both kinds
// are compiled in every build.
constexpr bool Checks_Fire = false;
#else
constexpr bool Checks_Fire = true;
#endif

TEST(Fixed_List, KeepsItemsInOrderUpToItsCapacity) {
  pc::Fixed_List<int, 3> list("a list");
  list.Add(4);
  list.Add(5);
  list.Add(6);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0], 4);
  EXPECT_EQ(list[2], 6);
}

TEST(Fixed_List, AnItemPastTheCapacityIsDroppedInARelease) {
  if (Checks_Fire) GTEST_SKIP() << "a debug build stops instead";
  pc::Fixed_List<int, 2> list("a list");
  // The third Add leaves the count at 2 and overwrites nothing.
  for (int item : {1, 2, 3}) list.Add(item);
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_EQ(list[1], 2);
}

// Overflow_It runs in a child process that must die; Message is a pattern sought in what the child
// writes to standard error.
struct Overflow {
  const char* Name;
  void (*Overflow_It)();
  const char* Message;
};

void Fill_A_List() {
  pc::Fixed_List<int, 2> list("the test list");
  for (int item : {1, 2, 3}) list.Add(item);
}

void Push_Seventeen_Modes() {
  // Descriptor -1 is no open file, so nothing can reach a real terminal.
  for (int mode = 0; mode < 17; ++mode) restore::Push_Mode(-1, "on", "off");
}

void Push_A_Long_Undo() {
  restore::Push_Undo(-1, std::string(97, 'x'));
}

TEST(Fixed_Capacity, EachTableStopsADebugBuildWhenItWouldOverflow) {
  if (!Checks_Fire) GTEST_SKIP() << "checked in debug builds only";
  // Starts the test program afresh for each child instead of going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Overflow cases[] = {
      {"the attribute code parts", Fill_A_List, "fatal: the test list is full"},
      {"terminal modes past the 16th", Push_Seventeen_Modes,
       "fatal: the table of terminal modes is full"},
      {"an undo longer than 96 bytes", Push_A_Long_Undo,
       "fatal: the room for a terminal mode's code is full"},
  };
  for (const Overflow& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DEATH(c.Overflow_It(), c.Message);
  }
}

TEST(Fixed_Capacity, SixteenModesAndNinetySixByteUndosFit) {
  // Fifteen modes and one undo of the full 96 bytes fill the table exactly. The child process
  // keeps these entries out of the other tests, and its exit code 0 shows that no check aborted
  // it.
  EXPECT_EXIT(
      {
        for (int mode = 0; mode < 15; ++mode) restore::Push_Mode(-1, "on", "off");
        restore::Push_Undo(-1, std::string(96, 'x'));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
