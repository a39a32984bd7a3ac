// The output document: a value-semantics tree of objects (members in insertion
// order), arrays, numbers, strings, booleans and null. Every copy is deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "libmods/KelUtil/Sanitizer.h"
#include "libmods/KelUtil/json/visitor.h"

namespace json {

namespace detail {

#define QV_JSON_NODE_POOL (!QV_ADDRESS_SANITIZER)

// Where the entries' nodes come from. A document has a node per member and
// per array entry, and a report builds, prints and releases one per
// controller: a released node goes on a free list of its own size, per
// thread, and the next node of that size is taken from there (refilled in
// blocks), instead of a malloc and a free each. The blocks stay for the
// process, as the allocator would keep them too. Under the address
// sanitizer every node is its own allocation, so that a use after release
// is still caught.
template <std::size_t Size>
class NodePool
{
public:
    static void* take()
    {
        Free*& head = list();
        if (head == nullptr)
            refill(head);
        Free* f = head;
        head = f->next;
        return f;
    }
    static void give(void* p)
    {
        Free*& head = list();
        Free* f = static_cast<Free*>(p);
        f->next = head;
        head = f;
    }

private:
    struct Free
    {
        Free* next;
    };
    static Free*& list()
    {
        static thread_local Free* head = nullptr;
        return head;
    }
    static void refill(Free*& head)
    {
        constexpr std::size_t kPerBlock = 64;
        char* block = static_cast<char*>(::operator new(Size * kPerBlock));
        for (std::size_t i = kPerBlock; i-- > 0;)
        {
            Free* f = reinterpret_cast<Free*>(block + i * Size);
            f->next = head;
            head = f;
        }
    }
};

// One entry of a container: its value, the next entry, and a tag the owner
// may use (an object keeps its member name's hash there).
template <class T>
struct ChainNode
{
    template <class... Args>
    explicit ChainNode(Args&&... args) : next(nullptr), tag(0), value(std::forward<Args>(args)...)
    {
    }
    ChainNode* next;
    uint32_t tag;
    T value;

#if QV_JSON_NODE_POOL
    // A pool slot: the node's size rounded up to the allocator's alignment.
    static constexpr std::size_t slot()
    {
        return (sizeof(ChainNode) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
               alignof(std::max_align_t);
    }
    static void* operator new(std::size_t n)
    {
        return n == sizeof(ChainNode) ? NodePool<slot()>::take() : ::operator new(n);
    }
    static void operator delete(void* p, std::size_t n)
    {
        if (p == nullptr)
            return;
        if (n == sizeof(ChainNode))
            NodePool<slot()>::give(p);
        else
            ::operator delete(p);
    }
#endif
};

// A position in a container; past the end it stands on no entry.
// Dereferencing past the end gives a fresh default value that belongs to no
// container; -> gives null there.
template <class T>
class ChainItr
{
public:
    ChainItr() : current(nullptr) {}
    explicit ChainItr(ChainNode<T>* node) : current(node) {}

    bool isPastEnd() const { return current == nullptr; }
    ChainItr& operator++()
    {
        if (current != nullptr)
            current = current->next;
        return *this;
    }
    T& operator*() const
    {
        if (current == nullptr)
        {
            static T detached;
            detached = T();
            return detached;
        }
        return current->value;
    }
    T* operator->() const { return current == nullptr ? nullptr : &current->value; }
    bool operator==(const ChainItr& rhs) const { return current == rhs.current; }
    bool operator!=(const ChainItr& rhs) const { return current != rhs.current; }

    ChainNode<T>* node() const { return current; }

private:
    ChainNode<T>* current;
};

// The entries of an object or array: singly linked, in order, one node per
// entry and nothing allocated while empty. Copying copies every entry.
template <class T>
class Chain
{
public:
    typedef ChainNode<T> Node;

    Chain() : head(nullptr), tail(nullptr), count(0) {}
    Chain(const Chain& rhs) : Chain()
    {
        for (const Node* n = rhs.head; n != nullptr; n = n->next)
            link(new Node(n->value), n->tag);
    }
    Chain(Chain&& rhs) noexcept : head(rhs.head), tail(rhs.tail), count(rhs.count)
    {
        rhs.head = rhs.tail = nullptr;
        rhs.count = 0;
    }
    Chain& operator=(const Chain&) = delete;
    Chain& operator=(Chain&&) = delete;
    ~Chain() { clear(); }

    void swap(Chain& rhs) noexcept
    {
        std::swap(head, rhs.head);
        std::swap(tail, rhs.tail);
        std::swap(count, rhs.count);
    }

    void clear()
    {
        Node* n = head;
        head = tail = nullptr;
        count = 0;
        while (n != nullptr)
        {
            Node* next = n->next;
            delete n;
            n = next;
        }
    }

    // Appends a node made from the arguments; answers it.
    template <class... Args>
    Node* append(uint32_t tag, Args&&... args)
    {
        return link(new Node(std::forward<Args>(args)...), tag);
    }

    // Inserts a node made from the arguments after `at` (at the end when at is null).
    template <class... Args>
    Node* insertAfter(Node* at, uint32_t tag, Args&&... args)
    {
        if (at == nullptr || at == tail)
            return append(tag, std::forward<Args>(args)...);
        Node* n = new Node(std::forward<Args>(args)...);
        n->tag = tag;
        n->next = at->next;
        at->next = n;
        ++count;
        return n;
    }

    Node* first() const { return head; }
    Node* last() const { return tail; }
    unsigned size() const { return count; }
    bool empty() const { return head == nullptr; }

