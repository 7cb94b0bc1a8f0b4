#pragma once
// Text from a file, made safe to print in a message on a terminal: control
// characters (C0, DEL and C1, which a terminal may act on) are written as \xNN or
// \u00NN escapes; everything else, Persian text included, stays as it is.

#include <string>
#include <string_view>

namespace zv::stage {

std::string printable(std::string_view text);

}  // namespace zv::stage
