/*
 * Keeps no pointer state: reports and positions are ignored, readings are value-initialized and
 * press counts are 0.
 */
#include "platform/pointer_model.h"

namespace pc {
void Pointer_Model::Report(const Terminal_Event&) {}
Mouse_Reading Pointer_Model::Read() const { return {}; }
void Pointer_Model::Set_Position(std::int16_t, std::int16_t) {}
std::uint16_t Pointer_Model::Take_Press_Count(Mouse_Button) { return 0; }
}  // namespace pc
