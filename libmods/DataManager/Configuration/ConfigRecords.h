// The six records of one create-configuration command (arrays, array-drive
// map, LD info, LD properties, LD parameters, spans), owned together. Every
// record is zero-filled with its array header set (type 2, status 0, the
// count twice and the element size); the LD elements get a regular header
// (type 1) announcing their own size. The fills of the three creation roads
// write the elements; the adapter sends them as they stand.
#pragma once

#include <cstddef>
#include <memory>

#include "libmods/KelUtil/Types.h"
#include "wire/ZrConfig.h"

class ConfigRecords {
public:
    // Element sizes of the six records, in sending order.
    static constexpr U16 kArrayBytes = 32, kMapBytes = 16, kInfoBytes = 24, kPropBytes = 40, kParamBytes = 64,
                         kSpanBytes = 8;

    // Counts of arrays, map entries, LDs and spans; all records allocated.
    ConfigRecords(U16 arrays, U16 mapEntries, U16 lds, U16 spans);

    ZR8_ZRARRAY_ARRAY* arrays() { return as<ZR8_ZRARRAY_ARRAY>(0); }
    ZR8_ZRARRAY_PD_MAP_ARRAY* map() { return as<ZR8_ZRARRAY_PD_MAP_ARRAY>(1); }
    ZR8_LD_INFO_ARRAY* ldInfo() { return as<ZR8_LD_INFO_ARRAY>(2); }
    ZR8_LD_PROPERTIES_ARRAY* ldProps() { return as<ZR8_LD_PROPERTIES_ARRAY>(3); }
    ZR8_LD_PARAMETERS_ARRAY* ldParams() { return as<ZR8_LD_PARAMETERS_ARRAY>(4); }
    ZR8_SPAN_ARRAY* spans() { return as<ZR8_SPAN_ARRAY>(5); }

    // Element i of each record; null past the count.
    ZR8_ZRARRAY* array(U16 i) { return elem<ZR8_ZRARRAY>(0, i); }
    ZR8_ZRARRAY_PD_MAP* mapEntry(U16 i) { return elem<ZR8_ZRARRAY_PD_MAP>(1, i); }
    ZR8_LD_INFO* info(U16 i) { return elem<ZR8_LD_INFO>(2, i); }
    ZR8_LD_PROPERTIES* props(U16 i) { return elem<ZR8_LD_PROPERTIES>(3, i); }
    ZR8_LD_PARAMETERS* params(U16 i) { return elem<ZR8_LD_PARAMETERS>(4, i); }
    ZR8_SPAN* span(U16 i) { return elem<ZR8_SPAN>(5, i); }

private:
    template <class T>
    T* as(int k) { return reinterpret_cast<T*>(buf_[k].get()); }
    template <class T>
    T* elem(int k, U16 i)
    {
        return i < count_[k] ? reinterpret_cast<T*>(buf_[k].get() + 8 + static_cast<size_t>(i) * size_[k]) : nullptr;
    }

    std::unique_ptr<U8[]> buf_[6];
    U16 count_[6];
    U16 size_[6];
};
