// The output document: a value-semantics tree of objects (members in insertion
// order), arrays, numbers, strings, booleans and null. Every copy is deep.
#pragma once

#include <string>
#include <utility>

#include "libmods/KelUtil/List/list.h"
#include "libmods/KelUtil/json/visitor.h"

namespace json {

// The value holder: members, array entries and documents hold one of these.
// It owns its value alone; copying or assigning copies the whole subtree.
class UnknownElement
{
public:
    UnknownElement();  // holds Null
    UnknownElement(const UnknownElement& unknown);
    // Takes over the other's value; the other is left holding Null.
    UnknownElement(UnknownElement&& unknown);
    UnknownElement(const Object& object);
    UnknownElement(const Array& array);
    // Take over the container instead of copying it (the container is left empty).
    UnknownElement(Object&& object);
    UnknownElement(Array&& array);
    UnknownElement(const Number& number);
    UnknownElement(const RealNumber& number);
    UnknownElement(const Boolean& boolean);
    UnknownElement(const String& string);
    UnknownElement(const Null& null);
    ~UnknownElement();

    // Replaces the value by a copy of the other's; safe for self-assignment and
    // for an element that lies inside this element's own value.
    UnknownElement& operator=(const UnknownElement& unknown);
    // Takes over a temporary's value (as `element = json::String(text)`
    // makes one) instead of copying it; the temporary ends with the old value.
    UnknownElement& operator=(UnknownElement&& unknown);

    // The held object; an element of another kind first becomes an empty object.
    operator Object&();
    // The held object, or a shared empty object when the element holds another kind.
    operator const Object&() const;

    // The held value of kind K; an element of another kind is first replaced by
    // K's default (empty container, 0, false, empty string, Null).
    template <typename ElementTypeT>
    ElementTypeT& ConvertTo();

    void Accept(ConstVisitor& visitor) const;
    void Accept(Visitor& visitor);

    // Same kind and equal value (flags are not compared).
    bool operator==(const UnknownElement& element) const;
    bool operator!=(const UnknownElement& element) const { return !(*this == element); }

    class Imp;
    template <typename ElementTypeT>
    class Imp_T;

    class CastVisitor;
    class ConstCastVisitor;
    template <typename ElementTypeT>
    class CastVisitor_T;
    template <typename ElementTypeT>
    class ConstCastVisitor_T;

    class const_toStringVisitor;

private:
    template <typename ElementTypeT>
    const ElementTypeT& CastTo() const;

    Imp* m_pImp;
};

// An object: named members in the order they were added. Names are unique,
// except "Legacy Message", of which any number may be present.
class Object
{
public:
    struct Member
    {
        Member(const std::string& nameIn = std::string(), const UnknownElement& elementIn = UnknownElement());
        Member(const std::string& nameIn, UnknownElement&& elementIn);
        bool operator==(const Member& member) const;
        bool operator!=(const Member& member) const { return !(*this == member); }

        std::string name;
        UnknownElement element;
    };

    typedef UTILS::List<Member> Members;
    typedef Members::iterator iterator;
    typedef Members::const_iterator const_iterator;

    // True for a member whose name equals the given name byte for byte.
    class Finder
    {
    public:
        explicit Finder(const std::string& name) : m_name(name) {}
        bool operator()(const Member& member) const { return member.name == m_name; }

    private:
        std::string m_name;
    };

    Object();
    Object(const Object& object);
    Object& operator=(const Object& object);
    // Take over the other's members; the other is left empty.
    Object(Object&& object) noexcept;
    Object& operator=(Object&& object);
    ~Object();

    iterator Begin() const;
    iterator End() const;
    bool Empty() const;
    unsigned int Size() const;

    // First member with exactly this name, End() when there is none.
    iterator Find(const std::string& name) const;

    // Adds a copy of the member at the position unless its name is taken; a taken
    // name prints "\nObject member already exists" and leaves the object unchanged.
    iterator Insert(const Member& member, iterator itWhere);
    iterator Insert(const Member& member) { return Insert(member, End()); }
    // Appends the member itself, not a copy (a taken name as above).
    iterator Insert(Member&& member);

    // The element of the named member, appended as Null when missing;
    // "Legacy Message" appends a new member every time.
    UnknownElement& operator[](const std::string& name);

    // Appends copies of the other's members with Insert.
    Object& operator+=(const Object& object);

    void Clear();

    bool operator==(const Object& object) const;

private:
    Members m_Members;
};

// An array: elements in order.
class Array
{
public:
    typedef UTILS::List<UnknownElement> Elements;
    typedef Elements::iterator iterator;
    typedef Elements::const_iterator const_iterator;

    Array();
    Array(const Array& array);
    Array& operator=(const Array& array);
    // Take over the other's elements; the other is left empty.
    Array(Array&& array) noexcept;
    Array& operator=(Array&& array);
    ~Array();

    iterator Begin() const;
    iterator End() const;

    // Adds a copy after the position; at End() it appends and answers End(),
    // otherwise it answers the first element equal to the copy.
    iterator Insert(const UnknownElement& element);
    iterator Insert(const UnknownElement& element, iterator itWhere);
    // Appends the element itself, not a copy; answers End().
    iterator Insert(UnknownElement&& element);

