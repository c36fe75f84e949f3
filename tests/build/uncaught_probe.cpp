// A program linked as the tree's programs are, whose exception nobody catches.
#include <stdexcept>

// Its exception escapes main on purpose: that is what the probe shows.
int main() {  // NOLINT(bugprone-exception-escape)
  throw std::runtime_error("the probe's own words");
}
