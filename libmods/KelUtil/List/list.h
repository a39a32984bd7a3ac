// UTILS::List: the tool's doubly linked list with a head and a tail sentinel.
// Each element is copied into its own node; pointer elements are never
// deleted by the list. Copying or assigning a list copies every element.
#pragma once

#include <utility>

#include "libmods/KelUtil/Memory.h"

namespace UTILS {

template <class Object>
class List;
template <class Object>
class ListItr;

// One node of a list; the sentinels' elements are default values that never
// belong to the list's contents.
template <class Object>
class ListNode {
public:
    ListNode(const Object& theElement = Object(), ListNode* n = nullptr)
        : next(n), prev(nullptr), element(theElement)
    {
    }
    // Takes over the value instead of copying it.
    ListNode(Object&& theElement, ListNode* n) : next(n), prev(nullptr), element(std::move(theElement)) {}
    ~ListNode() {}

    ListNode* next;  // following node; null only in the tail sentinel
    ListNode* prev;  // preceding node; null only in the head sentinel
    Object element;

private:
    friend class List<Object>;
    friend class ListItr<Object>;
};

// An iterator standing on one node. Past the end means standing on the tail
// sentinel. Dereferencing past the end gives a default element: the tail
// sentinel's, reset to its default each time, so a write through it can
// never reach the list's contents or any other list.
template <class Object>
class ListItr {
public:
    ListItr() : current(nullptr) {}
    explicit ListItr(ListNode<Object>* theNode) : current(theNode) {}

    bool isPastEnd() const { return current == nullptr || current->next == nullptr; }

    void advance() const
    {
        if (!isPastEnd()) {
            current = current->next;
        }
    }

    ListItr& operator++()
    {
        advance();
        return *this;
    }

    // Moves forward up to `count` nodes (taken as unsigned), stopping at the end.
    ListItr& operator+=(int count)
    {
        unsigned steps = static_cast<unsigned>(count);
        while (steps > 0 && !isPastEnd()) {
            current = current->next;
            --steps;
        }
        return *this;
    }

    const Object& retrieve() const { return elementOrDefault(); }
    Object& operator*() const { return elementOrDefault(); }

    // The current element; null when past the end.
    Object* operator->() const { return isPastEnd() ? nullptr : &current->element; }

    bool operator==(const ListItr& rhs) const { return current == rhs.current; }
    bool operator!=(const ListItr& rhs) const { return current != rhs.current; }

    ListItr& operator=(const ListItr& rhs)
    {
        current = rhs.current;
        return *this;
    }
    ListItr(const ListItr& rhs) : current(rhs.current) {}

private:
    friend class List<Object>;

    Object& elementOrDefault() const
    {
        if (current == nullptr) {
            return detachedDefault();
        }
        if (current->next == nullptr) {
            // Tail sentinel: hand out a fresh default value.
            current->element = Object();
        }
        return current->element;
    }

    // Only reached by an iterator that stands on no node at all.
    static Object& detachedDefault()
    {
        static Object value;
        value = Object();
        return value;
    }

    mutable ListNode<Object>* current;  // the node stood on
};

template <class Object>
class List {
public:
    typedef ListItr<Object> iterator;
    typedef ListItr<Object> const_iterator;

    List() : objfound(false), count(0), head(new ListNode<Object>), tail(new ListNode<Object>)
    {
        head->next = tail;
        tail->prev = head;
    }

    List(const List& rhs) : List() { *this = rhs; }
    // Takes over rhs's nodes; rhs is left empty.
    List(List&& rhs) noexcept : List() { swap(rhs); }

    // Exchanges the contents (nodes, count) of the two lists.
    void swap(List& rhs) noexcept
    {
        std::swap(count, rhs.count);
        std::swap(head, rhs.head);
        std::swap(tail, rhs.tail);
        std::swap(objfound, rhs.objfound);
    }

    ~List()
    {
        makeEmpty();
        delete head;
        delete tail;
    }

    // Replaces the contents with copies of rhs's elements, in order.
    List& operator=(const List& rhs)
    {
        if (this == &rhs) {
            return *this;
        }
        makeEmpty();
        for (ListNode<Object>* n = rhs.head->next; n != rhs.tail; n = n->next) {
            push_back(n->element);
        }
        return *this;
    }

    bool isEmpty() const { return head->next == tail; }
    bool empty() const { return isEmpty(); }
    unsigned size() const { return count; }
    unsigned getCount() const { return count; }

    iterator zeroth() const { return iterator(head); }
    iterator first() const { return iterator(head->next); }
    iterator begin() const { return first(); }
    iterator end() const { return iterator(tail); }

