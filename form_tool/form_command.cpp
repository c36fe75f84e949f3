/*
 * Runs a form described in a file and hands its values to a script on standard output. The command
 * line is parsed without printing, the form is loaded, and its first values are tried on a virtual
 * machine before a real terminal is touched. Then the form is either asked line by line or shown
 * on the screen. In both cases the formatted values wait in one shared string until the terminal
 * has its settings back, and the exit status tells how the form ended.
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <tabrino/form_tool/form_command.h>
#include <tabrino/form_tool/form_file.h>
#include <tabrino/form_tool/plain_mode.h>
#include <tabrino/forms.h>
#include <tabrino/terminal_machine.h>
#include <tabrino/virtual_machine.h>

namespace tabrino {

namespace {

constexpr const char* Program = "tabrino-form";

// An empty prefix passes. A digit is accepted from the second character on: "o_" and "a9" pass,
// "9x" fails.
bool Is_Shell_Prefix(std::string_view prefix) {
  for (std::size_t at = 0; at < prefix.size(); ++at) {
    char c = prefix[at];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(at > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Options stays unset, which tells Run_Form_Tool to print the message and stop.
Tool_Command Refusal(std::string message) {
  Tool_Command command;
  command.Standard_Error = std::string(Program) + ": " + message + "\n";
  command.Exit_Code = Exit_Bad_Input;
  return command;
}

// The form file's text, or why it could not be read.
std::optional<std::string> Read_Form_Text(const std::string& name, std::string& error) {
  std::ostringstream text;
  if (name == "-") {
    text << std::cin.rdbuf();
    if (std::cin.bad()) error = "cannot read the form from standard input";
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
      error = "cannot open " + name + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // For an empty file this insertion sets the fail bit of text, not of file, so the result is an
    // empty string and not an error.
    text << file.rdbuf();
    if (file.bad()) error = "cannot read " + name;
  }
  // error doubles as the failure flag, so the caller must pass it in empty.
  if (!error.empty()) return std::nullopt;
  return text.str();
}

// Gives the fields the values the command line sets; the first refusal, as a message.
std::optional<std::string> Apply_Sets(Tool_Form& form, const Tool_Options& options) {
  // Sets are applied in command line order, so the last of two for one field wins. The first
  // refusal stops the loop and leaves the earlier values in place.
  for (const auto& [name, value] : options.Sets) {
    auto index = form.Index_Of(name);
    if (!index) return "--set " + name + ": the form has no field \"" + name + "\"";
    if (auto refused = form.Set_Value(*index, value)) {
      return "--set " + name + "=" + value + ": field \"" + name + "\" refuses it:" + *refused;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Apply_File_Values(Tool_Form& form) {
  for (std::size_t at = 0; at < form.Field_Count(); ++at) {
    const Tool_Field& field = form.File().Fields[at];
    // Only a missing value is skipped; an empty one is still put through the field's rules.
    if (!field.Value) continue;
    if (auto refused = form.Set_Value(at, *field.Value)) {
      return form.File().Source + ":" + std::to_string(field.Where.Line) + ":" +
             std::to_string(field.Where.Column) + ": the value \"" + *field.Value +
             "\" of field \"" + field.Name + "\" is refused:" + *refused;
    }
  }
  return std::nullopt;
}

// The file's values go first so that --set can replace them. A refused file value ends this even
// when a --set names the same field.
std::optional<std::string> Give_First_Values(Tool_Form& form, const Tool_Options& options) {
  if (auto refused = Apply_File_Values(form)) return refused;
  return Apply_Sets(form, options);
}

// What is written once the terminal has its modes back: the process may end from the back end.
std::string& Pending_Output() {
  // On the accepted path the string is first used before std::atexit registers the writer. Exit
  // undoes things in reverse order, so the writer still finds it alive.
  static std::string output;
  return output;
}

void Write_Pending_Output() {
  // A reader that has gone is a failed write like any other, not a death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::string_view rest = Pending_Output();
  while (!rest.empty()) {
    ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure too; otherwise the loop could spin for ever.
    if (written <= 0) {
      std::fprintf(stderr, "%s: cannot write the values to standard output: %s\n", Program,
                   std::strerror(errno));
      // This may run inside an exit handler, where calling exit again is undefined; _exit sets the
      // status directly.
      _exit(Exit_Terminal_Failure);
    }
    // A pipe may take part of the data: with 4 of 10 bytes written, the next round sends the other
    // 6.
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool Wants_Plain_Mode(const Tool_Options& options) {
  if (options.Plain) return true;
  const char* accessible = std::getenv("ACCESSIBLE");
  // ACCESSIBLE set to an empty string counts as not set.
  if (accessible != nullptr && *accessible != '\0') return true;
  std::string why;
  return !Terminal_Type_Usable(why);
}

// Plain mode reads whole lines, with Esc ending a line as Enter does, so that Esc cancels
// at once; the terminal's settings come back however the program ends.
int plain_tty_fd = -1;
// Holds real settings only once plain_tty_fd is 0 or more; until then restoring does nothing.
termios plain_settings{};

void Restore_Plain_Terminal() {
  if (plain_tty_fd >= 0) tcsetattr(plain_tty_fd, TCSADRAIN, &plain_settings);
}

void End_By_Signal(int signal) {
  Restore_Plain_Terminal();
  if (signal == SIGINT) _exit(255);
  // With the default action back, raising the signal again lets the parent process see which
  // signal ended the program.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Take_Esc_As_Line_End(int fd) {
  if (tcgetattr(fd, &plain_settings) != 0) return;
  termios settings = plain_settings;
  // VEOL is an extra line end in the terminal's line mode, so the line is delivered as soon as Esc
  // is typed.
  settings.c_cc[VEOL] = '\x1b';
  plain_tty_fd = fd;
  // The saved settings, the descriptor and the handlers are all in place before the terminal
  // changes, so a signal at any later point can undo the change.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, End_By_Signal);
  tcsetattr(fd, TCSADRAIN, &settings);
}

int Run_Plainly(const Form_File& file, const Tool_Options& options) {
  // Questions go to the controlling terminal itself, which leaves standard input free for the form
  // file and standard output for the values.
  std::FILE* tty = std::fopen("/dev/tty", "r+e");
  if (tty == nullptr) {
    std::fprintf(stderr, "%s: no controlling terminal (/dev/tty cannot be opened)\n", Program);
    return Exit_Terminal_Failure;
  }
  Form_Session session(std::make_unique<Virtual_Machine>());
  Tool_Form form(file);
  // The result is ignored because Run_Form_Tool has already had the same values accepted by a form
  // made from the same file.
  Give_First_Values(form, options);
  Take_Esc_As_Line_End(fileno(tty));
  Plain_End end = Ask_Plainly(form, tty, tty);
  std::fputs("\n", tty);
  bool written = std::fflush(tty) == 0;
  Restore_Plain_Terminal();
  std::fclose(tty);
  if (!written) return Exit_Terminal_Failure;
  if (end == Plain_End::Cancelled) return Exit_Cancelled;
  Pending_Output() = Format_Values(form.Values(), options.Output, options.Prefix);
  Write_Pending_Output();
  return Exit_Accepted;
}

[[noreturn]] void Run_On_Screen(const Form_File& file, const Tool_Options& options) {
  static std::unique_ptr<Form_Session> session;
  session = std::make_unique<Form_Session>(pc::Open_Terminal_Or_Exit(
      Program, Terminal_Device::Controlling_Terminal, Exit_Terminal_Failure));
  // Every end but the finish key keeps this code and leaves the pending output empty.
  int code = Exit_Cancelled;
  {
    // session->End does not return, so the inner block is what gets the form destroyed, and that
    // before the screen is cleared.
    Tool_Form form(file);
    Give_First_Values(form, options);
    Run_Result end = form.Run();
    if (end.How == Run_End::Finish_Key) {
      code = Exit_Accepted;
      Pending_Output() = Format_Values(form.Values(), options.Output, options.Prefix);
    }
  }
  Line_Cursor();
  session->Session_Machine().Clear_Screen();
  Move_Cursor(1, 1);
  // The machine gives the terminal back and ends the process; the values go out after.
  std::atexit(Write_Pending_Output);
  session->End(code);
}

}  // namespace

Tool_Command Read_Tool_Command_Line(int argc, const char* const* argv) {
  CLI::App app{
      "Shows a form on the terminal and writes the values, checked by each field's type, "
      "range and rules, to standard output for a script.",
      Program};
  Tool_Options options;
  std::string output = "shell";
  std::vector<std::string> sets;
  app.add_option("FORM-FILE", options.Form_File, "the form file (TOML); - reads standard input")
      ->required();
  app.add_option("--output", output, "shell (NAME='value' lines), json or lines")
      ->check(CLI::IsMember({"shell", "json", "lines"}));
  app.add_option("--prefix", options.Prefix, "put P before every shell name");
  app.add_option("--set", sets, "give field NAME its first value (checked by its rules)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);
  app.add_flag("--plain", options.Plain, "ask line by line, without cursor addressing or colours");
  app.set_version_flag("--version", std::string(Program) + " " + TABRINO_VERSION);
  app.footer(
      "Exit status: 0 accepted, 1 cancelled, 2 bad command line or form file, 3 terminal failure.");
  Tool_Command command;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    std::ostringstream out, err;
    int code = app.exit(error, out, err);
    command.Standard_Output = out.str();
    command.Standard_Error = err.str();
    command.Exit_Code = code == 0 ? 0 : Exit_Bad_Input;
    return command;
  }
  if (!Is_Shell_Prefix(options.Prefix)) {
    return Refusal("--prefix " + options.Prefix +
                   ": not the start of a shell name (letters, digits, _)");
  }
  for (const std::string& set : sets) {
    // The first equals sign splits: "b=x=y" gives b the value "x=y", and "a=" gives a an empty
    // value.
    auto equals = set.find('=');
    if (equals == std::string::npos || equals == 0)
      return Refusal("--set " + set + ": expected NAME=VALUE");
    options.Sets.emplace_back(set.substr(0, equals), set.substr(equals + 1));
  }
  // IsMember has let through just three words, so the last branch means "shell".
  options.Output = output == "json"    ? Output_Format::Json
                   : output == "lines" ? Output_Format::Lines
                                       : Output_Format::Shell;
  command.Options = std::move(options);
  return command;
}

int Run_Form_Tool(int argc, const char* const* argv) {
  Tool_Command command = Read_Tool_Command_Line(argc, argv);
  if (!command.Options) {
    std::fputs(command.Standard_Output.c_str(), stdout);
    std::fputs(command.Standard_Error.c_str(), stderr);
    // Help that could not be written is a failure, even though its own code is 0.
    return std::fflush(stdout) == 0 ? command.Exit_Code : Exit_Terminal_Failure;
  }
  const Tool_Options& options = *command.Options;
  std::string error;
  auto text = Read_Form_Text(options.Form_File, error);
  if (!text) {
    std::fprintf(stderr, "%s: %s\n", Program, error.c_str());
    return Exit_Bad_Input;
  }
  Load_Result loaded =
      Load_Form_File(*text, options.Form_File == "-" ? "<stdin>" : options.Form_File);
  if (auto* fault = std::get_if<std::string>(&loaded)) {
    std::fprintf(stderr, "%s: %s\n", Program, fault->c_str());
    return Exit_Bad_Input;
  }
  const Form_File& file = std::get<Form_File>(loaded);
  // The values are checked off screen first, so that a refused one leaves the terminal untouched.
  {
    // This session ends with the block, before either mode opens its own.
    Form_Session check(std::make_unique<Virtual_Machine>());
    Tool_Form form(file);
    if (auto refused = Give_First_Values(form, options)) {
      std::fprintf(stderr, "%s: %s\n", Program, refused->c_str());
      return Exit_Bad_Input;
    }
  }
  if (Wants_Plain_Mode(options)) return Run_Plainly(file, options);
  Run_On_Screen(file, options);
}

}  // namespace tabrino
