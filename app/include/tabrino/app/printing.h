#pragma once

namespace tabrino {

// Printing the labels on "LPT1". The machine holds the device and answers each write; this
// layer keeps the one fact the program needs about the open, whether it failed with no line
// gone since, so that a failed write's report names the open or the write.

// Opens the printer "LPT1" at start-up; never closed. Each call starts the record afresh.
void Open_Printer_Channel();
// Prints one six-line label for every number from Start_Num to End_Num.
void Print_Labels();

}  // namespace tabrino
