// Escaping of text for the XML string-list envelope.
#include "libmods/KelUtil/json/xmlencode.h"

#include <cstring>

namespace json {

namespace {

// The replacement of one byte: an entity, a blank, or null when the byte passes unchanged.
inline const char* replacement(unsigned char c)
{
    switch (c)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\t':
    case '\n':
    case '\r':
        return nullptr;
    default:
        break;
    }
    // XML 1.0 admits no other control character below 0x20 (vertical tab and
    // form feed included); bytes from 0x80 up are not valid text on their own.
    if (c < 0x20 || c >= 0x80)
        return " ";
    return nullptr;
}

// Whether each byte passes unchanged.
struct PassTable
{
    PassTable()
    {
        for (unsigned c = 0; c < 256; ++c)
            pass[c] = replacement(static_cast<unsigned char>(c)) == nullptr;
    }
    bool pass[256];
};

} // namespace

void xml_encode(const char* input, char* output)
{
    if (output == nullptr)
        return;
    size_t o = 0;
    if (input != nullptr)
    {
        for (size_t i = 0; input[i] != '\0'; ++i)
        {
            const char* rep = replacement(static_cast<unsigned char>(input[i]));
            if (rep == nullptr)
            {
                output[o++] = input[i];
            }
            else
            {
                size_t n = std::strlen(rep);
                std::memcpy(output + o, rep, n);
                o += n;
            }
        }
    }
    output[o] = '\0';
}

void xml_encode_append(const char* input, size_t len, std::string& out)
{
    if (input == nullptr)
        return;
    out.reserve(out.size() + len);
    static const PassTable kPass;
    // Runs of bytes that pass unchanged are appended whole.
    size_t run = 0;
    for (size_t i = 0; i < len; ++i)
    {
        if (kPass.pass[static_cast<unsigned char>(input[i])])
            continue;
        out.append(input + run, i - run);
        out.append(replacement(static_cast<unsigned char>(input[i])));
        run = i + 1;
    }
    out.append(input + run, len - run);
}

std::string xml_encoded(const std::string& text)
{
    std::string out;
    xml_encode_append(text.data(), text.size(), out);
    return out;
}

} // namespace json
