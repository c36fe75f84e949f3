// A program linked as the tree's programs are, whose exception nobody catches.
#include <stdexcept>

int main() {
  throw std::runtime_error("the probe's own words");
}
