#pragma once
#include <string>
#include <string_view>

// Single-byte Windows-1250 text, as the barcode control keeps it, to and from
// the UTF-8 of everything else. A character that has no place in the code
// page becomes '?'.
std::string Cp1250ToUtf8(std::string_view text);
std::string Utf8ToCp1250(std::string_view text);
