// Lookups over a command's attribute list; every lookup is a linear walk.
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"

unsigned KeyValueAdapter::count() const { return KeyValues.getCount(); }

unsigned KeyValueAdapter::count(int key) const {
    if (key < 0 || key > 0xFFFF) return 0;
    unsigned n = 0;
    for (KeyValuePairList::iterator it = KeyValues.first(); !it.isPastEnd(); ++it) {
        KeyValue* kv = *it;
        if (kv != nullptr && kv->getKey() == key) ++n;
    }
    return n;
}

KeyValue* KeyValueAdapter::get(int key, unsigned n) const {
    if (key < 0 || key > 0xFFFF) return nullptr;
    unsigned seen = 0;
    for (KeyValuePairList::iterator it = KeyValues.first(); !it.isPastEnd(); ++it) {
        KeyValue* kv = *it;
        if (kv == nullptr || kv->getKey() != key) continue;
        if (seen == n) return kv;
        ++seen;
    }
    return nullptr;
}

KeyValue* KeyValueAdapter::get(unsigned i) const {
    // Checked first: indexing the list past its end would grow it.
    if (i >= KeyValues.getCount()) return nullptr;
    unsigned pos = 0;
    for (KeyValuePairList::iterator it = KeyValues.first(); !it.isPastEnd(); ++it, ++pos) {
        if (pos == i) return *it;
    }
    return nullptr;
}
