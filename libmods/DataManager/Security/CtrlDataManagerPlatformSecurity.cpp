// CtrlDataManager platform security (SPDM or Cerberus): the protocol with
// its versions, the certificate provisioning, the measurement and
// certificate algorithms and the status of the certificate slots, read
// afresh on every call.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

// Names of the algorithm bits, from bit 0; bits past a table are not examined.
const char* const kAsymmetricAlgorithms[] = {
    "TPM_ALG_RSASSA_2048",         "TPM_ALG_RSAPSS_2048",         "TPM_ALG_RSASSA_3072",
    "TPM_ALG_RSAPSS_3072",         "TPM_ALG_ECDSA_ECC_NIST_P256", "TPM_ALG_RSASSA_4096",
    "TPM_ALG_RSAPSS_4096",         "TPM_ALG_ECDSA_ECC_NIST_P384", "TPM_ALG_ECDSA_ECC_NIST_P521",
    "Unknown",
};
const char* const kHashAlgorithms[] = {
    "TPM_ALG_SHA_256", "TPM_ALG_SHA_384", "TPM_ALG_SHA_512", "TPM_ALG_SHA3_256",
    "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512", "Unknown", "Unknown",
};
// Bit 0: measurements as a raw bit stream, without a hash.
const char* const kMeasurementAlgorithms[] = {
    "Raw Bit Stream",  "TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512",
    "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512", "Unknown",
};

template <size_t N>
void appendNames(U32 mask, const char* const (&names)[N], std::string& out)
{
    for (size_t bit = 0; bit < N; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (!out.empty())
            out += ", ";
        out += names[bit];
    }
}

// The information record and its four arrays of one read.
struct PsecRead {
    ZR8_CTRL_PSEC_INFO info;
    OwnedRecord<ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY> slots;
    OwnedRecord<ZR8_CTRL_PSEC_VERSION_ARRAY> versions;
    OwnedRecord<ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY> certs;
    OwnedRecord<ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY> meas;
};

int readPsec(int ctrlId, PsecRead& r)
{
    std::memset(&r.info, 0, sizeof r.info);
    ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY* slots = nullptr;
    ZR8_CTRL_PSEC_VERSION_ARRAY* versions = nullptr;
    ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* certs = nullptr;
    ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* meas = nullptr;
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getSPDMPsecInfo(
        static_cast<U32>(ctrlId), &r.info, &slots, &versions, &certs, &meas));
    r.slots.adopt(slots);
    r.versions.adopt(versions);
    r.certs.adopt(certs);
    r.meas.adopt(meas);
    return status;
}

// The elements of an array answer (first read 1,024 bytes, larger ones in
// a buffer of the exact size), each copied into a zeroed element.
template <typename Elem, typename Arr>
std::vector<Elem> elementsOf(const Arr* arr)
{
    std::vector<Elem> out;
    if (!arr)
        return out;
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, arr, sizeof h);
    const size_t needed = zrArrayNeededBytes(h);
    const ZrArrayView view(arr, needed > 1024 ? needed : 1024);
    for (U32 i = 0; i < view.count(); ++i) {
        Elem e;
        std::memset(&e, 0, sizeof e);
        std::memcpy(&e, view.element(i), view.stride() < sizeof e ? view.stride() : sizeof e);
        out.push_back(e);
    }
    return out;
}

const ZR8_CTRL_PSEC_CERTIFICATE_ALGO* certOfGroup(const std::vector<ZR8_CTRL_PSEC_CERTIFICATE_ALGO>& certs, U8 group)
{
    for (const ZR8_CTRL_PSEC_CERTIFICATE_ALGO& c : certs)
        if (c.slotGroupNumber == group)
            return &c;
    return nullptr;
}