    // Iterator on the first element equal to x, or the end; sets objfound.
    iterator find(const Object& x) const
    {
        objfound = false;
        for (ListNode<Object>* n = head->next; n != tail; n = n->next) {
            if (n->element == x) {
                objfound = true;
                return iterator(n);
            }
        }
        return end();
    }

    // Iterator on the node before the first element equal to x (the zeroth
    // position when the first element matches), or the tail; sets objfound.
    iterator findPrevious(const Object& x) const
    {
        objfound = false;
        ListNode<Object>* n = head;
        while (n->next != tail) {
            if (n->next->element == x) {
                objfound = true;
                return iterator(n);
            }
            n = n->next;
        }
        return end();
    }

    // Element-wise equality: the same count and equal elements in order.
    // Lists are not all equal to one another whatever they hold: equality
    // that ignored the elements would make every two documents built on
    // lists compare equal (two JSON objects of different members alike), and
    // a search or removal in a list of lists would take the first list
    // whatever it was asked for.
    bool operator==(const List& rhs) const
    {
        if (this == &rhs) {
            return true;
        }
        if (count != rhs.count) {
            return false;
        }
        const ListNode<Object>* a = head->next;
        const ListNode<Object>* b = rhs.head->next;
        while (a != tail && b != rhs.tail) {
            if (!(a->element == b->element)) {
                return false;
            }
            a = a->next;
            b = b->next;
        }
        return a == tail && b == rhs.tail;
    }
    bool operator!=(const List& rhs) const { return !(*this == rhs); }

    void push_back(const Object& x) { linkAfter(tail->prev, x); }
    // Appends x's value itself, not a copy of it.
    void push_back(Object&& x) { linkAfter(tail->prev, std::move(x)); }
    void push_front(const Object& x) { linkAfter(head, x); }
    void add(const Object& x) { push_back(x); }

    // Inserts a copy of x after p's node (at the end: appends; at the zeroth
    // position: first). Returns find(x), the first element equal to x.
    iterator insert(const Object& x, const iterator& p)
    {
        ListNode<Object>* at = p.current;
        if (at == nullptr || at == tail) {
            push_back(x);
        } else if (at == head) {
            push_front(x);
        } else {
            linkAfter(at, x);
        }
        return find(x);
    }
    iterator insert(const iterator& p, const Object& x) { return insert(x, p); }

    // Copy of the first element, which is removed; the list must not be empty.
    Object pop_front()
    {
        ListNode<Object>* n = head->next;
        if (n == tail) {
            return Object();
        }
        Object value = n->element;
        unlink(n);
        return value;
    }

    // Removes the first element equal to x; nothing when none is held.
    void remove_obj(const Object& x)
    {
        iterator p = findPrevious(x);
        if (objfound) {
            unlink(p.current->next);
        }
    }

    void makeEmpty()
    {
        while (!isEmpty()) {
            unlink(head->next);
        }
    }
    void clear() { makeEmpty(); }

    // Makes position `index` exist by appending default elements; a list is
    // never shortened, and an index of 2^31 or more appends nothing.
    void resize(unsigned index)
    {
        int have = static_cast<int>(count);
        int want = static_cast<int>(index);
        if (have <= want) {
            for (int i = have; i <= want; ++i) {
                push_back(Object());
            }
        }
    }

    // The element at position `index` (0 is the first), growing the list
    // when needed. An index that cannot be made to exist gives a default
    // value outside the contents, never an element of the list.
    Object& operator[](unsigned index)
    {
        if (index >= count) {
            resize(index);
        }
        if (index >= count) {
            return *end();
        }
        iterator it = zeroth();
        it += static_cast<int>(index + 1);
        return *it;
    }
    Object& get(unsigned index) { return (*this)[index]; }

    mutable bool objfound;  // result of the last find or findPrevious

private:
    void linkAfter(ListNode<Object>* at, Object&& x)
    {
        ListNode<Object>* n = new ListNode<Object>(std::move(x), at->next);
        n->prev = at;
        at->next->prev = n;
        at->next = n;
        ++count;
    }

    void linkAfter(ListNode<Object>* at, const Object& x)
    {
        ListNode<Object>* n = new ListNode<Object>(x, at->next);
        n->prev = at;
        at->next->prev = n;
        at->next = n;
        ++count;
    }

    void unlink(ListNode<Object>* n)
    {
        n->prev->next = n->next;
        n->next->prev = n->prev;
        delete n;
        --count;
    }

    unsigned count;
    ListNode<Object>* head;
    ListNode<Object>* tail;
};

}  // namespace UTILS
