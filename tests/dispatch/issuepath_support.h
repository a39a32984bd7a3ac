// Builds and issues firmware commands and plain library commands through the
// issue path, for tests that answer them with the fake library entry.
#pragma once

#include <cstring>
#include <vector>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "fake_zorlib.h"

// One payload buffer of a firmware command.
struct TestPayload {
    std::vector<U8> bytes;
    U32 flags;
};

// A firmware command: the frame, an empty descriptor, then the payloads.
struct TestDcmd {
    ZL8_DCMD_PASSTHRU_T frame;
    std::vector<TestPayload> payloads;
    ZL8_RSP_STATUS_T rsp;
    bool withFrame = true;

    explicit TestDcmd(U32 opcode)
    {
        std::memset(&frame, 0, sizeof(frame));
        std::memset(&rsp, 0, sizeof(rsp));
        frame.header.info.setType(1);
        frame.header.availableSizeInBytes = sizeof(frame);
        frame.opCode = opcode;
    }
    TestDcmd& read(U32 length, U8 fillByte = 0)
    {
        payloads.push_back({std::vector<U8>(length, fillByte), ZL8_DIR_READ});
        return *this;
    }
    TestDcmd& write(U32 length, U8 fillByte = 0)
    {
        payloads.push_back({std::vector<U8>(length, fillByte), ZL8_DIR_WRITE});
        return *this;
    }
    ArrayList<ZL8_DATA_BUF_T>* list()
    {
        auto* l = new ArrayList<ZL8_DATA_BUF_T>(4);
        const U64 frameAddr = withFrame ? reinterpret_cast<uintptr_t>(&frame) : 0;
        l->add(ZorLIBFacade::getInstance()->fillZLDataBuf(frameAddr, withFrame ? sizeof(frame) : 0, ZL8_DIR_WRITE));
        l->add(ZorLIBFacade::getInstance()->fillZLDataBuf(0, 0, ZL8_DIR_WRITE));
        for (TestPayload& p : payloads)
            l->add(ZorLIBFacade::getInstance()->fillZLDataBuf(reinterpret_cast<uintptr_t>(p.bytes.data()),
                                               static_cast<U32>(p.bytes.size()), p.flags));
        return l;
    }
    int issue(U32 ctrlId = 0)
    {
        ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
        ArrayList<ZL8_DATA_BUF_T>* l = list();
        CMD_PARAM_0 param;
        std::memset(&param, 0, sizeof(param));
        const int status = facade.issueZorlibCmd(ctrlId, l->getCount(), ZL8_PASSTHRU_CMD_TYPE, ZL8_DCMD_PASSTHRU,
                                                 rsp, l, param);
        delete l;
        return status;
    }
};

// A command without descriptors of type `type` and code `cmd`.
inline int issuePlain(U64 type, U64 cmd, ZL8_RSP_STATUS_T* out = nullptr, U32 ctrlId = 0)
{
    ZorLIBFacade& facade = *ZorLIBFacade::getInstance();
    ArrayList<ZL8_DATA_BUF_T> l(4);
    ZL8_RSP_STATUS_T rsp;
    CMD_PARAM_0 param;
    std::memset(&param, 0, sizeof(param));
    const int status = facade.issueZorlibCmd(ctrlId, 0, type, cmd, rsp, &l, param);
    if (out)
        *out = rsp;
    return status;
}

// The outcome of the last command as the status output reads it.
struct TestOutcome {
    U32 code = 0;
    std::string type;
    std::string message;
};

inline TestOutcome lastOutcome()
{
    gResStr = Resource::getInstance();
    __RESP_PARAMS out;
    out.errorToReturn = 0;
    ResponseHandler::getZl8ResponseData(&out);
    TestOutcome o;
    o.code = out.errorToReturn;
    o.type = out.errorType;
    o.message = out.messageToReturn;
    return o;
}

// Extended-status words of an invalid parameter at `offset` of `location`
// (0-31 mailbox, 32 + n buffer n), in bytes or bits.
inline void invalidParamExt(U32 offset, U16 length, U8 location, bool bits, U32& ext0, U32& ext1)
{
    ext0 = offset;
    ext1 = static_cast<U32>(length) | (static_cast<U32>((location << 1) | (bits ? 1 : 0)) << 16);
}
