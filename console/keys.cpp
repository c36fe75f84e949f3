#include "console/keys.h"

#include "platform/pc.h"

Idle_Procedure Idle_Hook = nullptr;
Key_Read_Procedure Key_Read_Hook = nullptr;

void Init_Keys() {}
bool Mouse_Present() { return false; }
std::int16_t Mouse_X_Threshold() { return 0; }
Key_Code Get_Key() {
  pc::Machine& machine = pc::The_Machine();
  while (!machine.Key_Available()) {
  }
  return machine.Read_Key();
}
Key_Code Extended_Key_Code(std::uint8_t) { return 0; }
