// Escaping of text for the XML string-list envelope that wraps all output.
#pragma once

#include <cstddef>
#include <string>

namespace json {

// Writes the escaped form of the NUL-terminated input into output, NUL-terminated.
// The five XML specials become their predefined entities; control bytes other than
// TAB, newline and carriage return, and every byte from 0x80 up, become one blank
// each, so the envelope stays well-formed XML 1.0 whatever the text holds.
// output must hold 6 * strlen(input) + 1 bytes. A null input writes the empty text.
void xml_encode(const char* input, char* output);

// Appends the escaped form of the len bytes at input to out (a NUL byte is blanked).
void xml_encode_append(const char* input, size_t len, std::string& out);

// The escaped form of text.
std::string xml_encoded(const std::string& text);

} // namespace json
