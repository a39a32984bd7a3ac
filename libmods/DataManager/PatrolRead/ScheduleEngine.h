// The schedule engine shared by patrol read and the consistency-check
// schedule: one cache of a schedule record (current, populated, modifiable,
// factory default) with its three bitmaps and change flag, loaded once per
// run; the field queries with their populated and modifiable marks; the
// bitmap lists; the staged setters with their checks; the start-time text.
// Each schedule states its differences as explicit rules.
#pragma once

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ArrayWalk.h"
#include "wire/Records.h"

namespace sched {

// Unit codes: 1 none, 2 hour, 4 day, 8 week.
constexpr U8 kUnitNone = 1;
constexpr U32 kMaxFrequency = 65535;

// What the two schedules do differently.
struct Rules {
    const char* name;          // for the debug log
    int unitNotSupportedMsg;   // CLI_PATROL_READ_UNIT_UNSUPPORTED, CLI_CONSISTENCY_CHECK_UNIT_UNSUPPORTED
    U8 resetUnit;              // the unit a schedule reset writes: 1 or 0
};

// The cache of one schedule: T is its 40-byte record type.
template <typename T>
struct Cache {
    OwnedRecord<T>& cur;
    OwnedRecord<T>& pop;
    OwnedRecord<T>& mod;
    OwnedRecord<T>& def;
    OwnedRecord<ZR8_BITMAP>& excluded;
    OwnedRecord<ZR8_BITMAP>& run;
    OwnedRecord<ZR8_BITMAP>& last;
    bool& changed;
    const Rules& rules;

