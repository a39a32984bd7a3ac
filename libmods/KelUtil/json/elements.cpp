// The output document's elements, objects and arrays, and the element text form.
#include "libmods/KelUtil/json/elements.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "libmods/KelUtil/json/numtext.h"

namespace json {

namespace {

const char kLegacyMessage[] = "Legacy Message";
const size_t kLegacyMessageLength = sizeof(kLegacyMessage) - 1;

// An object indexes its members by name once it has this many.
const unsigned kIndexFrom = 12;

bool isLegacyMessage(const std::string& name)
{
    return name.size() == kLegacyMessageLength && std::memcmp(name.data(), kLegacyMessage, kLegacyMessageLength) == 0;
}

// FNV-1a over the name's bytes.
uint32_t nameHash(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

const Null kNullValue = Null();
Null gNullValue;  // what a modifiable visit of Null is given; it has no state

} // namespace

// ---------------------------------------------------------------------------
// UnknownElement

UnknownElement::UnknownElement(const UnknownElement& unknown) : m_kind(unknown.m_kind)
{
    switch (m_kind)
    {
    case KIND_NULL: break;
    case KIND_ARRAY: m_u.array = new Array(*unknown.m_u.array); break;
    case KIND_OBJECT: m_u.object = new Object(*unknown.m_u.object); break;
    case KIND_NUMBER: new (&m_u.number) Number(unknown.m_u.number); break;
    case KIND_REAL: new (&m_u.real) RealNumber(unknown.m_u.real); break;
    case KIND_STRING: new (&m_u.string) String(unknown.m_u.string); break;
    case KIND_BOOLEAN: new (&m_u.boolean) Boolean(unknown.m_u.boolean); break;
    }
}

UnknownElement::UnknownElement(UnknownElement&& unknown) noexcept : m_kind(KIND_NULL)
{
    takeFrom(unknown);
}

UnknownElement::UnknownElement(const Object& object) : m_kind(KIND_OBJECT)
{
    m_u.object = new Object(object);
}

UnknownElement::UnknownElement(const Array& array) : m_kind(KIND_ARRAY)
{
    m_u.array = new Array(array);
}

UnknownElement::UnknownElement(Object&& object) : m_kind(KIND_OBJECT)
{
    m_u.object = new Object(std::move(object));
}

UnknownElement::UnknownElement(Array&& array) : m_kind(KIND_ARRAY)
{
    m_u.array = new Array(std::move(array));
}

void UnknownElement::release() noexcept
{
    switch (m_kind)
    {
    case KIND_NULL: break;
    case KIND_ARRAY: delete m_u.array; break;
    case KIND_OBJECT: delete m_u.object; break;
    case KIND_NUMBER: m_u.number.~Number(); break;
    case KIND_REAL: m_u.real.~RealNumber(); break;
    case KIND_STRING: m_u.string.~String(); break;
    case KIND_BOOLEAN: m_u.boolean.~Boolean(); break;
    }
    m_kind = KIND_NULL;
}

void UnknownElement::takeFrom(UnknownElement& other) noexcept
{
    m_kind = other.m_kind;
    switch (m_kind)
    {
    case KIND_NULL: break;
    case KIND_ARRAY: m_u.array = other.m_u.array; break;
    case KIND_OBJECT: m_u.object = other.m_u.object; break;
    case KIND_NUMBER: new (&m_u.number) Number(other.m_u.number); break;
    case KIND_REAL: new (&m_u.real) RealNumber(other.m_u.real); break;
    case KIND_STRING:
        new (&m_u.string) String(std::move(other.m_u.string));
        other.m_u.string.~String();
        break;
    case KIND_BOOLEAN: new (&m_u.boolean) Boolean(other.m_u.boolean); break;
    }
    // The containers' pointers went with their values; nothing is left to free.
    other.m_kind = KIND_NULL;
}

UnknownElement& UnknownElement::operator=(const UnknownElement& unknown)
{
    if (this == &unknown)
        return *this;
    // Copy first: the source may lie inside this element's value.
    UnknownElement copy(unknown);
    release();
    takeFrom(copy);
    return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& unknown) noexcept
{
    if (this == &unknown)
        return *this;
    // Take the value out first: the source may lie inside this element's value.
    UnknownElement taken(std::move(unknown));
    release();
    takeFrom(taken);
    return *this;
}

UnknownElement::operator Object&()
{
    if (m_kind == KIND_OBJECT)
        return *m_u.object;
    return ConvertTo<Object>();
}

UnknownElement::operator const Object&() const
{
    if (m_kind == KIND_OBJECT)
        return *m_u.object;
    return CastTo<Object>();
}

void UnknownElement::Accept(ConstVisitor& visitor) const
{
    switch (m_kind)
    {
    case KIND_NULL: visitor.Visit(kNullValue); break;
    case KIND_ARRAY: visitor.Visit(static_cast<const Array&>(*m_u.array)); break;
    case KIND_OBJECT: visitor.Visit(static_cast<const Object&>(*m_u.object)); break;
    case KIND_NUMBER: visitor.Visit(m_u.number); break;
    case KIND_REAL: visitor.Visit(m_u.real); break;
    case KIND_STRING: visitor.Visit(m_u.string); break;
    case KIND_BOOLEAN: visitor.Visit(m_u.boolean); break;
    }
}

void UnknownElement::Accept(Visitor& visitor)
{
    switch (m_kind)
    {
    case KIND_NULL: visitor.Visit(gNullValue); break;
    case KIND_ARRAY: visitor.Visit(*m_u.array); break;
    case KIND_OBJECT: visitor.Visit(*m_u.object); break;
    case KIND_NUMBER: visitor.Visit(m_u.number); break;
    case KIND_REAL: visitor.Visit(m_u.real); break;
    case KIND_STRING: visitor.Visit(m_u.string); break;
    case KIND_BOOLEAN: visitor.Visit(m_u.boolean); break;
    }
}

bool UnknownElement::operator==(const UnknownElement& element) const
{
    if (m_kind != element.m_kind)
        return false;
    switch (m_kind)
    {
    case KIND_NULL: return true;
    case KIND_ARRAY: return *m_u.array == *element.m_u.array;
    case KIND_OBJECT: return *m_u.object == *element.m_u.object;
    case KIND_NUMBER: return m_u.number == element.m_u.number;
    case KIND_REAL: return m_u.real == element.m_u.real;
    case KIND_STRING: return m_u.string == element.m_u.string;
    case KIND_BOOLEAN: return m_u.boolean == element.m_u.boolean;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Object

Object::Member::Member(const std::string& nameIn, const UnknownElement& elementIn)
    : name(nameIn), element(elementIn)
{
}

Object::Member::Member(const std::string& nameIn, UnknownElement&& elementIn)
    : name(nameIn), element(std::move(elementIn))
{
}

Object::Member::Member(std::string&& nameIn, UnknownElement&& elementIn)
    : name(std::move(nameIn)), element(std::move(elementIn))
{
}

bool Object::Member::operator==(const Member& member) const
{
    return name == member.name && element == member.element;
}

Object::Object() : m_Members(), m_index(nullptr), m_indexSize(0) {}
Object::Object(const Object& object) : m_Members(object.m_Members), m_index(nullptr), m_indexSize(0) {}
Object::Object(Object&& object) noexcept
    : m_Members(std::move(object.m_Members)), m_index(object.m_index), m_indexSize(object.m_indexSize)
{
    object.m_index = nullptr;
    object.m_indexSize = 0;
}

Object& Object::operator=(const Object& object)
{
    if (this != &object)
    {
        // Copy first: the source may lie inside one of this object's members.
        Object copy(object);
        *this = std::move(copy);
    }
    return *this;
}

Object& Object::operator=(Object&& object)
{
    if (this != &object)
    {
        // Take the members out first: the source may lie inside one of this
        // object's members, which go only when `old` does.
        Object taken(std::move(object));
        Object old(std::move(*this));
        m_Members.swap(taken.m_Members);
        std::swap(m_index, taken.m_index);
        std::swap(m_indexSize, taken.m_indexSize);
    }
    return *this;
}

Object::~Object()
{
    dropIndex();
}

void Object::dropIndex()
{
    delete[] m_index;
    m_index = nullptr;
    m_indexSize = 0;
}

Object::iterator Object::Begin() const
{
    return iterator(m_Members.first());
}

Object::iterator Object::End() const
{
    return iterator();
}

bool Object::Empty() const
{
    return m_Members.empty();
}

unsigned int Object::Size() const
{
    return m_Members.size();
}

void Object::indexed(Node* node)
{
    if (m_index == nullptr)
        return;
    if (m_Members.size() * 2 > m_indexSize)
    {
        // Rebuilt larger on the next look-up.
        dropIndex();
        return;
    }
    if (isLegacyMessage(node->value.name))
        return;  // looked up in order: the first of them counts
    const uint32_t mask = m_indexSize - 1;
    for (uint32_t slot = node->tag & mask;; slot = (slot + 1) & mask)
    {
        if (m_index[slot] == nullptr)
        {
            m_index[slot] = node;
            return;
        }
        if (m_index[slot]->tag == node->tag && m_index[slot]->value.name == node->value.name)
            return;  // an earlier member of that name stays the one found
    }
}

Object::Node* Object::findNode(const std::string& name, uint32_t hash) const
{
    if (isLegacyMessage(name) || m_Members.size() < kIndexFrom)
    {
        for (Node* n = m_Members.first(); n != nullptr; n = n->next)
            if (n->tag == hash && n->value.name == name)
                return n;
        return nullptr;
    }
    if (m_index == nullptr)
    {
        uint32_t size = 32;
        while (size < m_Members.size() * 4)
            size *= 2;
        m_index = new Node*[size]();
        m_indexSize = size;
        const uint32_t mask = size - 1;
        for (Node* n = m_Members.first(); n != nullptr; n = n->next)
        {
            if (isLegacyMessage(n->value.name))
                continue;
            for (uint32_t slot = n->tag & mask;; slot = (slot + 1) & mask)
            {
                if (m_index[slot] == nullptr)
                {
                    m_index[slot] = n;
                    break;
                }
                if (m_index[slot]->tag == n->tag && m_index[slot]->value.name == n->value.name)
                    break;
            }
        }
    }
    const uint32_t mask = m_indexSize - 1;
    for (uint32_t slot = hash & mask; m_index[slot] != nullptr; slot = (slot + 1) & mask)
        if (m_index[slot]->tag == hash && m_index[slot]->value.name == name)
            return m_index[slot];
    return nullptr;
}

Object::iterator Object::Find(const std::string& name) const
{
    return iterator(findNode(name, nameHash(name)));
}

Object::iterator Object::Insert(const Member& member, iterator itWhere)
{
    const uint32_t hash = nameHash(member.name);
    if (!isLegacyMessage(member.name))
    {
        Node* found = findNode(member.name, hash);
        if (found != nullptr)
        {
            std::puts("\nObject member already exists");
            return iterator(found);
        }
    }
    Node* n = m_Members.insertAfter(itWhere.node(), hash, member);
    indexed(n);
    return iterator(n);
}

Object::iterator Object::Insert(Member&& member)
{
    const uint32_t hash = nameHash(member.name);
    if (!isLegacyMessage(member.name))
    {
        Node* found = findNode(member.name, hash);
        if (found != nullptr)
        {
            std::puts("\nObject member already exists");
            return iterator(found);
        }
    }
    Node* n = m_Members.append(hash, std::move(member));
    indexed(n);
    return iterator(n);
}

UnknownElement& Object::operator[](const std::string& name)
{
    const uint32_t hash = nameHash(name);
    if (!isLegacyMessage(name))
    {
        Node* found = findNode(name, hash);
        if (found != nullptr)
            return found->value.element;
    }
    // Append and address the new last member directly: an equal member earlier
    // in the list must not be taken for it.
    Node* n = m_Members.append(hash, name, UnknownElement());
    indexed(n);
    return n->value.element;
}

Object& Object::operator+=(const Object& object)
{
    if (this == &object)
    {
        Object copy(object);
        return *this += copy;
    }
    for (iterator it = object.Begin(); it != object.End(); ++it)
        Insert(*it, End());
    return *this;
}

void Object::Clear()
{
    dropIndex();
    m_Members.clear();
}

bool Object::operator==(const Object& object) const
{
    return m_Members == object.m_Members;
}

// ---------------------------------------------------------------------------
// Array

Array::Array() : m_Elements(), m_lastNode(nullptr), m_lastIndex(0) {}
Array::Array(const Array& array) : m_Elements(array.m_Elements), m_lastNode(nullptr), m_lastIndex(0) {}
Array::Array(Array&& array) noexcept : m_Elements(std::move(array.m_Elements)), m_lastNode(nullptr), m_lastIndex(0)
{
    array.m_lastNode = nullptr;
}

Array& Array::operator=(const Array& array)
{
    if (this != &array)
    {
        Array copy(array);
        *this = std::move(copy);
    }
    return *this;
}

Array& Array::operator=(Array&& array)
{
    if (this != &array)
    {
        // As for objects: the source may lie inside one of the elements.
        Array taken(std::move(array));
        Array old(std::move(*this));
        m_Elements.swap(taken.m_Elements);
        m_lastNode = nullptr;
    }
    return *this;
}

Array::~Array() {}

Array::iterator Array::Begin() const
{
    return iterator(m_Elements.first());
}

Array::iterator Array::End() const
{
    return iterator();
}

Array::iterator Array::Insert(const UnknownElement& element)
{
    m_Elements.append(0, element);
    return End();
}

Array::iterator Array::Insert(UnknownElement&& element)
{
    m_Elements.append(0, std::move(element));
    return End();
}

Array::iterator Array::Insert(const UnknownElement& element, iterator itWhere)
{
    if (itWhere == End())
        return Insert(element);
    m_Elements.insertAfter(itWhere.node(), 0, element);
    m_lastNode = nullptr;  // the indexes after the new entry moved
    for (Node* n = m_Elements.first(); n != nullptr; n = n->next)
        if (n->value == element)
            return iterator(n);
    return End();
}

unsigned int Array::Size() const
{
    return m_Elements.size();
}

bool Array::Empty() const
{
    return m_Elements.empty();
}

UnknownElement& Array::operator[](unsigned int index)
{
    while (index + 1 > m_Elements.size())
        m_Elements.append(0);
    if (index >= m_Elements.size())
    {
        // An index that cannot be made to exist: a value outside the contents.
        static UnknownElement detached;
        detached = UnknownElement();
        return detached;
    }
    if (index == m_Elements.size() - 1)
        return m_Elements.last()->value;
    Node* n = m_Elements.first();
    unsigned at = 0;
    if (m_lastNode != nullptr && m_lastIndex <= index)
    {
        n = m_lastNode;
        at = m_lastIndex;
    }
    for (; at < index; ++at)
        n = n->next;
    m_lastNode = n;
    m_lastIndex = index;
    return n->value;
}

void Array::Clear()
{
    m_Elements.clear();
    m_lastNode = nullptr;
}

bool Array::operator==(const Array& array) const
{
    return m_Elements == array.m_Elements;
}

// ---------------------------------------------------------------------------
// Element text form

void UnknownElement::const_toStringVisitor::Visit(const Array&)
{
    str = "<Array>";
    type = TYPE_NONNUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const Object&)
{
    str = "<Object>";
    type = TYPE_NONNUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const Number& number)
{
    char buf[kNumberTextMax];
    const bool reading = number.getFlags() == SignedReading;
    int64_t value = number.Value() < 0 && !reading ? 255 : number.Value();
    const size_t n = number.getFlags() == HexDump ? hexText(static_cast<uint32_t>(value & 0xFFFFFFFFu), buf)
                                                  : signedText(value, buf);
    str.assign(buf, n);
    type = TYPE_NUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const RealNumber& number)
{
    if (number.getFlags() == NoDecimal)
    {
        char buf[kNumberTextMax];
        str.assign(buf, unsignedText(number.Value(), buf));
    }
    else
    {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.2lf", static_cast<double>(number.Value()));
        str = buf;
    }
    type = TYPE_NUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const String& string)
{
    str = string.Value();
    type = TYPE_NONNUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const Boolean& boolean)
{
    str = boolean.Value() ? "true" : "false";
    type = TYPE_NONNUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const Null&)
{
    str = "<Null>";
    type = TYPE_NONNUMBER;
}

} // namespace json
