// The output document's elements, objects and arrays, and the element text form.
#include "libmods/KelUtil/json/elements.h"

#include <cinttypes>
#include <cstdio>

namespace json {

namespace {
const char kLegacyMessage[] = "Legacy Message";
}

// ---------------------------------------------------------------------------
// UnknownElement

UnknownElement::UnknownElement() : m_pImp(new Imp_T<Null>(Null())) {}
UnknownElement::UnknownElement(const UnknownElement& unknown) : m_pImp(unknown.m_pImp->Clone()) {}
UnknownElement::UnknownElement(UnknownElement&& unknown) : m_pImp(unknown.m_pImp)
{
    unknown.m_pImp = new Imp_T<Null>(Null());
}
UnknownElement::UnknownElement(const Object& object) : m_pImp(new Imp_T<Object>(object)) {}
UnknownElement::UnknownElement(const Array& array) : m_pImp(new Imp_T<Array>(array)) {}
UnknownElement::UnknownElement(Object&& object) : m_pImp(new Imp_T<Object>(std::move(object))) {}
UnknownElement::UnknownElement(Array&& array) : m_pImp(new Imp_T<Array>(std::move(array))) {}
UnknownElement::UnknownElement(const Number& number) : m_pImp(new Imp_T<Number>(number)) {}
UnknownElement::UnknownElement(const RealNumber& number) : m_pImp(new Imp_T<RealNumber>(number)) {}
UnknownElement::UnknownElement(const Boolean& boolean) : m_pImp(new Imp_T<Boolean>(boolean)) {}
UnknownElement::UnknownElement(const String& string) : m_pImp(new Imp_T<String>(string)) {}
UnknownElement::UnknownElement(const Null& null) : m_pImp(new Imp_T<Null>(null)) {}

UnknownElement::~UnknownElement()
{
    delete m_pImp;
}

UnknownElement& UnknownElement::operator=(const UnknownElement& unknown)
{
    // Clone first: the source may be this element or lie inside its value.
    Imp* pImp = unknown.m_pImp->Clone();
    delete m_pImp;
    m_pImp = pImp;
    return *this;
}

UnknownElement& UnknownElement::operator=(UnknownElement&& unknown)
{
    Imp* pImp = m_pImp;
    m_pImp = unknown.m_pImp;
    unknown.m_pImp = pImp;
    return *this;
}

UnknownElement::operator Object&()
{
    return ConvertTo<Object>();
}

UnknownElement::operator const Object&() const
{
    return CastTo<Object>();
}

void UnknownElement::Accept(ConstVisitor& visitor) const
{
    m_pImp->Accept(visitor);
}

void UnknownElement::Accept(Visitor& visitor)
{
    m_pImp->Accept(visitor);
}

bool UnknownElement::operator==(const UnknownElement& element) const
{
    return m_pImp->Compare(*element.m_pImp);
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

bool Object::Member::operator==(const Member& member) const
{
    return name == member.name && element == member.element;
}

Object::Object() : m_Members() {}
Object::Object(const Object& object) : m_Members(object.m_Members) {}
Object::Object(Object&& object) noexcept : m_Members(std::move(object.m_Members)) {}

Object& Object::operator=(const Object& object)
{
    if (this != &object)
    {
        // Copy first: the source may lie inside one of this object's members.
        Members copy(object.m_Members);
        m_Members.swap(copy);
    }
    return *this;
}

Object& Object::operator=(Object&& object)
{
    if (this != &object)
    {
        // Take the members out first: the source may lie inside one of this
        // object's members, which go only when `old` does.
        Members taken(std::move(object.m_Members));
        Members old(std::move(m_Members));
        m_Members.swap(taken);
    }
    return *this;
}

Object::~Object() {}

Object::iterator Object::Begin() const
{
    return m_Members.begin();
}

Object::iterator Object::End() const
{
    return m_Members.end();
}

bool Object::Empty() const
{
    return m_Members.isEmpty();
}

unsigned int Object::Size() const
{
    return m_Members.size();
}

Object::iterator Object::Find(const std::string& name) const
{
    Finder finder(name);
    iterator it = m_Members.begin();
    iterator itEnd = m_Members.end();
    for (; it != itEnd; ++it)
    {
        if (finder(*it))
            return it;
    }
    return itEnd;
}

Object::iterator Object::Insert(const Member& member, iterator itWhere)
{
    if (member.name != kLegacyMessage)
    {
        iterator it = Find(member.name);
        if (it != End())
        {
            std::puts("\nObject member already exists");
            return it;
        }
    }
    if (itWhere != End())
        return m_Members.insert(member, itWhere);
    // Appending links the copy directly: the list's own insert searches the
    // whole list by value afterwards, which makes building a document quadratic.
    m_Members.push_back(member);
    if (member.name != kLegacyMessage)
        return Find(member.name);
    iterator it = Begin();
    it += static_cast<int>(Size() - 1);
    return it;
}

Object::iterator Object::Insert(Member&& member)
{
    if (member.name != kLegacyMessage)
    {
        iterator it = Find(member.name);
        if (it != End())
        {
            std::puts("\nObject member already exists");
            return it;
        }
    }
    const bool legacy = member.name == kLegacyMessage;
    const std::string name = legacy ? std::string() : member.name;
    m_Members.push_back(std::move(member));
    if (!legacy)
        return Find(name);
    iterator it = Begin();
    it += static_cast<int>(Size() - 1);
    return it;
}

UnknownElement& Object::operator[](const std::string& name)
{
    if (name != kLegacyMessage)
    {
        iterator it = Find(name);
        if (it != End())
            return it->element;
    }
    // Append and address the new last member directly: an equal member earlier
    // in the list must not be taken for it.
    m_Members.push_back(Member(name, UnknownElement()));
    return m_Members[m_Members.size() - 1].element;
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
    m_Members.clear();
}

bool Object::operator==(const Object& object) const
{
    return m_Members == object.m_Members;
}

// ---------------------------------------------------------------------------
// Array

Array::Array() : m_Elements() {}
Array::Array(const Array& array) : m_Elements(array.m_Elements) {}
Array::Array(Array&& array) noexcept : m_Elements(std::move(array.m_Elements)) {}

Array& Array::operator=(const Array& array)
{
    if (this != &array)
    {
        Elements copy(array.m_Elements);
        m_Elements.swap(copy);
    }
    return *this;
}

Array& Array::operator=(Array&& array)
{
    if (this != &array)
    {
        // As for objects: the source may lie inside one of the elements.
        Elements taken(std::move(array.m_Elements));
        Elements old(std::move(m_Elements));
        m_Elements.swap(taken);
    }
    return *this;
}

Array::~Array() {}

Array::iterator Array::Begin() const
{
    return m_Elements.begin();
}

Array::iterator Array::End() const
{
    return m_Elements.end();
}

Array::iterator Array::Insert(const UnknownElement& element)
{
    return Insert(element, End());
}

Array::iterator Array::Insert(UnknownElement&& element)
{
    m_Elements.push_back(std::move(element));
    return End();
}

Array::iterator Array::Insert(const UnknownElement& element, iterator itWhere)
{
    if (itWhere != End())
        return m_Elements.insert(element, itWhere);
    // Appending (the way every table row is added) links the copy directly and
    // answers End(): the list's own insert would search the whole array by value.
    m_Elements.push_back(element);
    return End();
}

unsigned int Array::Size() const
{
    return m_Elements.size();
}

bool Array::Empty() const
{
    return m_Elements.isEmpty();
}

UnknownElement& Array::operator[](unsigned int index)
{
    while (index + 1 > Size())
        m_Elements.push_back(UnknownElement());
    return m_Elements[index];
}

void Array::Clear()
{
    m_Elements.clear();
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
    char buf[32];
    const bool reading = number.getFlags() == SignedReading;
    int64_t value = number.Value() < 0 && !reading ? 255 : number.Value();
    if (number.getFlags() == HexDump)
        std::snprintf(buf, sizeof(buf), "0x%X", static_cast<unsigned int>(value & 0xFFFFFFFFu));
    else
        std::snprintf(buf, sizeof(buf), "%" PRId64, value);
    str = buf;
    type = TYPE_NUMBER;
}

void UnknownElement::const_toStringVisitor::Visit(const RealNumber& number)
{
    char buf[64];
    if (number.getFlags() == NoDecimal)
        std::snprintf(buf, sizeof(buf), "%" PRIu64, number.Value());
    else
        std::snprintf(buf, sizeof(buf), "%.2lf", static_cast<double>(number.Value()));
    str = buf;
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
