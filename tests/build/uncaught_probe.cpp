// A program linked as the tree's programs are, whose exception nobody catches.
#include <stdexcept>

// NOLINTNEXTLINE(bugprone-exception-escape): the escape is what the probe is for.
int main() {
  throw std::runtime_error("the probe's own words");
}
