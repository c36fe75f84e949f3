#include <gtest/gtest.h>

#include "console/console_state.h"

using namespace tabrino;

namespace {

// Columns and rows count from 1; a 0 in either falls before the cell it would name, so the
// callers' bounds check takes it for a cell outside text memory.
TEST(Cell_Offset, CountsColumnsAndRowsFromOne) {
  struct Case {
    int X, Y;
    long Offset;
  };
  const Case cases[] = {
      {.X = 1, .Y = 1, .Offset = 0},   {.X = 80, .Y = 1, .Offset = 79},
      {.X = 1, .Y = 2, .Offset = 80},  {.X = 80, .Y = 25, .Offset = 1999},
      {.X = 0, .Y = 1, .Offset = -1},  {.X = 1, .Y = 0, .Offset = -80},
      {.X = 81, .Y = 1, .Offset = 80}, {.X = 64, .Y = 205, .Offset = 16383},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cell_Offset(c.X, c.Y), c.Offset) << "column " << c.X << ", row " << c.Y;
  }
}

}  // namespace
