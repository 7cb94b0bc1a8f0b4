#pragma once
// Bytes of a text file read as UTF-8: a leading byte-order mark is dropped, and
// each byte that does not belong to a well-formed sequence becomes U+FFFD, so the
// text handed on is always valid UTF-8.

#include <string>
#include <string_view>

namespace zv::services {

std::string decodeUtf8Text(std::string_view bytes);

// A text file as another system may write it: UTF-16 (little or big endian) when
// it begins with that byte-order mark, else UTF-8 as above. In UTF-16 a lone
// surrogate or an odd last byte becomes U+FFFD; the result is valid UTF-8.
std::string decodeText(std::string_view bytes);

// Only the byte-order mark dropped; the rest as it stands.
std::string_view withoutByteOrderMark(std::string_view bytes);

}  // namespace zv::services
