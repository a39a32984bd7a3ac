// KeyValueAdapter: read-only view of a command's attribute list, by key and
// by position. It owns nothing; the list must outlive it.
#pragma once

#include "cli/Parser/PrsdObj/KeyValue.h"

class KeyValueAdapter {
public:
    explicit KeyValueAdapter(KeyValuePairList& list) : KeyValues(list) {}
    // Over the list `list` points to (a command object's getAttributeList()).
    explicit KeyValueAdapter(KeyValuePairList* list) : KeyValues(*list) {}

    // Number of entries.
    unsigned count() const;
    // Number of entries whose key is `key` (keys outside 0..65535 never match).
    unsigned count(int key) const;
    // The n-th entry (from 0, in list order) with key `key`; null when fewer exist.
    KeyValue* get(int key, unsigned n) const;
    // The entry at position i; null when i is not below count().
    KeyValue* get(unsigned i) const;

    unsigned operator()() const { return count(); }
    unsigned operator()(int key) const { return count(key); }
    KeyValue* operator()(int key, unsigned n) const { return get(key, n); }
    KeyValue* operator[](unsigned i) const { return get(i); }

private:
    KeyValuePairList& KeyValues;
};
