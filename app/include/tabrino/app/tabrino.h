#pragma once

namespace tabrino {

// The whole program on the machine installed: start-up, main loop and shut-down.
// Returns only through the machine's Exit.
[[noreturn]] void Run_Tabrino();

}  // namespace tabrino
