#include <gtest/gtest.h>

#include <tabrino/dates.h>

using namespace tabrino;

namespace {

TEST(Date_Mask, HasADigitPlaceForEachDigitOfTheLayoutsText) {
  struct Case {
    Date_Layout Layout;
    const char* Mask;
  };
  const Case cases[] = {
      {.Layout = Date_Layout::Mm_Dd_Yy, .Mask = "##/##/##"},
      {.Layout = Date_Layout::Mm_Dd_Yyyy, .Mask = "##/##/####"},
      {.Layout = Date_Layout::Mm_Yy, .Mask = "##/##"},
      {.Layout = Date_Layout::Mm_Yyyy, .Mask = "##/####"},
      {.Layout = Date_Layout::Dd_Mm_Yy, .Mask = "##/##/##"},
      {.Layout = Date_Layout::Dd_Mm_Yyyy, .Mask = "##/##/####"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date_Mask(c.Layout), c.Mask) << Date_Format_Name(c.Layout).Str();
  }
}

// A number cast to a layout that is none of the six has no mask, rather than another's.
TEST(Date_Mask, IsEmptyForAValueThatIsNoLayout) {
  for (int value : {0, 7, 255}) {
    EXPECT_TRUE(Date_Mask(static_cast<Date_Layout>(value)).Empty()) << value;
  }
}

}  // namespace
