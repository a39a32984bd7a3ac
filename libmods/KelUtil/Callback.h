// Callback functors: small value objects that hold either a plain function
// or an object with one of its member functions, and are called like a
// function. Registries keep them by value in fixed tables and find an empty
// slot by comparing it with an empty callback.
#pragma once

#include <cstring>

class CBFunctorBase {
public:
    // Storage type of a plain function; a stored function is converted back
    // to its own type only by the translator that stored it.
    typedef void (*PFunc)();
    enum : unsigned { MEM_FUNC_SIZE = 16 };
    // Tag type: a null DummyInit pointer selects the empty callback.
    class DummyInit {
    };

    CBFunctorBase() : callee(nullptr), func(nullptr), sameMem(nullptr) { std::memset(memFunc, 0, sizeof memFunc); }

    PFunc getFunc() const { return func; }
    void* getCallee() const { return callee; }
    const void* getMemFunc() const { return memFunc; }

    // Equal when both hold the same plain function, or both hold the same
    // object with the same member function. Two empty callbacks are equal.
    friend int operator==(const CBFunctorBase& lhs, const CBFunctorBase& rhs)
    {
        if (lhs.callee == nullptr && rhs.callee == nullptr) {
            return lhs.func == rhs.func;
        }
        if (lhs.callee == nullptr || rhs.callee == nullptr) {
            return 0;
        }
        if (lhs.callee != rhs.callee || lhs.sameMem != rhs.sameMem || lhs.sameMem == nullptr) {
            return 0;
        }
        return lhs.sameMem(lhs, rhs) ? 1 : 0;
    }
    friend int operator!=(const CBFunctorBase& lhs, const CBFunctorBase& rhs) { return !(lhs == rhs); }

protected:
    // Compares the member-function pointers stored in two callbacks of the
    // same member translator type, as member-function pointers.
    typedef bool (*SameMemFunc)(const CBFunctorBase&, const CBFunctorBase&);

    // With a callee: copies the member-function pointer (at most 16 bytes,
    // zero-filled) and keeps the comparison of its translator type.
    // Without a callee: stores the plain function.
    CBFunctorBase(const void* c, PFunc f, const void* mf, size_t sz, SameMemFunc same)
        : callee(const_cast<void*>(c)), func(nullptr), sameMem(nullptr)
    {
        std::memset(memFunc, 0, sizeof memFunc);
        if (c != nullptr) {
            if (mf != nullptr) {
                std::memcpy(memFunc, mf, sz < MEM_FUNC_SIZE ? sz : static_cast<size_t>(MEM_FUNC_SIZE));
            }
            sameMem = same;
        } else {
            func = f;
        }
    }

    void* callee;                        // object of a member callback; null for a plain function
    PFunc func;                          // the plain function
    alignas(8) unsigned char memFunc[MEM_FUNC_SIZE];  // member-function pointer storage
    SameMemFunc sameMem;                 // identity of the stored member-function type
};

// The tag type, also by its short name: (DummyInit*)0 gives an empty callback.
typedef CBFunctorBase::DummyInit DummyInit;

// A callback of one argument with a result.
template <class P1, class RT>
class CBFunctor1wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1);

    // The empty callback.
    CBFunctor1wRet(DummyInit* = nullptr) : thunk(nullptr) {}

    // Calls the stored function; callers test for emptiness first.
    RT operator()(P1 p1) const { return thunk(*this, p1); }

protected:
    CBFunctor1wRet(Thunk t, const void* c, PFunc f, const void* mf, size_t sz, SameMemFunc same = nullptr)
        : CBFunctorBase(c, f, mf, sz, same), thunk(t)
    {
    }

private:
    Thunk thunk;
};

// A callback of two arguments with a result.
template <class P1, class P2, class RT>
class CBFunctor2wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1, P2);

    CBFunctor2wRet(DummyInit* = nullptr) : thunk(nullptr) {}

    RT operator()(P1 p1, P2 p2) const { return thunk(*this, p1, p2); }

