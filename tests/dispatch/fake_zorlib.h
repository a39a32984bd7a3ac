// A fake controller-access library entry for tests of the issue path and the
// adapter operations: it answers each packet with a canned response (queued
// answers first, then a default), writes canned data into read buffers, and
// captures every packet with a copy of its buffers as they were sent.
//
//   FakeZorLibScope fake;                       // installs the fake entry
//   fake->push(FakeZlAnswer::dcmd(99));          // next packet: fwStatus 99
//   ... issue ...
//   fake->packets[0].opcode()                    // what was sent
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "libmods/ZorLibAdapter/LibEntry.h"
#include "wire/ZlCmdPacket.h"

// Copy of one packet as the library received it.
struct FakeZlPacket {
    std::vector<U8> raw;                  // the packet's bytes (fixed part and descriptors)
    std::vector<std::vector<U8>> buffers; // each descriptor's buffer contents at send time

    const ZL8_LIB_CMD_PARAM_T* packet() const { return reinterpret_cast<const ZL8_LIB_CMD_PARAM_T*>(raw.data()); }
    U32 count() const { return packet()->numDataBufElements; }
    size_t size() const { return raw.size(); }
    ZL8_DATA_BUF_T desc(U32 i) const { return *zlPacketDataBuf(packet(), i); }
    // The direct-command frame of a firmware command (a zeroed frame otherwise).
    ZL8_DCMD_PASSTHRU_T frame() const
    {
        ZL8_DCMD_PASSTHRU_T f;
        std::memset(&f, 0, sizeof(f));
        if (!buffers.empty() && buffers[0].size() >= sizeof(f))
            std::memcpy(&f, buffers[0].data(), sizeof(f));
        return f;
    }
    U32 opcode() const { return frame().opCode; }
    DCMD_MBOX mbox() const { return frame().mbox; }
};

// One canned answer.
struct FakeZlAnswer {
    U32 ret = 0;                 // what the entry returns
    bool writeStatus = true;     // copy `rsp` into the packet (false: leave it as sent)
    ZL8_RSP_STATUS_T rsp;        // the response status to write
    bool deliverAll = true;      // mark every descriptor delivered (status 7, its full length)
    std::map<U32, U16> bufferStatus;                 // per-descriptor status overriding deliverAll
    std::map<U32, std::vector<U8>> fill;             // bytes written into read buffers, within their length
    std::function<void(ZL8_LIB_CMD_PARAM_T*)> custom; // runs last, with the packet

    FakeZlAnswer() { std::memset(&rsp, 0, sizeof(rsp)); }

    static FakeZlAnswer ok() { return FakeZlAnswer(); }
    // A library or communication failure.
    static FakeZlAnswer lib(U32 zlStatus, U32 comStatus = 0)
    {
        FakeZlAnswer a;
        a.ret = zlStatus;
        a.rsp.ZLStatus = zlStatus;
        a.rsp.comStatus = comStatus;
        return a;
    }
    // A firmware command answer with its status and the two extended-status words.
    static FakeZlAnswer dcmd(U16 fwStatus, U32 ext0 = 0, U32 ext1 = 0, U32 zlStatus = 0)
    {
        FakeZlAnswer a;
        a.ret = zlStatus;
        a.rsp.ZLStatus = zlStatus;
        a.rsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
        a.rsp.status.fwStatus.extStatus.dcmdStat.fwStatus = fwStatus;
        a.rsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = ext0;
        a.rsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[1] = ext1;
        return a;
    }
    // An answer of kind `kind` with an IOC status and log information.
    static FakeZlAnswer ioc(U32 kind, U16 iocStatus, U32 logInfo = 0, U32 zlStatus = 0)
    {
        FakeZlAnswer a;
        a.ret = zlStatus;
        a.rsp.ZLStatus = zlStatus;
        a.rsp.ZLExtStat = kind;
        a.rsp.status.fwStatus.IOCStatus = iocStatus;
        a.rsp.status.fwStatus.IOCLoginfo = logInfo;
        return a;
    }
    // The same answer with `bytes` written into read descriptor `index`.
    FakeZlAnswer withFill(U32 index, std::vector<U8> bytes) const
    {
        FakeZlAnswer a = *this;
        a.fill[index] = std::move(bytes);
        return a;
    }
    // A SCSI pass-through answer with status, state and sense data.
    static FakeZlAnswer scsi(U16 scsiStatus, U16 scsiState = 0, std::vector<U8> sense = {})
    {
        FakeZlAnswer a;
        a.rsp.ZLExtStat = ZL8_STAT_EXT_SCSI;
        ZL8_SCSI_STAT& s = a.rsp.status.fwStatus.extStatus.scsiStat;
        s.scsiStatus = scsiStatus;
        s.scsiState = scsiState;
        s.senseDataLength = static_cast<U32>(sense.size());
        if (!sense.empty())
            std::memcpy(s.senseData, sense.data(), std::min<size_t>(sense.size(), sizeof(s.senseData)));
        return a;
    }
    // Fixed-format sense data with a key, ASC and ASCQ.
    static std::vector<U8> fixedSense(U8 key, U8 asc, U8 ascq)
    {
        std::vector<U8> s(18, 0);
        s[0] = 0x70;
        s[2] = key;
        s[12] = asc;
        s[13] = ascq;
        return s;
    }
    // Descriptor-format sense data with a key, ASC and ASCQ.
    static std::vector<U8> descriptorSense(U8 key, U8 asc, U8 ascq)
    {
        return std::vector<U8>{0x72, key, asc, ascq, 0, 0, 0, 0};
    }
};

