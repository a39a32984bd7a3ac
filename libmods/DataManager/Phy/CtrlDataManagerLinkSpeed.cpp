// CtrlDataManager: limiting the maximum link rate of the controller's SAS
// phys and PCIe links. A typed speed is normalised ("12", "12.0" and
// "12.00" name the same speed) and looked up; one array covers every phy or
// link when speeds cannot be mixed, otherwise one request per phy or link.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ZrStatus.h"

namespace {

constexpr U8 kAll = 255;
constexpr U8 kInvalidSpeed = 0xFF;
const char kCli[] = "CLI";

template <typename A>
ZrArrayView viewOf(const A* arr)
{
    if (!arr)
        return ZrArrayView(nullptr, 0);
    return recordView(arr);
}

bool allPhys(KeyValueAdapter& attributes)
{
    KeyValue* kv = attributes.get(TOKEN_OBJ_PHY, 0);
    return kv && static_cast<unsigned short>(*kv) == TOKEN_OBJ_ALL;
}

// The typed speed up to and including the first digit after its point
// (".0" added to a whole number); "Invalid" when more non-zero digits
// follow or the point ends the text.
std::string normalisedSpeed(const std::string& v)
{
    const size_t p = v.find('.');
    if (p == std::string::npos)
        return v + ".0";
    if (p + 1 >= v.size())
        return "Invalid";
    if (p + 2 < v.size() && v[p + 2] != '0')
        return "Invalid";
    return v.substr(0, p + 2);
}

// The speed as shown: the typed value and its unit, at most 49 characters.
std::string shownSpeed(const std::string& typed, const char* unit)
{
    char buf[50];
    std::snprintf(buf, sizeof buf, "%s%s", typed.c_str(), unit);
    return buf;
}

std::string typedValue(KeyValueAdapter& attributes, int token)
{
    KeyValue* kv = attributes.get(token, 0);
    return kv ? kv->getValue() : std::string();
}

// The outcome of one speed request as its row shows it. A request the
// firmware accepted asking for a reboot or a controller reset succeeds with
// that text; any other non-zero status fails.
struct Outcome {
    int status;
    std::string msg, type;
};

Outcome outcomeOf(CtrlDataManager& m, int status)
{
    Outcome o{status, "-", "-"};
    if (status != 0) {
        m.getfwerrordescription(status, o.msg, o.type);
        return o;
    }
    const U32 reset = ZlIssuePath::lastResetStatus();
    if (reset == ZR8_DCMD_STAT_EXT_HOST_REBOOT_REQUIRED)
        o.msg = expandVocabulary(cliMessageText(CLI_MSG_REBOOT_NEEDED));
    else if (reset == ZR8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED)
        o.msg = expandVocabulary(cliMessageText(CLI_MSG_RESET_NEEDED));
    return o;
}

void refusedRequest(CtrlDataManager& m, const char* prop, int msg, json::Array& err)
{
    json::Object row;
    m.formOpStat(-1, prop, cliMessageText(msg), row, kCli, "", CLI_NO_PID);
    err.Insert(row);
}

void refusedPhy(CtrlDataManager& m, U16 phy, int msg, json::Array& err)
{
    json::Object row;
    m.formPhyShowOpStat(-1, phy, cliMessageText(msg), row, kCli);
    err.Insert(row);
}

} // namespace

int CtrlDataManager::setSASLinkSpeed(U8 phyNum, U8 minLinkSpeed, U8 maxLinkSpeedTobeset)
{
    OwnedRecord<ZR8_SAS_LINK_SPEED_CONTROL_ARRAY> arr;
    ZR8_SAS_LINK_SPEED_CONTROL_ARRAY* a = arr.create();
    a->arrayHeader.availableNumberOfElements = 1;
    a->arrayHeader.numberOfArrayElements = 1;
    a->arrayHeader.sizeOfEachElementInBytes = sizeof(ZR8_SAS_LINK_SPEED_CONTROL);
    a->_sasLinkSpeedControlArray.phyNumber = phyNum;
    a->_sasLinkSpeedControlArray.minLinkSpeed = minLinkSpeed;
    a->_sasLinkSpeedControlArray.maxLinkSpeed = maxLinkSpeedTobeset;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    ZlIssuePath::clearLastResetStatus();
    return ZorLIBFacade::getInstance()->setSASPhyLinkspeedControl(getQuellonCtrlId(), mbox, a);
}