void addAlgorithms(json::Object& obj, const ZR8_CTRL_PSEC_CERTIFICATE_ALGO& c)
{
    std::string base, hash;
    CtrlDataManager::getAsymmetricAlgorithmName(c.baseAsymAlgo, base);
    CtrlDataManager::getHashAlgorithmName(c.baseHashAlgo, hash);
    obj["Base Algorithm"] = json::String(base);
    obj["Hash Algorithm"] = json::String(hash);
}

const char* yesNo(bool b)
{
    return b ? "Yes" : "No";
}

} // namespace

void CtrlDataManager::getAsymmetricAlgorithmName(U32 algoVal, std::string& algoName)
{
    appendNames(algoVal, kAsymmetricAlgorithms, algoName);
}

void CtrlDataManager::getHashAlgorithmName(U32 algoVal, std::string& algoName)
{
    appendNames(algoVal, kHashAlgorithms, algoName);
}

void CtrlDataManager::getMeasurementAlgorithmName(U8 algoVal, std::string& algoName)
{
    appendNames(algoVal, kMeasurementAlgorithms, algoName);
}

int CtrlDataManager::getPlatformSecurityInfo(ZR8_CTRL_PSEC_INFO* info)
{
    if (!m_psecInfo) {
        PsecRead r;
        const int status = readPsec(getQuellonCtrlId(), r);
        if (status != 0) {
            DEBUG_LOG(4, "CtrlDataManager getPlatformSecurityInfo - read failed:0x%X", static_cast<U32>(status));
            return status;
        }
        std::memcpy(m_psecInfo.create(), &r.info, sizeof r.info);
    }
    if (info)
        std::memcpy(info, m_psecInfo.get(), sizeof(*info));
    return 0;
}

int CtrlDataManager::getPlatformSecurityInfo(json::Object& ctrlInfoJson, bool isDet)
{
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecurityInfo Entering detailed:%d", isDet ? 1 : 0);
    PsecRead r;
    const int status = readPsec(getQuellonCtrlId(), r);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getPlatformSecurityInfo Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    const ZR8_CTRL_PSEC_INFO& info = r.info;
    std::string protocol = info.authenticationAPI == 1 ? "Cerberus" : info.authenticationAPI == 2 ? "SPDM" : "None";
    const std::vector<ZR8_CTRL_PSEC_VERSION> versions = elementsOf<ZR8_CTRL_PSEC_VERSION>(r.versions.get());
    for (size_t i = 0; i < versions.size(); ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%X.%X.%X", i == 0 ? "-" : ",", versions[i].version.major(),
                      versions[i].version.minor(), versions[i].version.update());
        protocol += buf;
    }
    const U8 provisioned = info.flags.certificateProvisioned();
    const char* provisioning = provisioned == 0 ? "Not populated" : provisioned == 1 ? "Fully configured"
                                                                                      : "Not Fully configured";
    ctrlInfoJson["Security Protocol"] = json::String(protocol);
    if (provisioned != 0)
        ctrlInfoJson["Certificate provisioning mode"] = json::String(provisioning);
    if (!isDet || info.authenticationAPI == 0)
        return 0;

    ctrlInfoJson["SlotGroup Count"] = json::Number(static_cast<int64_t>(info.slotGroupCount));
    ctrlInfoJson["Slot Count"] = json::Number(static_cast<int64_t>(info.slotCount));
    ctrlInfoJson["Authentication Sessions Required"] = json::String(yesNo(info.isAuthSessionsRequired != 0));
    const std::vector<ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO> meas =
        elementsOf<ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO>(r.meas.get());
    ctrlInfoJson["Number of Measurement Algorithm Records"] = json::Number(static_cast<int64_t>(meas.size()));
    json::Array measRows;
    for (size_t i = 0; i < meas.size(); ++i) {
        json::Object row;
        std::string names;
        getMeasurementAlgorithmName(static_cast<U8>(meas[i].measurementHashAlgo & 0xFF), names);
        row["ID"] = json::Number(static_cast<int64_t>(i));
        row["Specification"] = json::String(meas[i].measSpecification == 1 ? "DMTF" : "-");
        row["Algorithm"] = json::String(names);
        measRows.Insert(row);
    }
    ctrlInfoJson["Measurement Algorithms"] = measRows;
    const std::vector<ZR8_CTRL_PSEC_CERTIFICATE_ALGO> certs =
        elementsOf<ZR8_CTRL_PSEC_CERTIFICATE_ALGO>(r.certs.get());
    ctrlInfoJson["Algorithm Records"] = json::Number(static_cast<int64_t>(certs.size()));
    json::Array certRows;
    for (const ZR8_CTRL_PSEC_CERTIFICATE_ALGO& c : certs) {
        json::Object row;
        row["SlotGroup No"] = json::Number(static_cast<int64_t>(c.slotGroupNumber));
        addAlgorithms(row, c);
        certRows.Insert(row);
    }
    ctrlInfoJson["Certificate Algorithms"] = certRows;
    json::Array slotRows;
    for (const ZR8_CTRL_PSEC_SLOT_STATUS& s : elementsOf<ZR8_CTRL_PSEC_SLOT_STATUS>(r.slots.get())) {
        json::Object row;
        const bool inUse = s.status.isInUse() != 0;
        row["SlotGroup No"] = json::Number(static_cast<int64_t>(s.slotGroupNumber));
        row["Slot No"] = json::Number(static_cast<int64_t>(s.slotNumber));
        row["Empty"] = json::String(yesNo(!inUse));
        row["WriteOnce"] = json::String(yesNo(s.status.isWriteOnce() != 0));
        if (inUse) {
            if (const ZR8_CTRL_PSEC_CERTIFICATE_ALGO* c = certOfGroup(certs, s.slotGroupNumber))
                addAlgorithms(row, *c);
        } else {
            row["Base Algorithm"] = json::String("-");
            row["Hash Algorithm"] = json::String("-");
        }
        slotRows.Insert(row);
    }
    ctrlInfoJson["Slot Status Details"] = slotRows;
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecurityInfo Exiting status:0");
    return 0;
}

