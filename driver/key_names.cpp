/*
 * Turns key names such as "Ctrl-Left" into the key presses a PC keyboard gives. A single table,
 * built on first use, answers both the lookup by name and the list of names, so the two cannot
 * disagree. Lookup walks the table from its start and ignores letter case; a name it lacks ends in
 * Unknown_Key.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <tabrino/test_driver.h>

namespace tabrino {

namespace {

struct Named_Key {
  std::string Name;
  pc::Key_Press Key;
};

// A character key leaves the scan code 0, and an extended key leaves the character 0, so one press
// never carries both.
pc::Key_Press Character(std::uint8_t ch) {
  return {ch, 0};
}
pc::Key_Press Extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// A row of keys whose scan codes follow one another from `first_scan`.
void Add_Run(std::vector<Named_Key>& table, const std::string& prefix, std::string_view labels,
             int first_scan) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // For the prefix "Alt-" and labels "QWERTYUIOP" from 16, W is at index 1 and becomes "Alt-W"
    // with scan code 17.
    table.push_back({prefix + labels[i], Extended(first_scan + static_cast<int>(i))});
  }
}

void Add_Function_Keys(std::vector<Named_Key>& table, const std::string& prefix, int first_scan) {
  for (int number = 1; number <= 10; ++number) {
    // Numbers start at 1, hence the - 1: from 59, F1 is 59 and F10 is 68.
    table.push_back({prefix + "F" + std::to_string(number), Extended(first_scan + number - 1)});
  }
}

// The PC keyboard's keys: characters by their byte, extended keys by their scan code.
std::vector<Named_Key> Make_Table() {
  std::vector<Named_Key> table = {
      {"Backspace", Character(8)},   {"Tab", Character(9)},        {"Enter", Character(13)},
      {"Esc", Character(27)},        {"Space", Character(32)},     {"Ctrl-Break", Character(3)},
      {"Shift-Tab", Extended(15)},   {"Home", Extended(71)},       {"Up", Extended(72)},
      {"PgUp", Extended(73)},        {"Left", Extended(75)},       {"Right", Extended(77)},
      {"End", Extended(79)},         {"Down", Extended(80)},       {"PgDn", Extended(81)},
      {"Ins", Extended(82)},         {"Del", Extended(83)},        {"Ctrl-Left", Extended(115)},
      {"Ctrl-Right", Extended(116)}, {"Ctrl-End", Extended(117)},  {"Ctrl-PgDn", Extended(118)},
      {"Ctrl-Home", Extended(119)},  {"Ctrl-PgUp", Extended(132)}, {"F11", Extended(133)},
      {"F12", Extended(134)},
  };
  Add_Function_Keys(table, "", 59);
  Add_Function_Keys(table, "Shift-", 84);
  Add_Function_Keys(table, "Ctrl-", 94);
  Add_Function_Keys(table, "Alt-", 104);
  Add_Run(table, "Alt-", "QWERTYUIOP", 16);
  Add_Run(table, "Alt-", "ASDFGHJKL", 30);
  Add_Run(table, "Alt-", "ZXCVBNM", 44);
  // The digits run in keyboard order, with 0 after 9: Alt-1 is 120, Alt-0 is 129 and Alt-= is 131.
  Add_Run(table, "Alt-", "1234567890-=", 120);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Ctrl-C, H, I and M are Ctrl-Break, Backspace, Tab and Enter; one name for each key.
    if (std::string_view("CHIM").find(letter) != std::string_view::npos) continue;
    // '@' comes just before 'A' in ASCII, so Ctrl-A is 1 and Ctrl-Z is 26.
    table.push_back(
        {std::string("Ctrl-") + letter, Character(static_cast<std::uint8_t>(letter - '@'))});
  }
  return table;
}

const std::vector<Named_Key>& Table() {
  // Built once and never changed afterwards, so the pointers Find returns into it stay valid.
  static const std::vector<Named_Key> table = Make_Table();
  return table;
}

bool Same_Name(std::string_view a, std::string_view b) {
  // Names of different lengths are never equal. The casts matter because tolower is undefined for
  // a negative char other than EOF.
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

const Named_Key* Find(std::string_view name) {
  for (const Named_Key& key : Table()) {
    if (Same_Name(key.Name, name)) return &key;
  }
  return nullptr;
}

}  // namespace

Unknown_Key::Unknown_Key(std::string_view name)
    : std::invalid_argument("unknown key name \"" + std::string(name) +
                            "\" (Key_Names() lists the known ones; Type types text)"),
      name_(name) {}

pc::Key_Press Key_Named(std::string_view name) {
  const Named_Key* key = Find(name);
  if (key == nullptr) throw Unknown_Key(name);
  return key->Key;
}

std::vector<std::string> Key_Names() {
  std::vector<std::string> names;
  for (const Named_Key& key : Table()) names.push_back(key.Name);
  return names;
}

}  // namespace tabrino