int CtrlDataManager::setSASPhyLinkSpeed(KeyValueAdapter& KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr)
{
    int status = getSASPhyInformation();
    if (status != 0)
        return status;
    const bool all = allPhys(KeyValues);
    bool mix = false;
    const int mixStatus = isSASLinkSpeedMixSupported(&mix);
    const bool mixing = mixStatus == 0 && mix;
    if (!mixing && !all) {
        refusedRequest(*this, "Set Linkspeed", CLI_LIMITING_SAS_PHY_LINKSPEED_INDIVIDUAL_PHY, sasPhyArrErr);
        return -1;
    }
    const std::string typed = typedValue(KeyValues, TOKEN_PHY_LINK_SPEED);
    U8 code = kInvalidSpeed;
    getSASPhyLinkspeedVal(normalisedSpeed(typed), code);
    if (code == kInvalidSpeed) {
        refusedRequest(*this, "Set Linkspeed", CLI_SAS_PHY_LINKSPEED_INVALID, sasPhyArrErr);
        return -1;
    }
    const std::string speed = shownSpeed(typed, "Gb/s");
    ZrArrayView v = viewOf(m_sasPhyConnectionsArray.get());
    auto row = [&](U8 phy, int st) {
        const Outcome o = outcomeOf(*this, st);
        json::Object r;
        formPhySpeedShowOpStat(o.status, phy, speed, o.msg, r, o.type);
        sasPhyArr.Insert(r);
    };
    if (!mixing) {
        // One array for every phy, disabled ones included.
        std::vector<U8> bytes(ZR8_ARRAY_HEADER_BYTES + 8u * (v.count() ? v.count() : 1), 0);
        ZR8_ARRAY_HEADER h;
        std::memset(&h, 0, sizeof h);
        h.availableNumberOfElements = static_cast<U16>(v.count());
        h.numberOfArrayElements = static_cast<U16>(v.count());
        h.sizeOfEachElementInBytes = sizeof(ZR8_SAS_LINK_SPEED_CONTROL);
        OwnedRecord<ZR8_SAS_LINK_SPEED_CONTROL_ARRAY> arr;
        U8* a = reinterpret_cast<U8*>(arr.create(bytes.size()));
        std::memcpy(a, &h, sizeof h);
        for (U32 i = 0; i < v.count(); ++i) {
            ZR8_SAS_PHY_CONNECTION e;
            v.read(i, e);
            ZR8_SAS_LINK_SPEED_CONTROL c;
            std::memset(&c, 0, sizeof c);
            c.phyNumber = e.phyNumber;
            c.minLinkSpeed = e.minLinkSpeed;
            c.maxLinkSpeed = code;
            std::memcpy(a + ZR8_ARRAY_HEADER_BYTES + 8u * i, &c, sizeof c);
        }
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        ZlIssuePath::clearLastResetStatus();
        status = ZorLIBFacade::getInstance()->setSASPhyLinkspeedControl(getQuellonCtrlId(), mbox, arr.get());
        row(kAll, status);
        return status;
    }
    int last = mixStatus;
    bool partialErr = false;
    bool sent = false;
    auto one = [&](const ZR8_SAS_PHY_CONNECTION& e) {
        if (e.info.disabled()) {
            refusedPhy(*this, e.phyNumber, CLI_SAS_PHY_DISABLED, sasPhyArrErr);
            return;
        }
        const int st = setSASLinkSpeed(e.phyNumber, e.minLinkSpeed, code);
        row(e.phyNumber, st);
        if (sent && last != 0)
            partialErr = true;
        last = st;
        sent = true;
    };
    if (all) {
        for (U32 i = 0; i < v.count(); ++i) {
            ZR8_SAS_PHY_CONNECTION e;
            v.read(i, e);
            one(e);
        }
    } else {
        const unsigned n = KeyValues.count(TOKEN_OBJ_PHY);
        for (unsigned k = 0; k < n; ++k) {
            KeyValue* kv = KeyValues.get(TOKEN_OBJ_PHY, k);
            const U16 phy = kv ? static_cast<unsigned short>(*kv) : 0;
            ZR8_SAS_PHY_CONNECTION e;
            if (phy > 0xFF || !isSASPhyValid(static_cast<U8>(phy), &e))
                refusedPhy(*this, phy, CLI_SAS_PHY_NUMBER_INVALID, sasPhyArrErr);
            else
                one(e);
        }
    }
    if (sent && last == 0 && partialErr)
        return -1;
    return last;
}

