#include <optional>
#include <string>

#include <tabrino/form_tool/plain_mode.h>

namespace tabrino {

namespace {

constexpr char Esc = '\x1b';

// The message as plain text: without the blanks around it.
std::string Trimmed(std::string text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// One line of input without its line end; none at the end of input.
std::optional<std::string> Read_Line(std::FILE* in) {
  std::string line;
  int c = 0;
  // Esc ends a line too (the terminal is told so), and cancels.
  while ((c = std::fgetc(in)) != EOF && c != '\n') {
    line += static_cast<char>(c);
    if (c == Esc) break;
  }
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Prompt(const Tool_Form& form, std::size_t index, std::FILE* out) {
  const Tool_Field& field = form.File().Fields[index];
  std::string label = field.Label.empty() ? field.Name : Trimmed(field.Label);
  std::fprintf(out, "\n%s\n", label.c_str());
  if (!field.Help.empty()) std::fprintf(out, "  %s\n", field.Help.c_str());
  for (std::size_t choice = 0; choice < field.Choices.size(); ++choice) {
    std::fprintf(out, "  %zu. %s\n", choice + 1, field.Choices[choice].c_str());
  }
  std::string value = form.Values()[index].Text;
  std::fprintf(out, "  now: %s\n> ", value.empty() ? "(empty)" : value.c_str());
  std::fflush(out);
}

// Asks one field until its answer is accepted; false when the user cancels.
bool Ask_Field(Tool_Form& form, std::size_t index, std::FILE* in, std::FILE* out) {
  while (true) {
    Prompt(form, index, out);
    std::optional<std::string> answer = Read_Line(in);
    if (!answer || answer->find(Esc) != std::string::npos) return false;
    if (answer->empty()) return true;
    auto refused = form.Set_Value(index, *answer);
    if (!refused) return true;
    std::fprintf(out, "%s\n", Trimmed(*refused).c_str());
  }
}

}  // namespace

Plain_End Ask_Plainly(Tool_Form& form, std::FILE* in, std::FILE* out) {
  if (!form.File().Title.empty()) std::fprintf(out, "%s\n", form.File().Title.c_str());
  std::fprintf(out, "Enter keeps a value; Esc or the end of input cancels.\n");
  for (std::size_t index = 0; index < form.Field_Count(); ++index) {
    if (!Ask_Field(form, index, in, out)) return Plain_End::Cancelled;
  }
  while (auto refused = form.First_Refused()) {
    std::fprintf(out, "%s\n", Trimmed(refused->second).c_str());
    if (!Ask_Field(form, refused->first, in, out)) return Plain_End::Cancelled;
  }
  return Plain_End::Accepted;
}

}  // namespace tabrino
