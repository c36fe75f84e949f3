#include "platform/printer_device.h"

namespace pc {
Dos_Error Printer_Device::Open() { return 0; }
Dos_Error Printer_Device::Write(std::string_view) { return 0; }
Dos_Error Dos_Open_Error(int) { return 5; }
Dos_Error Dos_Write_Error(int) { return 160; }
}  // namespace pc
