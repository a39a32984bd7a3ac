// Doubles of the element model's data kinds, derived from the slot lists:
// every slot of a stub answers "not supported" (-1, false, 0, empty, null),
// and the fakes answer the few slots the elements ask, from plain fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/RaidElem/ArrayData.h"
#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/ElementGraph.h"
#include "libmods/DataManager/RaidElem/PdData.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VdData.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/DataStore/SpDataZf.h"
#include "libmods/DataManager/DataStore/SpanDZfi.h"

namespace eltest {

template <class R>
inline R notSupported() { return R(); }
template <>
inline int notSupported<int>() { return -1; }
template <>
inline void notSupported<void>() {}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Every drive slot answers "not supported".
class PdDataStub : public PdData {
public:
    explicit PdDataStub(Controller* c, PhysicalDeviceId* id = nullptr) : PdData(c, id) {}
    std::string toString() override { return "pd"; }
#define QV_PD_STUB(R, NAME, PARAMS, ARGS) \
    R NAME PARAMS override { return notSupported<R>(); }
    QV_PD_DATA_SLOTS(QV_PD_STUB)
#undef QV_PD_STUB
};

// Every virtual-drive slot answers "not supported".
class VdDataStub : public VdData {
public:
    explicit VdDataStub(Controller* c, VdId* id = nullptr) : VdData(c, id) {}
    std::string toString() override { return "vd"; }
#define QV_VD_STUB(R, NAME, PARAMS, ARGS) \
    R NAME PARAMS override { return notSupported<R>(); }
    QV_VD_DATA_SLOTS(QV_VD_STUB)
#undef QV_VD_STUB
};

#pragma GCC diagnostic pop

// A drive: present or missing, block size, coerced size, device id, foreign.
class FakePd : public PdDataStub {
public:
    FakePd(Controller* c, U16 deviceId, U64 coerced = 1000, bool missing = false)
        : PdDataStub(c), deviceId(deviceId), coerced(coerced), missing(missing) {}
    int isPdMissing(bool* m) override { *m = missing; return 0; }
    int getBlockSize(U16* b) override { *b = blockSize; return 0; }
    int getCoercedSize(U64* s) override { *s = coerced; return 0; }
    int getDeviceId(U16* id) override
    {
        if (failIdReads > 0) {
            --failIdReads;
            return 1;
        }
        *id = deviceId;
        return 0;
    }
    int doesPdContainFrnCfg(bool* f) override { *f = foreign; return 0; }
    int removeHotSpare() override { ++removeHotSpareCalls; return 0; }

    U16 deviceId;
    U64 coerced;
    bool missing;
    U16 blockSize = 512;
    bool foreign = false;
    int removeHotSpareCalls = 0;
    int failIdReads = 0;  // reads of the id that fail before one answers
};

// A virtual drive's layout, state and spans (the spans are owned, as the
// firmware-side data object owns them).
class FakeVd : public VdDataStub {
public:
    FakeVd(Controller* c, U8 prl, U8 drivesPerSpan, U64 start, U64 size, U8 spanDepth = 1)
        : VdDataStub(c), prl(prl), drives(drivesPerSpan), start(start), size(size), spanDepth(spanDepth) {}
    ~FakeVd() override
    {
        if (spans) {
            for (U16 i = 0; i < spans->getCount(); ++i)
                delete spans->get(i);
            delete spans;
        }
    }
    int getPrl(U8* v) override { *v = prl; return 0; }
    int getSrl(U8* v) override { *v = srl; return 0; }
    int getSpanDepth(U8* v) override { *v = spanDepth; return 0; }
    int getNumDrivesPerSpan(U8* v) override { *v = drives; return 0; }
    int getStartBlock(U64* v) override { *v = start; return 0; }
    int getSize(U64* v) override { *v = size; return 0; }
    int getState(U8* v) override { *v = state; return 0; }
    int assignSpan(Span* s) override
    {
        if (!spans)
            spans = new SpanList(4);
        spans->add(s);
        return 0;
    }
    int getSpanList(SpanList** l) override
    {
        if (!spans)
            return -1;
        *l = spans;
        return 0;
    }

