#include "terminal/terminal_terminfo.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_caps.h"
#include "terminal/terminal_codes.h"

using namespace tabrino;

namespace {

using pc::terminfo::Without_Padding;

TEST(Without_Padding, TakesOutEveryDelayAndKeepsWhatIsNotOne) {
  struct Case {
    const char* Code;
    const char* Sent;
  };
  const Case cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[7m$<2>", "\x1b[7m"},
      {"$<5>\x1b[A", "\x1b[A"},
      {"\x1b[L$<2*>", "\x1b[L"},
      {"\x1b[M$<3*/>", "\x1b[M"},
      {"\x07$<100/>", "\x07"},
      {"a$<1.5>b$<.5>c", "abc"},
      {"\x1b[K$<3>$<2>", "\x1b[K"},
      // Not delays: sent as they are.
      {"$<>", "$<>"},
      {"$<x>", "$<x>"},
      {"$<5", "$<5"},
      {"$5>", "$5>"},
      {"cost $<5 x>", "cost $<5 x>"},
      {"$$<2>", "$"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Without_Padding(c.Code), c.Sent) << c.Code;
}

// The entries of the real VT100 and VT102 pad most codes; the codes the renderer and the back
// end send come out whole and without the delays.
TEST(Terminfo, VtHundredCodesComeWithoutPadding) {
  for (const char* type : {"vt100", "vt102"}) {
    std::string error;
    ASSERT_TRUE(pc::terminfo::Load_Type(type, error)) << error;
    for (const char* name : {"clear", "el", "ed", "sgr0", "bold", "rev", "smul", "blink", "rmso",
                             "rmul", "smso", "cuf1", "smkx", "rmkx", "cnorm", "civis", "bel"}) {
      EXPECT_EQ(pc::terminfo::String(name).find("$<"), std::string::npos) << type << " " << name;
    }
    EXPECT_EQ(pc::terminfo::String("clear"), "\x1b[H\x1b[J") << type;
    EXPECT_EQ(pc::terminfo::String("el"), "\x1b[K") << type;
    EXPECT_EQ(pc::terminfo::Format("cup", 4, 9), "\x1b[5;10H") << type;

    pc::Renderer_Codes codes = pc::Read_Renderer_Codes(pc::Colour_Depth::None);
    EXPECT_EQ(codes.Reset, "\x1b[m") << type;
    EXPECT_EQ(codes.Bold, "\x1b[1m") << type;
    EXPECT_EQ(codes.Reverse, "\x1b[7m") << type;
    EXPECT_EQ(codes.Erase_Below, "\x1b[J") << type;
    EXPECT_EQ(codes.Move_To(24, 79), "\x1b[25;80H") << type;
    // Plain SGR codes once the delays are gone, so that one sequence carries a whole change.
    EXPECT_TRUE(codes.Sgr_Merges) << type;
  }
}

// One column to the right is cuf1, a byte shorter than cuf with its count; more is cuf.
TEST(Terminfo, AStepToTheRightIsTheShortestCode) {
  for (const char* type : {"xterm-256color", "tmux-256color", "vt100"}) {
    std::string error;
    ASSERT_TRUE(pc::terminfo::Load_Type(type, error)) << error;
    pc::Renderer_Codes codes = pc::Read_Renderer_Codes(pc::Colour_Depth::None);
    ASSERT_TRUE(codes.Forward) << type;
    EXPECT_EQ(codes.Forward(1), "\x1b[C") << type;
    EXPECT_EQ(codes.Forward(7), "\x1b[7C") << type;
  }
}

// A type that has no entry is unknown, however long its name: no length may turn the answer
// into a missing database, which would send the user looking for the wrong fault.
TEST(Terminfo, ANameWithoutEntryIsUnknownAtAnyLength) {
  for (std::size_t length : {1u, 64u, 512u, 513u, 1000u, 4096u, 100'000u}) {
    std::string error;
    EXPECT_FALSE(pc::terminfo::Load_Type(std::string(length, 'q'), error)) << length;
    EXPECT_EQ(error.rfind("unknown terminal type \"", 0), 0u) << length << ": " << error;
    EXPECT_NE(error.find("(no terminfo entry)"), std::string::npos) << length << ": " << error;
    EXPECT_EQ(error.find("database"), std::string::npos) << length << ": " << error;
  }
}

}  // namespace