protected:
    CBFunctor2wRet(Thunk t, const void* c, PFunc f, const void* mf, size_t sz, SameMemFunc same = nullptr)
        : CBFunctorBase(c, f, mf, sz, same), thunk(t)
    {
    }

private:
    Thunk thunk;
};

// Wraps a plain function of one argument; its result converts to RT.
template <class P1, class RT, class Func>
class CBFunctionTranslator1wRet : public CBFunctor1wRet<P1, RT> {
public:
    CBFunctionTranslator1wRet(Func f)
        : CBFunctor1wRet<P1, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PFunc>(f), nullptr, 0)
    {
    }
    static RT thunk(const CBFunctorBase& ftor, P1 p1) { return (reinterpret_cast<Func>(ftor.getFunc()))(p1); }
};

// Wraps a plain function of two arguments.
template <class P1, class P2, class RT, class Func>
class CBFunctionTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
public:
    CBFunctionTranslator2wRet(Func f)
        : CBFunctor2wRet<P1, P2, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PFunc>(f), nullptr, 0)
    {
    }
    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2)
    {
        return (reinterpret_cast<Func>(ftor.getFunc()))(p1, p2);
    }
};

// Wraps an object and one of its member functions of two arguments. A
// virtual member function is dispatched on the object's dynamic type.
template <class P1, class P2, class RT, class Callee, class MemFunc>
class CBMemberTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
public:
    static_assert(sizeof(MemFunc) <= CBFunctorBase::MEM_FUNC_SIZE, "member-function pointer too large");

    CBMemberTranslator2wRet(Callee& c, const MemFunc& m)
        : CBFunctor2wRet<P1, P2, RT>(thunk, &c, nullptr, &m, sizeof(MemFunc), same)
    {
    }
    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2)
    {
        Callee* callee = static_cast<Callee*>(ftor.getCallee());
        return (callee->*load(ftor))(p1, p2);
    }

private:
    static MemFunc load(const CBFunctorBase& ftor)
    {
        MemFunc m;
        std::memcpy(&m, ftor.getMemFunc(), sizeof(MemFunc));
        return m;
    }
    static bool same(const CBFunctorBase& a, const CBFunctorBase& b) { return load(a) == load(b); }
};

// Builders: the first argument, a null pointer of the callback type wanted,
// only selects the overload. The result is stored by value (sliced).
template <class P1, class RT, class TRT, class TP1>
inline CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP1)> makeFunctor(CBFunctor1wRet<P1, RT>*, TRT (*f)(TP1))
{
    return CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP1)>(f);
}

template <class P1, class P2, class RT, class TRT, class TP1, class TP2>
inline CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)> makeFunctor(CBFunctor2wRet<P1, P2, RT>*,
                                                                           TRT (*f)(TP1, TP2))
{
    return CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)>(f);
}

template <class P1, class P2, class RT, class Callee, class TRT, class CallType, class TP1, class TP2>
inline CBMemberTranslator2wRet<P1, P2, RT, Callee, TRT (CallType::*)(TP1, TP2)>
makeFunctor(CBFunctor2wRet<P1, P2, RT>*, Callee& c, TRT (CallType::*const& f)(TP1, TP2))
{
    typedef TRT (CallType::*MemFunc)(TP1, TP2);
    return CBMemberTranslator2wRet<P1, P2, RT, Callee, MemFunc>(c, f);
}

template <class P1, class P2, class RT, class Callee, class TRT, class CallType, class TP1, class TP2>
inline CBMemberTranslator2wRet<P1, P2, RT, const Callee, TRT (CallType::*)(TP1, TP2) const>
makeFunctor(CBFunctor2wRet<P1, P2, RT>*, const Callee& c, TRT (CallType::*const& f)(TP1, TP2) const)
{
    typedef TRT (CallType::*MemFunc)(TP1, TP2) const;
    return CBMemberTranslator2wRet<P1, P2, RT, const Callee, MemFunc>(c, f);
}
