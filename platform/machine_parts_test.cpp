// The machine in its parts: a caller that only draws, only reads keys or only prints takes the
// display, the input or the devices, and what only the old PC had is asked of the emulated PC.
// Each accessor reaches the machine installed, and no part answers another part's questions.

#include <gtest/gtest.h>

#include <type_traits>

#include <tabrino/pc.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

namespace {

// What each part is asked, in one call apiece.
template <class Part>
constexpr bool Draws = requires(Part& part) {
  part.Set_Cursor_Position(0, 0);
};
template <class Part>
constexpr bool Reads_Keys = requires(Part& part) {
  part.Read_Key();
};
template <class Part>
constexpr bool Prints = requires(Part& part) {
  part.Write_Printer("");
};
template <class Part>
constexpr bool Asks_The_Old_Pc = requires(Part& part) {
  part.Largest_Free_Block();
};

TEST(Machine_Parts, EachPartAnswersItsOwnQuestionsAndNoOther) {
  struct Row {
    const char* Part;
    bool Draws, Reads_Keys, Prints, Asks_The_Old_Pc;
  };
  const Row rows[] = {
      {"display", Draws<pc::Pc_Display>, Reads_Keys<pc::Pc_Display>, Prints<pc::Pc_Display>,
       Asks_The_Old_Pc<pc::Pc_Display>},
      {"input", Draws<pc::Pc_Input>, Reads_Keys<pc::Pc_Input>, Prints<pc::Pc_Input>,
       Asks_The_Old_Pc<pc::Pc_Input>},
      {"devices", Draws<pc::Pc_Devices>, Reads_Keys<pc::Pc_Devices>, Prints<pc::Pc_Devices>,
       Asks_The_Old_Pc<pc::Pc_Devices>},
      {"emulated PC", Draws<pc::Emulated_Pc>, Reads_Keys<pc::Emulated_Pc>, Prints<pc::Emulated_Pc>,
       Asks_The_Old_Pc<pc::Emulated_Pc>},
  };
  const bool expected[][4] = {
      {true, false, false, false},
      {false, true, false, false},
      {false, false, true, false},
      {false, false, false, true},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const bool answers[] = {row.Draws, row.Reads_Keys, row.Prints, row.Asks_The_Old_Pc};
    for (std::size_t question = 0; question < 4; ++question) {
      EXPECT_EQ(answers[question], expected[i][question]) << row.Part << ", question " << question;
    }
  }
  // The whole machine answers all of them, as a back end supplies it.
  EXPECT_TRUE(Draws<pc::Machine> && Reads_Keys<pc::Machine> && Prints<pc::Machine> &&
              Asks_The_Old_Pc<pc::Machine>);
}

TEST(Machine_Parts, NoPartLeadsToAnother) {
  // A caller holding the display cannot reach the keyboard or the printer through it.
  EXPECT_FALSE((std::is_convertible_v<pc::Pc_Display&, pc::Pc_Input&>));
  EXPECT_FALSE((std::is_convertible_v<pc::Pc_Input&, pc::Pc_Devices&>));
  EXPECT_FALSE((std::is_convertible_v<pc::Pc_Devices&, pc::Emulated_Pc&>));
  EXPECT_FALSE((std::is_convertible_v<pc::Emulated_Pc&, pc::Pc_Display&>));
}

TEST(Machine_Parts, EachAccessorReachesTheMachineInstalled) {
  pc::Virtual_Machine first;
  pc::Virtual_Machine second;
  for (pc::Virtual_Machine* machine : {&first, &second}) {
    pc::Install(*machine);
    EXPECT_EQ(&pc::The_Display(), static_cast<pc::Pc_Display*>(machine));
    EXPECT_EQ(&pc::The_Input(), static_cast<pc::Pc_Input*>(machine));
    EXPECT_EQ(&pc::The_Devices(), static_cast<pc::Pc_Devices*>(machine));
    EXPECT_EQ(&pc::The_Emulated_Pc(), static_cast<pc::Emulated_Pc*>(machine));
  }
  pc::Uninstall(second);
}

TEST(Machine_Parts, ACtrlBreakReadThroughTheInputEndsOnTheDisplayAndTheDevices) {
  pc::Virtual_Machine machine;
  pc::Install(machine);
  machine.Push_Key(3);
  pc::Pc_Input& input = pc::The_Input();
  int code = -1;
  try {
    input.Read_Key();
  } catch (const pc::Program_Exit& exit) {
    code = exit.Code;
  }
  EXPECT_EQ(code, 255);
  EXPECT_EQ(machine.Row_Text(1).substr(0, 3), "^C ");
  EXPECT_EQ(pc::The_Display().Cursor().Row, 1);
  EXPECT_EQ(pc::The_Display().Cursor().Column, 0);
  pc::Uninstall(machine);
}

}  // namespace