    U8 prl, drives;
    U64 start, size;
    U8 spanDepth;
    U8 srl = 0;
    U8 state = 3;
    SpanList* spans = nullptr;
};

// An array record's answers: size per drive, reference, presence.
class FakeArrayData : public ArrayData {
public:
    FakeArrayData(Controller* c, U16 ref, U64 size) : ArrayData(c, new ArrayIdZfi(ref)), ref(ref), size(size) {}
    std::string toString() override { return "array"; }
    int getSize(U64* s) override { *s = size; return 0; }
    int getArrRef(U16* r) override { *r = ref; return 0; }
    int getArrSeqNum(U16* s) override { *s = 1; return 0; }
    int getMaxVdAllowedOnArray(U8* m) override { *m = 16; return 0; }
    int isArrMissing(bool* m) override { *m = false; return 0; }
    int reSizeArray(U64* s) override { size = *s; return 0; }
    int getArrBlockSize(U16* b) override { *b = 512; return 0; }

    U16 ref;
    U64 size;
};

// A controller object over a library controller id.
struct TestController {
    explicit TestController(U32 ctrlId = 0)
        : id(new QuellonCtrlId(ctrlId, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, "")), ctrl(id)
    {
    }
    ~TestController() { delete id; }
    QuellonCtrlId* id;
    QuellonController ctrl;
};

// Builds a graph through the factory, as the configuration reader does, and
// keeps every element in the lists that free it.
class GraphBuilder {
public:
    explicit GraphBuilder(Controller* c) : c_(c)
    {
        initManager();
        g.pds = new PdList(4);
        g.dgs = new DgList(4);
        g.arrays = new ReArrayList(4);
        g.vds = new VdList(4);
        g.spares = new SpareList(4);
    }
    ~GraphBuilder() { freeRaidElementGraph(g); }

    PhysicalDevice* pd(U16 deviceId, U64 coerced = 1000, bool missing = false)
    {
        FakePd* data = new FakePd(c_, deviceId, coerced, missing);
        pdData.push_back(data);
        PhysicalDevice* p = static_cast<PhysicalDevice*>(make(RE_TYPE_PD, data));
        g.pds->add(p);
        return p;
    }
    // An array over the drives, in the drive group (made when null).
    ArrayHmg* array(U16 ref, U64 size, const std::vector<PhysicalDevice*>& drives, DiskGroup* dg)
    {
        ArrayHmg* a = static_cast<ArrayHmg*>(make(RE_TYPE_ARRAY, new FakeArrayData(c_, ref, size)));
        g.arrays->add(a);
        for (PhysicalDevice* p : drives) {
            a->assignPd(p);
            p->assignArray(a);
        }
        dg->assignArray(a);
        a->assignDg(dg);
        return a;
    }
    DiskGroup* dg(U8 index)
    {
        DiskGroup* d = static_cast<DiskGroup*>(make(RE_TYPE_DG, new DgData(c_, new DiskGroupId(index))));
        g.dgs->add(d);
        return d;
    }
    // A virtual drive with one span per array.
    VirtualDisk* vd(FakeVd* data, const std::vector<Array*>& arrays)
    {
        VirtualDisk* v = static_cast<VirtualDisk*>(make(RE_TYPE_VD, data));
        g.vds->add(v);
        for (Array* a : arrays) {
            Span* s = static_cast<Span*>(make(RE_TYPE_SPAN, new SpanDataZfi(c_, nullptr)));
            s->assignArray(a);
            v->assignSpan(s);
            a->assignVd(v);
        }
        return v;
    }
    // A spare on the drive, dedicated to the arrays (global when none).
    Spare* spare(PhysicalDevice* drive, const std::vector<Array*>& arrays, ZR8_SPARE* record = nullptr)
    {
        SpareDataZfi* data = new SpareDataZfi(c_, nullptr);
        data->setZrSpare(record);
        Spare* s = static_cast<Spare*>(make(RE_TYPE_SPARE, data));
        g.spares->add(s);
        s->assignPd(drive);
        drive->assignSpare(s);
        for (Array* a : arrays) {
            a->assignHs(s);
            s->assignArray(a);
        }
        return s;
    }

    RaidElementGraph g;
    std::vector<FakePd*> pdData;

private:
    RaidElement* make(U8 type, RaidElementData* data)
    {
        RaidElement* e = RaidElementFactory::getInstance()->create(type, data, c_);
        if (!e)
            delete data;
        return e;
    }
    Controller* c_;
};

}  // namespace eltest
