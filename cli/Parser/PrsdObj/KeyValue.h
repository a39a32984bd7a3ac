// KeyValue: one attribute of a parsed command, a token number and a text.
#pragma once

#include <string>

#include "libmods/KelUtil/List/list.h"

class KeyValue {
public:
    KeyValue(unsigned short key, const std::string& value) : m_Key(key), m_Value(value) {}
    KeyValue(const KeyValue& other) = default;
    KeyValue& operator=(const KeyValue& other) = default;
    virtual ~KeyValue() {}

    // The token number naming the attribute.
    unsigned short getKey() const { return m_Key; }
    // A copy of the text.
    std::string getValue() const { return m_Value; }
    // The stored text itself.
    const std::string& getstringref() const { return m_Value; }

    // Leading decimal integer of the text (white space skipped, optional
    // sign); 0 when the text has none. Read as a saturating 64-bit number,
    // answered as its low 32 bits.
    int getIntValue() const;

    operator int() const { return getIntValue(); }
    operator unsigned int() const { return static_cast<unsigned int>(getIntValue()); }
    operator unsigned short() const { return static_cast<unsigned short>(getIntValue()); }
    operator unsigned char() const { return static_cast<unsigned char>(getIntValue()); }
    // The leading decimal integer as a 64-bit number.
    operator unsigned long long() const;
    // The stored text, valid while the entry lives.
    operator const char*() const { return m_Value.c_str(); }
    operator std::string() const { return m_Value; }

private:
    unsigned short m_Key;
    std::string m_Value;
};

// A command's attributes in the order the grammar added them; the list never
// deletes the entries.
typedef UTILS::List<KeyValue*> KeyValuePairList;
