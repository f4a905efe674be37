// The X colour-name database: the standard names with their RGB values,
// looked up without regard to case or spaces.
#pragma once

#include <cstdint>
#include <string_view>

namespace xgraphics {

// The 0xRRGGBB value of a colour name such as "Light Steel Blue",
// "DarkSeaGreen3" or "grey42"; false when the database has no such name.
bool LookupColorName(std::string_view name, uint32_t* rgb);

}  // namespace xgraphics