int CtrlDataManager::getPSecSlotStaus(json::Array& objResp, U8 sltGrpNo, U8 sltNo, std::string& errMsg)
{
    PsecRead r;
    const int status = readPsec(getQuellonCtrlId(), r);
    if (status != 0)
        return status;
    if (sltGrpNo >= r.info.slotGroupCount) {
        errMsg = CtMessage(MSGID_PSEC_INVALID_SLOTGROUP).getMessageString();
        return -1;
    }
    if (sltNo >= r.info.slotCount) {
        errMsg = CtMessage(MSGID_PSEC_INVALID_SLOT).getMessageString();
        return -1;
    }
    for (const ZR8_CTRL_PSEC_SLOT_STATUS& s : elementsOf<ZR8_CTRL_PSEC_SLOT_STATUS>(r.slots.get())) {
        if (s.slotGroupNumber != sltGrpNo || s.slotNumber != sltNo)
            continue;
        json::Object obj;
        const bool inUse = s.status.isInUse() != 0;
        obj["SlotGroup"] = json::Number(static_cast<int64_t>(sltGrpNo));
        obj["Slot"] = json::Number(static_cast<int64_t>(sltNo));
        obj["Is Empty"] = json::String(yesNo(!inUse));
        obj["Write Once"] = json::String(yesNo(s.status.isWriteOnce() != 0));
        if (inUse) {
            const std::vector<ZR8_CTRL_PSEC_CERTIFICATE_ALGO> certs =
                elementsOf<ZR8_CTRL_PSEC_CERTIFICATE_ALGO>(r.certs.get());
            if (const ZR8_CTRL_PSEC_CERTIFICATE_ALGO* c = certOfGroup(certs, sltGrpNo))
                addAlgorithms(obj, *c);
        }
        objResp.Insert(obj);
        break;
    }
    return 0;
}