    bool operator==(const Chain& rhs) const
    {
        if (count != rhs.count)
            return false;
        for (const Node *a = head, *b = rhs.head; a != nullptr; a = a->next, b = b->next)
            if (!(a->value == b->value))
                return false;
        return true;
    }

private:
    Node* link(Node* n, uint32_t tag)
    {
        n->tag = tag;
        if (tail == nullptr)
            head = n;
        else
            tail->next = n;
        tail = n;
        ++count;
        return n;
    }

    Node* head;
    Node* tail;
    unsigned count;
};

} // namespace detail

// The value holder: members, array entries and documents hold one of these.
// It owns its value alone; copying or assigning copies the whole subtree.
// Null and the scalar leaves are held in place (Null and a moved-from element
// allocate nothing); an object or array is held on the heap.
class UnknownElement
{
public:
    UnknownElement() noexcept : m_kind(KIND_NULL) {}  // holds Null
    UnknownElement(const UnknownElement& unknown);
    // Takes over the other's value; the other is left holding Null.
    UnknownElement(UnknownElement&& unknown) noexcept;
    UnknownElement(const Object& object);
    UnknownElement(const Array& array);
    // Take over the container instead of copying it (the container is left empty).
    UnknownElement(Object&& object);
    UnknownElement(Array&& array);
    UnknownElement(const Number& number) : m_kind(KIND_NUMBER) { new (&m_u.number) Number(number); }
    UnknownElement(const RealNumber& number) : m_kind(KIND_REAL) { new (&m_u.real) RealNumber(number); }
    UnknownElement(const Boolean& boolean) : m_kind(KIND_BOOLEAN) { new (&m_u.boolean) Boolean(boolean); }
    UnknownElement(const String& string) : m_kind(KIND_STRING) { new (&m_u.string) String(string); }
    UnknownElement(String&& string) : m_kind(KIND_STRING) { new (&m_u.string) String(std::move(string)); }
    UnknownElement(const Null&) noexcept : m_kind(KIND_NULL) {}
    ~UnknownElement() { release(); }

    // Replaces the value by a copy of the other's; safe for self-assignment and
    // for an element that lies inside this element's own value.
    UnknownElement& operator=(const UnknownElement& unknown);
    // Takes over a temporary's value (as `element = json::String(text)`
    // makes one) instead of copying it; the temporary ends holding Null.
    UnknownElement& operator=(UnknownElement&& unknown) noexcept;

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

    // The held object or array, null for another kind (a kind test without a visitor).
    const Object* object() const { return m_kind == KIND_OBJECT ? m_u.object : nullptr; }
    const Array* array() const { return m_kind == KIND_ARRAY ? m_u.array : nullptr; }
    bool isContainer() const { return m_kind == KIND_OBJECT || m_kind == KIND_ARRAY; }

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

    enum Kind : uint8_t
    {
        KIND_NULL,
        KIND_ARRAY,
        KIND_OBJECT,
        KIND_NUMBER,
        KIND_REAL,
        KIND_STRING,
        KIND_BOOLEAN
    };
    union Storage
    {
        Storage() {}
        ~Storage() {}
        Object* object;
        Array* array;
        Number number;
        RealNumber real;
        Boolean boolean;
        String string;
    };

    // Destroys the held value; the element is left holding Null.
    void release() noexcept;
    // Takes over the other's value; this element holds nothing before.
    void takeFrom(UnknownElement& other) noexcept;

    Kind m_kind;
    Storage m_u;
};

// An object: named members in the order they were added. Names are unique,
// except "Legacy Message", of which any number may be present. Members are
// found through an index of their names once an object has more than a few.
class Object
{
public:
    struct Member
    {
        Member(const std::string& nameIn = std::string(), const UnknownElement& elementIn = UnknownElement());
        Member(const std::string& nameIn, UnknownElement&& elementIn);
        Member(std::string&& nameIn, UnknownElement&& elementIn);
        bool operator==(const Member& member) const;
        bool operator!=(const Member& member) const { return !(*this == member); }

        std::string name;
        UnknownElement element;
    };

    typedef detail::Chain<Member> Members;
    typedef detail::ChainItr<Member> iterator;
    typedef detail::ChainItr<Member> const_iterator;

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
    typedef Members::Node Node;

    Node* findNode(const std::string& name, uint32_t hash) const;
    // Records a member appended or inserted in the index, when there is one.
    void indexed(Node* node);
    void dropIndex();

    Members m_Members;
    // Open-addressed table of the members by name hash (the first member of a
    // name only); built when the object grows past a few members.
    mutable Node** m_index;
    mutable uint32_t m_indexSize;  // slots, a power of two; 0 without an index
};

// An array: elements in order.
class Array
{
public:
    typedef detail::Chain<UnknownElement> Elements;
    typedef detail::ChainItr<UnknownElement> iterator;
    typedef detail::ChainItr<UnknownElement> const_iterator;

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
    typedef Elements::Node Node;

    Elements m_Elements;
    // The entry last reached by index, so that a walk by rising index does
    // not start from the first entry each time.
    Node* m_lastNode;
    unsigned m_lastIndex;
};

class Null
{
public:
    bool operator==(const Null&) const { return true; }
    bool operator!=(const Null&) const { return false; }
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
ElementTypeT& UnknownElement::ConvertTo()
{
    CastVisitor_T<ElementTypeT> castVisitor;
    Accept(castVisitor);
    if (castVisitor.m_pElement == nullptr)
    {
        *this = UnknownElement(ElementTypeT());
        Accept(castVisitor);
    }
    return *castVisitor.m_pElement;
}

template <typename ElementTypeT>
const ElementTypeT& UnknownElement::CastTo() const
{
    ConstCastVisitor_T<ElementTypeT> castVisitor;
    Accept(castVisitor);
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
