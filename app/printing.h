#pragma once

// Opens the printer "LPT1" at start-up; never closed.
void Open_Printer_Channel();
// Prints one six-line label for every number from Start_Num to End_Num.
void Print_Labels();
