#include "app/printing.h"

void Open_Printer_Channel() {}
void Print_Labels() {}