    unsigned int Size() const;
    bool Empty() const;

    // The element at the index (from 0), appending Null elements when the array is shorter.
    UnknownElement& operator[](unsigned int index);

    void Clear();

    bool operator==(const Array& array) const;

private:
    Elements m_Elements;
};

class Null
{
public:
    bool operator==(const Null&) const { return true; }
    bool operator!=(const Null&) const { return false; }
};

// ---------------------------------------------------------------------------
// Implementation classes behind UnknownElement.

class UnknownElement::Imp
{
public:
    virtual ~Imp() {}
    virtual Imp* Clone() const = 0;
    virtual bool Compare(const Imp& imp) const = 0;
    virtual void Accept(ConstVisitor& visitor) const = 0;
    virtual void Accept(Visitor& visitor) = 0;
};

// Inert visitors; the typed versions below record the address of their kind's value.
class UnknownElement::CastVisitor : public Visitor
{
public:
    void Visit(Array&) override {}
    void Visit(Object&) override {}
    void Visit(Number&) override {}
    void Visit(RealNumber&) override {}
    void Visit(String&) override {}
    void Visit(Boolean&) override {}
    void Visit(Null&) override {}
};

template <typename ElementTypeT>
class UnknownElement::CastVisitor_T : public CastVisitor
{
public:
    CastVisitor_T() : m_pElement(nullptr) {}
    using CastVisitor::Visit;
    void Visit(ElementTypeT& element) override { m_pElement = &element; }
    ElementTypeT* m_pElement;
};

class UnknownElement::ConstCastVisitor : public ConstVisitor
{
public:
    void Visit(const Array&) override {}
    void Visit(const Object&) override {}
    void Visit(const Number&) override {}
    void Visit(const RealNumber&) override {}
    void Visit(const String&) override {}
    void Visit(const Boolean&) override {}
    void Visit(const Null&) override {}
};

template <typename ElementTypeT>
class UnknownElement::ConstCastVisitor_T : public ConstCastVisitor
{
public:
    ConstCastVisitor_T() : m_pElement(nullptr) {}
    using ConstCastVisitor::Visit;
    void Visit(const ElementTypeT& element) override { m_pElement = &element; }
    const ElementTypeT* m_pElement;
};

template <typename ElementTypeT>
class UnknownElement::Imp_T : public UnknownElement::Imp
{
public:
    explicit Imp_T(const ElementTypeT& element) : m_Element(element) {}
    explicit Imp_T(ElementTypeT&& element) : m_Element(std::move(element)) {}

    Imp* Clone() const override { return new Imp_T<ElementTypeT>(*this); }

    bool Compare(const Imp& imp) const override
    {
        ConstCastVisitor_T<ElementTypeT> castVisitor;
        imp.Accept(castVisitor);
        return castVisitor.m_pElement != nullptr && m_Element == *castVisitor.m_pElement;
    }

    void Accept(ConstVisitor& visitor) const override { visitor.Visit(m_Element); }
    void Accept(Visitor& visitor) override { visitor.Visit(m_Element); }

private:
    ElementTypeT m_Element;
};

template <typename ElementTypeT>
ElementTypeT& UnknownElement::ConvertTo()
{
    CastVisitor_T<ElementTypeT> castVisitor;
    m_pImp->Accept(castVisitor);
    if (castVisitor.m_pElement == nullptr)
    {
        *this = UnknownElement(ElementTypeT());
        m_pImp->Accept(castVisitor);
    }
    return *castVisitor.m_pElement;
}

template <typename ElementTypeT>
const ElementTypeT& UnknownElement::CastTo() const
{
    ConstCastVisitor_T<ElementTypeT> castVisitor;
    m_pImp->Accept(castVisitor);
    if (castVisitor.m_pElement == nullptr)
    {
        static const ElementTypeT s_default = ElementTypeT();
        return s_default;
    }
    return *castVisitor.m_pElement;
}

// ---------------------------------------------------------------------------
// Text form of an element, as the text writer uses it.

// Column type of an element's text.
enum _ElementType : uint32_t
{
    TYPE_DEFAULT = 0,    // nothing visited yet
    TYPE_NONNUMBER = 1,  // text, container or null
    TYPE_NUMBER = 2      // signed or unsigned number
};
typedef _ElementType ElementType;

// After an element accepted it, str is the element's text and type its column type:
// containers give "<Object>" / "<Array>", null "<Null>", leaves their printed value.
class UnknownElement::const_toStringVisitor : public ConstVisitor
{
public:
    const_toStringVisitor() : str(), type(TYPE_DEFAULT) {}
    ~const_toStringVisitor() override {}

    void Visit(const Array& array) override;
    void Visit(const Object& object) override;
    void Visit(const Number& number) override;
    void Visit(const RealNumber& number) override;
    void Visit(const String& string) override;
    void Visit(const Boolean& boolean) override;
    void Visit(const Null& null) override;

    std::string str;
    ElementType type;
};

} // namespace json
