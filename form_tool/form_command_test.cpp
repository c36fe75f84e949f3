/*
 * Checks how command lines become a Tool_Command, without a terminal or a form file, since parsing
 * returns its messages instead of printing them. A good line must fill Options; help, version and
 * bad lines must leave text and an exit code for the caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tabrino/form_tool/form_command.h>

namespace tabrino {
namespace {

// Parsing skips the first argument as the program's name, so one is put in front. The count marks
// the end; no null pointer follows the last argument.
Tool_Command Read(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tabrino-form");
  return Read_Tool_Command_Line(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Tool_Command_Line, OptionsAreReadInOrder) {
  Tool_Command command = Read({"--output", "json", "--prefix", "o_", "--set", "a=1", "--set",
                               "b=x=y", "--plain", "form.toml"});
  // ASSERT leaves the test here, before an empty optional would be dereferenced; the size check
  // below guards the index in the same way.
  ASSERT_TRUE(command.Options);
  const Tool_Options& options = *command.Options;
  EXPECT_EQ(options.Form_File, "form.toml");
  EXPECT_EQ(options.Output, Output_Format::Json);
  EXPECT_EQ(options.Prefix, "o_");
  EXPECT_TRUE(options.Plain);
  ASSERT_EQ(options.Sets.size(), 2u);
  EXPECT_EQ(options.Sets[1], (std::pair<std::string, std::string>{"b", "x=y"}));
  // A lone dash must count as the file name, not as the start of an option.
  EXPECT_EQ(Read({"-"}).Options->Form_File, "-");
  EXPECT_EQ(Read({"f"}).Options->Output, Output_Format::Shell);
}

TEST(Tool_Command_Line, HelpAndVersionAnswerOnStandardOutput) {
  Tool_Command help = Read({"--help"});
  EXPECT_FALSE(help.Options);
  EXPECT_EQ(help.Exit_Code, 0);
  EXPECT_NE(help.Standard_Output.find("Usage: tabrino-form [OPTIONS] FORM-FILE"),
            std::string::npos);
  Tool_Command version = Read({"--version"});
  EXPECT_EQ(version.Exit_Code, 0);
  // rfind from position 0 tests for a prefix, so the version number itself is not fixed here.
  EXPECT_EQ(version.Standard_Output.rfind("tabrino-form ", 0), 0u) << version.Standard_Output;
}

TEST(Tool_Command_Line, ABadCommandLineIsExitTwoWithAMessage) {
  struct Case {
    std::vector<const char*> Arguments;
    const char* Message;
  };
  // The first three messages hold CLI11's own wording or the argument it names; the other four
  // come from the checks made after parsing. Each is looked for as a part of the text, so the
  // program name in front does not matter.
  for (const Case& c :
       {Case{{}, "FORM-FILE is required"},
        Case{{"--output", "xml", "f"}, "xml not in {shell,json,lines}"},
        Case{{"--frobnicate", "f"}, "--frobnicate"},
        Case{{"--prefix", "9x", "f"}, "--prefix 9x: not the start of a shell name"},
        Case{{"--prefix", "a-b", "f"}, "--prefix a-b: not the start of a shell name"},
        Case{{"--set", "novalue", "f"}, "--set novalue: expected NAME=VALUE"},
        Case{{"--set", "=1", "f"}, "--set =1: expected NAME=VALUE"}}) {
    Tool_Command command = Read(c.Arguments);
    EXPECT_FALSE(command.Options) << c.Message;
    EXPECT_EQ(command.Exit_Code, Exit_Bad_Input) << c.Message;
    EXPECT_NE(command.Standard_Error.find(c.Message), std::string::npos) << command.Standard_Error;
    // A script may be capturing standard output, so a refusal must put nothing there.
    EXPECT_TRUE(command.Standard_Output.empty()) << c.Message;
  }
}

}  // namespace
}  // namespace tabrino