class FakeZorLib {
public:
    std::deque<FakeZlAnswer> queue;  // answers for the next packets, in order
    FakeZlAnswer byDefault;          // answer once the queue is empty
    std::vector<FakeZlPacket> packets;
    // Consulted first for every packet: answers it (returning true) by what
    // the packet asks, e.g. by opcode; queue and default serve the rest.
    std::function<bool(const FakeZlPacket& sent, FakeZlAnswer& answer)> responder;

    static FakeZorLib& instance()
    {
        static FakeZorLib fake;
        return fake;
    }

    void reset()
    {
        queue.clear();
        byDefault = FakeZlAnswer();
        packets.clear();
        responder = nullptr;
    }
    void push(FakeZlAnswer a) { queue.push_back(std::move(a)); }

    static U32 entry(ZL8_LIB_CMD_PARAM_T* p) { return instance().answer(p); }

private:
    U32 answer(ZL8_LIB_CMD_PARAM_T* p)
    {
        capture(p);
        FakeZlAnswer a = byDefault;
        FakeZlAnswer chosen;
        if (responder && responder(packets.back(), chosen)) {
            a = chosen;
        } else if (!queue.empty()) {
            a = queue.front();
            queue.pop_front();
        }
        const U32 n = p->numDataBufElements;
        for (const auto& f : a.fill) {
            if (f.first >= n)
                continue;
            ZL8_DATA_BUF_T* d = zlPacketDataBuf(p, f.first);
            if (d->address == 0 || !(d->flags & ZL8_DIR_READ))
                continue;
            std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(d->address)), f.second.data(),
                        std::min<size_t>(f.second.size(), d->length));
        }
        if (a.writeStatus) {
            p->cmdRsp = a.rsp;
            p->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = n;
            for (U32 i = 0; i < n && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) {
                ZL8_DATA_BUFFER_STATUS& st = p->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i];
                U16 status = a.deliverAll ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_UNDEFINED;
                auto it = a.bufferStatus.find(i);
                if (it != a.bufferStatus.end())
                    status = it->second;
                st.info.setStatus(status);
                st.bufferLength = status == ZL8_API_BUFFER_STATUS_SUCCESS ? zlPacketDataBuf(p, i)->length : 0;
            }
        }
        if (a.custom)
            a.custom(p);
        return a.ret;
    }

    void capture(const ZL8_LIB_CMD_PARAM_T* p)
    {
        FakeZlPacket c;
        const U32 n = p->numDataBufElements;
        const size_t size = zlCmdPacketSize(n);
        c.raw.assign(reinterpret_cast<const U8*>(p), reinterpret_cast<const U8*>(p) + size);
        for (U32 i = 0; i < n; ++i) {
            const ZL8_DATA_BUF_T* d = zlPacketDataBuf(p, i);
            std::vector<U8> bytes;
            if (d->address != 0 && d->length != 0) {
                const U8* b = reinterpret_cast<const U8*>(static_cast<uintptr_t>(d->address));
                bytes.assign(b, b + d->length);
            }
            c.buffers.push_back(std::move(bytes));
        }
        packets.push_back(std::move(c));
    }
};

// Installs the fake entry for the scope of a test and restores the previous
// entry and gateway afterwards.
class FakeZorLibScope {
public:
    FakeZorLibScope() : prevEntry_(zlGetLibEntry()), prevGateway_(zlGetLibGateway())
    {
        FakeZorLib::instance().reset();
        zlSetLibGateway(nullptr);
        zlSetLibEntry(&FakeZorLib::entry);
    }
    ~FakeZorLibScope()
    {
        zlSetLibEntry(prevEntry_);
        zlSetLibGateway(prevGateway_);
        FakeZorLib::instance().reset();
    }
    FakeZorLibScope(const FakeZorLibScope&) = delete;
    FakeZorLibScope& operator=(const FakeZorLibScope&) = delete;

    FakeZorLib* operator->() { return &FakeZorLib::instance(); }
    FakeZorLib& fake() { return FakeZorLib::instance(); }

private:
    ZlLibEntryFn prevEntry_;
    ZlLibGatewayFn prevGateway_;
};