int CtrlDataManager::setPCIePhyLaneSpeed(KeyValueAdapter& KeyValues, json::Array& pcieLaneArr,
                                         json::Array& pcieLaneArrErr)
{
    int status = getPCIeLaneInformation();
    if (status != 0)
        return status;
    const bool all = allPhys(KeyValues);
    bool mixing = false;
    const int mixStatus = isPCIeLinkSpeedMixSupported(&mixing);
    if (!mixing && !all) {
        refusedRequest(*this, "Set PCIe Linkspeed", CLI_LIMITING_PCIE_LINKSPEED_INDIVIDUAL_PHY_BASIS, pcieLaneArrErr);
        return -1;
    }
    const std::string typed = typedValue(KeyValues, TOKEN_PCI_LANE_SPEED);
    U8 code = kInvalidSpeed;
    getPCIePhyLanespeedVal(normalisedSpeed(typed), code);
    if (code == kInvalidSpeed) {
        refusedRequest(*this, "Set PCIe Linkspeed", CLI_PCIE_LINKSPEED_INVALID, pcieLaneArrErr);
        return -1;
    }
    const std::string speed = shownSpeed(typed, "GT/s");
    auto row = [&](U8 link, int st) {
        const Outcome o = outcomeOf(*this, st);
        json::Object r;
        formPCIePhySpeedShowOpStat(o.status, link, speed, o.msg, r, o.type);
        pcieLaneArr.Insert(r);
    };
    ArrayList<unsigned char> links(4);
    if (!mixing) {
        status = createPCIeLinknumberList(&links);
        if (status != 0)
            return status;
        OwnedRecord<ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY> arr;
        U8* a = reinterpret_cast<U8*>(arr.create(ZR8_ARRAY_HEADER_BYTES + 8u * (links.getCount() ? links.getCount() : 1)));
        ZR8_ARRAY_HEADER h;
        std::memset(&h, 0, sizeof h);
        h.availableNumberOfElements = links.getCount();
        h.numberOfArrayElements = links.getCount();
        h.sizeOfEachElementInBytes = sizeof(ZR8_PCIE_LINK_SPEED_CONTROL);
        std::memcpy(a, &h, sizeof h);
        for (U16 k = 0; k < links.getCount(); ++k) {
            a[ZR8_ARRAY_HEADER_BYTES + 8u * k] = links[k];
            a[ZR8_ARRAY_HEADER_BYTES + 8u * k + 1] = code;
        }
        DCMD_MBOX mbox;
        std::memset(&mbox, 0, sizeof mbox);
        ZlIssuePath::clearLastResetStatus();
        status = ZorLIBFacade::getInstance()->setPCIeLanespeedControl(getQuellonCtrlId(), mbox, arr.get());
        row(kAll, status);
        return status;
    }
    if (all) {
        status = createPCIeLinknumberList(&links);
        if (status != 0)
            return status;
    } else {
        ArrayList<unsigned short> named(4), master(4), strays(4);
        const unsigned n = KeyValues.count(TOKEN_OBJ_PHY);
        for (unsigned k = 0; k < n; ++k)
            if (KeyValue* kv = KeyValues.get(TOKEN_OBJ_PHY, k))
                named.add(static_cast<unsigned short>(*kv));
        status = doesPhyFormLinkGroup(&named, &master, &strays);
        if (status != 0)
            return status;
        for (U16 i = 0; i < strays.getCount(); ++i)
            refusedPhy(*this, strays[i], CLI_PCIE_PHY_NUMBER_EITHER_INVALID_NOT, pcieLaneArrErr);
        for (U16 i = 0; i < master.getCount(); ++i)
            links.add(static_cast<unsigned char>(master[i]));
    }
    int last = mixStatus;
    bool partialErr = false, sent = false;
    for (U16 k = 0; k < links.getCount(); ++k) {
        ZR8_PCIE_LANE_CONNECTION first;
        if (!isPCIeLinkNumValid(links[k], &first))
            continue;
        if (first.info.disabled()) {
            refusedPhy(*this, first.phyNumber, CLI_PCIE_PHY_DISABLED, pcieLaneArrErr);
            continue;
        }
        ZlIssuePath::clearLastResetStatus();
        const int st = setPCIeLinkSpeed(links[k], code);
        row(links[k], st);
        if (sent && last != 0)
            partialErr = true;
        last = st;
        sent = true;
    }
    if (sent && last == 0 && partialErr)
        return -1;
    return last;
}
