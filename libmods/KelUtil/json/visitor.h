// Leaf values of the output document and the two visitor interfaces that walk it.
#pragma once

#include <cstdint>
#include <string>

namespace json {

// Display flag of a leaf; fixed at construction and carried by every copy.
enum TypeFlags : uint32_t
{
    TypeDefault = 0,
    HexDump = 1,   // numbers in hexadecimal; strings as a block of their own (text writer)
    NoDecimal = 2,  // unsigned numbers as plain integers instead of two decimals
    SignedReading = 4  // a measurement that may fall below zero: its signed value, in decimal
};

// A scalar leaf: a value and its display flag. The flag does not take part in equality.
template <typename T>
class TrivialType_T
{
public:
    TrivialType_T() : m_tValue(), flags(TypeDefault) {}
    TrivialType_T(const T& t) : m_tValue(t), flags(TypeDefault) {}
    TrivialType_T(const T& t, TypeFlags f) : m_tValue(t), flags(f) {}

    T& Value() { return m_tValue; }
    const T& Value() const { return m_tValue; }
    operator T&() { return m_tValue; }
    operator const T&() const { return m_tValue; }

    // The display flag as an int.
    int getFlags() const { return static_cast<int>(flags); }

    bool operator==(const TrivialType_T& rhs) const { return m_tValue == rhs.m_tValue; }
    bool operator!=(const TrivialType_T& rhs) const { return !(*this == rhs); }

private:
    T m_tValue;
    TypeFlags flags;
};

typedef TrivialType_T<int64_t> Number;       // signed 64-bit number; the writers print a negative one as 255 unless it is a SignedReading
typedef TrivialType_T<uint64_t> RealNumber;  // unsigned 64-bit number
typedef TrivialType_T<bool> Boolean;
typedef TrivialType_T<std::string> String;   // byte string

class Array;
class Object;
class Null;

// Modifiable walk over the seven kinds; the order of the operations is fixed.
class Visitor
{
public:
    virtual ~Visitor() {}
    virtual void Visit(Array& array) = 0;
    virtual void Visit(Object& object) = 0;
    virtual void Visit(Number& number) = 0;
    virtual void Visit(RealNumber& number) = 0;
    virtual void Visit(String& string) = 0;
    virtual void Visit(Boolean& boolean) = 0;
    virtual void Visit(Null& null) = 0;
};

// Read-only walk over the seven kinds; the writers and the text form implement it.
class ConstVisitor
{
public:
    virtual ~ConstVisitor() {}
    virtual void Visit(const Array& array) = 0;
    virtual void Visit(const Object& object) = 0;
    virtual void Visit(const Number& number) = 0;
    virtual void Visit(const RealNumber& number) = 0;
    virtual void Visit(const String& string) = 0;
    virtual void Visit(const Boolean& boolean) = 0;
    virtual void Visit(const Null& null) = 0;
};

} // namespace json