    bool complete() const { return cur && pop && mod && excluded && run && last; }
    bool copies() const { return cur && pop && mod; }
    void drop()
    {
        cur.reset();
        pop.reset();
        mod.reset();
        def.reset();
        excluded.reset();
        run.reset();
        last.reset();
    }
};

// Takes back a record the adapter may have replaced by its own.
template <typename R>
void settle(OwnedRecord<R>& owner, R* original, R* answered)
{
    if (answered != original && original)
        ZorLIBFacade::releaseAnswer(original);
    owner.adopt(answered);
}

// Loads the cache once: fn(cur, excluded, run, last, pop, mod, def) is the
// adapter read. A failure leaves nothing behind.
template <typename T, typename Read>
int load(Cache<T>& c, Read read)
{
    if (c.complete())
        return 0;
    c.drop();
    T* r[4] = {c.cur.create(), c.pop.create(), c.mod.create(), c.def.create()};
    ZR8_BITMAP* b[3] = {c.excluded.create(), c.run.create(), c.last.create()};
    T* rr[4] = {r[0], r[1], r[2], r[3]};
    ZR8_BITMAP* bb[3] = {b[0], b[1], b[2]};
    OwnedRecord<T>* ro[4] = {&c.cur, &c.pop, &c.mod, &c.def};
    OwnedRecord<ZR8_BITMAP>* bo[3] = {&c.excluded, &c.run, &c.last};
    for (auto* o : ro)
        o->release();
    for (auto* o : bo)
        o->release();
    const int status = read(&rr[0], &bb[0], &bb[1], &bb[2], &rr[1], &rr[2], &rr[3]);
    for (int i = 0; i < 4; ++i)
        settle(*ro[i], r[i], rr[i]);
    for (int i = 0; i < 3; ++i)
        settle(*bo[i], b[i], bb[i]);
    if (status != 0)
        c.drop();
    DEBUG_LOG(3, "CtrlDataManager %s schedule load retCode:%d", c.rules.name, status);
    return status;
}

// Low byte of a field as a populated or modifiable mark.
template <typename V>
U8 mark(V v)
{
    return static_cast<U8>(v & 0xFF);
}

// One field of the loaded schedule (load status `status`): the current
// copy's value, and the populated and modifiable copies' marks. Nothing is
// filled without the three copies; returns status.
template <typename T, typename F, typename V>
int fieldOut(const Cache<T>& c, int status, F T::*field, V* value, U8* isPopulated, U8* isModifiable)
{
    if (status != 0 || !c.copies())
        return status;
    if (value)
        *value = (*c.cur).*field;
    if (isPopulated)
        *isPopulated = mark((*c.pop).*field);
    if (isModifiable)
        *isModifiable = mark((*c.mod).*field);
    return status;
}

// Appends the ids of the set bits of the first ceil(numberOfValidBits / 32)
// words.
inline void bitmapToList(const ZR8_BITMAP* bm, ArrayList<unsigned short>* list)
{
    if (!bm || !list)
        return;
    const U32 words = recordBitmapWords(bm);
    for (U32 k = 0; k < words; ++k)
        for (U32 b = 0; b < 32; ++b)
            if ((bm->w[k] >> b) & 1u)
                list->add(static_cast<unsigned short>(32 * k + b));
}

// After the schedule's load (status `status`): the ids of the set bits of
// bitmap into list, on success only. Returns status.
inline int listOf(int status, const OwnedRecord<ZR8_BITMAP>& bitmap, ArrayList<unsigned short>* list)
{
    if (status == 0)
        bitmapToList(bitmap.get(), list);
    return status;
}

// Adds exclusions (a list with entries) or clears them all (an empty list).
// -1 with nothing changed when an id lies past the bitmap.
inline int setExclusions(ZR8_BITMAP* bm, const ArrayList<unsigned short>* ids, bool& changed)
{
    if (!bm || !ids)
        return -1;
    ArrayList<unsigned short>& list = const_cast<ArrayList<unsigned short>&>(*ids);
    if (list.getCount() == 0) {
        const U32 words = recordBitmapWords(bm);
        for (U32 k = 0; k < words; ++k)
            bm->w[k] = 0;
        changed = true;
        return 0;
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        if (list.get(i) >= bm->numberOfValidBits) {
            DEBUG_LOG(1, "CtrlDataManager - excluded id %u lies past the %u ids of the bitmap", list.get(i),
                      bm->numberOfValidBits);
            return -1;
        }
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        const U32 id = list.get(i);
        bm->w[id / 32] |= 1u << (id % 32);
    }
    changed = true;
    return 0;
}

// Execution frequency with the derived clear frequency.
template <typename T>
int setExecDelay(Cache<T>& c, U64 execFreq, U8 userUnit, std::string* errMsg, std::string& errTypeStr)
{
    if (!c.cur || !c.pop)
        return 0;
    auto refuse = [&](int msgId) {
        if (errMsg)
            *errMsg = cliMessageText(msgId);
        errTypeStr = "CLI";
        return -1;
    };
    if (c.pop->execFreq.supportedUnits == 0)
        return refuse(c.rules.unitNotSupportedMsg);
    bool accepted = false;
    for (U32 bit = 1; bit <= 128; bit <<= 1)
        if ((c.cur->execFreq.supportedUnits & bit) && bit == userUnit)
            accepted = true;
    if (!accepted)
        return refuse(c.rules.unitNotSupportedMsg);
    if (execFreq > kMaxFrequency)
        return refuse(CLI_INVALID_EXECUTION_FREQUENCY);
    c.cur->execFreq.value = static_cast<U16>(execFreq);
    c.cur->execFreq.unit = userUnit;
    if (c.mod && c.mod->clearFreq.value != 0 && c.mod->clearFreq.unit != 0) {
        const U64 clear = 4 * execFreq;
        c.cur->clearFreq.value = static_cast<U16>(clear > kMaxFrequency ? kMaxFrequency : clear);
        c.cur->clearFreq.unit = userUnit;
    }
    c.changed = true;
    return 0;
}

// Turning the schedule off without enhanced scheduling resets each
// modifiable schedule field.
template <typename T>
void resetSchedule(Cache<T>& c)
{
    T* cur = c.cur.get();
    const T* mod = c.mod.get();
    if (!cur || !mod)
        return;
    if (mod->execFreq.value)
        cur->execFreq.value = 0;
    if (mod->execFreq.unit)
        cur->execFreq.unit = c.rules.resetUnit;
    if (mod->nextExec)
        cur->nextExec = 0;
    if (mod->clearFreq.value)
        cur->clearFreq.value = 0;
    if (mod->clearFreq.unit)
        cur->clearFreq.unit = c.rules.resetUnit;
}

// Converts a local calendar time; true and the milliseconds since the epoch
// when it converts.
inline bool localToMs(const tm* timeP, U64* ms)
{
    tm copy = *timeP;
    copy.tm_isdst = -1;
    const time_t t = std::mktime(&copy);
    if (t == static_cast<time_t>(-1))
        return false;
    // An hour the local clock skips (a daylight-saving gap) is moved by
    // mktime; such a time does not exist and does not convert.
    if (copy.tm_hour != timeP->tm_hour || copy.tm_mday != timeP->tm_mday || copy.tm_mon != timeP->tm_mon ||
        copy.tm_year != timeP->tm_year)
        return false;
    *ms = static_cast<U64>(t) * 1000ull;
    return true;
}

// The next start as text: milliseconds after boot in hexadecimal, else the
// local date and hour.
inline void startTimeText(U64 nextExec, char* out, size_t outLen, bool* isMsAfterBoot)
{
    if (nextExec <= ZR8_TIME_STAMP_BOOT_LIMIT) {
        std::snprintf(out, outLen, "0x%llx", static_cast<unsigned long long>(nextExec));
        if (isMsAfterBoot)
            *isMsAfterBoot = true;
        return;
    }
    time_t secs = static_cast<time_t>(nextExec / 1000);
    const tm* t = CtrlDataManager::getDstAdjustedLocalTime(&secs);
    if (!t)
        std::snprintf(out, outLen, "Unknown");
    else
        std::snprintf(out, outLen, "%04d/%02d/%02d %02d:00:00", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                      t->tm_hour);
}

// Copies the factory defaults into the modifiable fields; `count` names the
// concurrency field (maxPD or maxLD) and `options` the patrol read's option
// byte (null for the consistency check).
template <typename T, typename Count>
void copyDefaults(Cache<T>& c, Count T::*count, U8 T::*options)
{
    T* cur = c.cur.get();
    const T* mod = c.mod.get();
    const T* def = c.def.get();
    if (!cur || !mod || !def)
        return;
    if (mod->opMode)
        cur->opMode = def->opMode;
    if (options && mod->*options)
        cur->*options = def->*options;
    if (mod->*count)
        cur->*count = def->*count;
    if (mod->nextExec)
        cur->nextExec = def->nextExec;
    if (mod->execFreq.value && mod->execFreq.unit) {
        cur->execFreq.value = def->execFreq.value;
        cur->execFreq.unit = def->execFreq.unit;
    }
    if (mod->clearFreq.value && mod->clearFreq.unit) {
        cur->clearFreq.value = def->clearFreq.value;
        cur->clearFreq.unit = def->clearFreq.unit;
    }
    c.changed = true;
}

// Bytes of a bitmap as the commit writes it: 8 when it has no valid bits.
inline U32 bitmapWriteBytes(const ZR8_BITMAP* bm)
{
    return bm && bm->numberOfValidBits ? static_cast<U32>(zrBitmapBytes(bm->numberOfValidBits)) : 8u;
}

} // namespace sched
