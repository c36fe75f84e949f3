// What a program sees of the engine: forms.h and form_object.h declare what it calls, and the
// engine's own records and the machine behind the console stay out of them. This file includes
// the public headers alone.

#include <gtest/gtest.h>

#include <type_traits>

#include <tabrino/form_object.h>
#include <tabrino/forms.h>

namespace tabrino {
namespace {

// Within this file only (an unnamed namespace's template is its own in every file).
template <class T, class = void>
struct Is_Complete : std::false_type {};
template <class T>
struct Is_Complete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

TEST(Public_Headers, TheEnginesRecordsAreNotPartOfThem) {
  EXPECT_FALSE(Is_Complete<Form_State>::value);
  EXPECT_FALSE(Is_Complete<Form_Table>::value);
  // What a program reads of a form: a field's record, a run's result, a key.
  EXPECT_TRUE(Is_Complete<Field_Record>::value);
  EXPECT_TRUE(Is_Complete<Run_Result>::value);
  EXPECT_TRUE(Is_Complete<Form_Key>::value);
}

TEST(Public_Headers, AFormProgramDoesNotTakeTheMachineAlong) {
  // A session names the machine it runs on; the machine's interface comes with pc.h alone.
  EXPECT_FALSE(Is_Complete<pc::Machine>::value);
  EXPECT_TRUE(Is_Complete<pc::Cell>::value);
}

}  // namespace
}  // namespace tabrino
