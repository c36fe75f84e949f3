// The form file loader fed any bytes; a file it takes is built into a form, given the values it
// names and written out in every format.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include <tabrino/form_tool/form_file.h>
#include <tabrino/form_tool/output.h>
#include <tabrino/forms.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Load_Result loaded = Load_Form_File(text, "fuzz.toml");
  auto* file = std::get_if<Form_File>(&loaded);
  if (file == nullptr) return 0;
  Form_Session session(std::make_unique<Virtual_Machine>());
  Tool_Form form(*file);
  for (std::size_t at = 0; at < form.Field_Count(); ++at) {
    if (file->Fields[at].Value) form.Set_Value(at, *file->Fields[at].Value);
  }
  form.First_Refused();
  for (Output_Format format : {Output_Format::Shell, Output_Format::Json, Output_Format::Lines}) {
    Format_Values(form.Values(), format, "p_");
  }
  return 0;
}
