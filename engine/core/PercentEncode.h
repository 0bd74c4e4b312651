#pragma once
// Text made safe for one part of an address: anything but letters, digits and "-._~" is
// percent-encoded, so it can neither leave its path segment nor add a query.
#include <string>
#include <string_view>

namespace sky {

std::string percentEncode(std::string_view text);

}  // namespace sky
