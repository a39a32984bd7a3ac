// CtrlDataManager host bus and PCI information: the host-interface keys
// (link rates, port widths, PCI address, link width), the device-interface
// keys (drive-side speeds, PCI identifiers), the PCI information read once
// per run and the "/cx show pci" row.
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

const char* linkRateText(U8 code)
{
    switch (code) {
    case 1:
        return "2.5GT/s";
    case 2:
        return "5GT/s";
    case 4:
        return "8GT/s";
    case 8:
        return "16GT/s";
    case 16:
        return "32GT/s";
    default:
        return "Unrecognized Link Rate";
    }
}

// The texts of the set bits 0-7 of a speed mask, in bit order, joined by
// ", "; bits without a text add nothing.
std::string speedTexts(U16 mask, const char* const* texts, size_t count)
{
    std::string out;
    for (size_t bit = 0; bit < 8 && bit < count; ++bit) {
        if (!(mask & (1u << bit)) || !texts[bit])
            continue;
        if (!out.empty())
            out += ", ";
        out += texts[bit];
    }
    return out;
}

std::string pciAddress(const ZL8_PCI_INFORMATION& p)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%0x", p.domainID, p.busNumber, p.deviceNumber, p.functionNumber);
    return buf;
}

} // namespace

int CtrlDataManager::readPCIInformation()
{
    if (pciInfo)
        return 0;
    // A failed read answers the same for the rest of the run, unsent again:
    // the library's PCI read retries a busy driver up to ten times a second
    // apart, and each section of a show that asks would repeat that wait;
    // the kept status and text are what each of those sections reports.
    if (pciInfoFailure != 0)
        return pciInfoFailure;
    ZL8_PCI_INFORMATION* info = pciInfo.create();
    const int status = ZorLIBFacade::getInstance()->getPCIInfo(getQuellonCtrlId(), &info);
    if (status != 0) {
        pciInfo.reset();
        pciInfoFailure = status;
        getfwerrordescription(status, pciFailureMsg, pciFailureType);
    }
    return status;
}

int CtrlDataManager::pciInformationFailure(std::string& msg, std::string& errType) const
{
    msg = pciFailureMsg;
    errType = pciFailureType;
    return pciInfoFailure;
}

int CtrlDataManager::readCtrlBus(json::Object& objHostIntf, json::Object& objDevIntf)
{
    DEBUG_LOG(3, "CtrlDataManager::readCtrlBus Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const ZR8_CTRL_STATIC_INFO& st = *m_zrStaticCtrlInfo_;
    const ZR8_CTRL_STATIC_INFO& sp = *m_zrPopulatedStaticCtrlInfo_;
    const ZR8_CTRL_DYNAMIC_INFO& dy = *m_zrDynamicCtrlInfo_;
    const ZR8_CTRL_DYNAMIC_INFO& dp = *m_zrPopulatedDynamicCtrlInfo_;
    char buf[256];
    if (sp.hostInterface.maxPciLinkSpeed != 0 && st.hostInterface.PCIE()) {
        std::snprintf(buf, sizeof buf, "0x%02x (%s)", st.hostInterface.maxPciLinkSpeed,
                      linkRateText(st.hostInterface.maxPciLinkSpeed));
        objHostIntf["Max PCIe Link Rate"] = json::String(buf);
    }
    if (sp.hostInterface.maxPortWidth != 0 && st.hostInterface.PCIE())
        objHostIntf["Max PCIe Port Width"] = json::Number(static_cast<int64_t>(st.hostInterface.maxPortWidth));
    status = readPCIInformation();
    if (status == 0) {
        objHostIntf["PCI Address"] = json::String(pciAddress(*pciInfo));
        std::snprintf(buf, sizeof buf, "X%d Lane(s)",
                      static_cast<int>(pciInfo->capability.linkCapability.u.bits.linkWidth()));
        objHostIntf["PCIe Link Width"] = json::String(buf);
    }
    DEBUG_LOG(3, "CtrlDataManager::readCtrlBus - m_zrPopulatedDynamicCtrlInfo_->hostInterface.currentPciLinkSpeed:%d",
              dp.hostInterface.currentPciLinkSpeed);
    if (dp.hostInterface.currentPciLinkSpeed != 0)
        objHostIntf["Current Max PCI Link Speed"] = json::String(linkRateText(dy.hostInterface.currentPciLinkSpeed));
    if (dp.hostInterface.currentPortWidth != 0)
        objHostIntf["Current PCIe Port Width"] = json::Number(static_cast<int64_t>(dy.hostInterface.currentPortWidth));
    if (sp.deviceInterface.sasSataSpeed != 0) {
        const char* const sas[] = {st.pdSupport.ctrlSupportsSATA() ? "SAS/SATA-6G" : "SAS-6G", "SAS-12G", "SAS-22.5G"};
        objDevIntf["SAS/SATA"] = json::String(speedTexts(st.deviceInterface.sasSataSpeed, sas, 3));
    }
    if (sp.deviceInterface.pciLinkSpeed != 0) {
        const char* const pcie[] = {"PCIE-2.5GT", "PCIE-5GT", "PCIE-8GT", "PCIE-16GT", "PCIE-32GT"};
        objDevIntf["PCIe"] = json::String(speedTexts(st.deviceInterface.pciLinkSpeed, pcie, 5));
    }
    struct Id {
        const char* key;
        const char* format;
        U16 value, populated;
    };
    const Id ids[] = {
        {"PCI Vendor ID", "0x%X", st.pci.vendorId, sp.pci.vendorId},
        {"PCI Device ID", "0x%04X", st.pci.devId, sp.pci.devId},
        {"PCI Subsystem Vendor ID", "0x%X", st.pci.subVendorId, sp.pci.subVendorId},
        {"PCI Subsystem ID", "0x%X", st.pci.subDevId, sp.pci.subDevId},
    };
    for (const Id& id : ids)
        if (id.populated != 0) {
            std::snprintf(buf, sizeof buf, id.format, id.value);
            objDevIntf[id.key] = json::String(buf);
        }
    DEBUG_LOG(3, "CtrlDataManager::readCtrlBus Exiting retCode:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getPCIInformation(json::Array* arrSuccess)
{
    DEBUG_LOG(3, "CtrlDataManager::getPCIInformation Entering");
    const int status = readPCIInformation();
    if (status == 0 && arrSuccess) {
        json::Object row;
        formOpStat(0, "PCI Address", pciAddress(*pciInfo), row, "", "", CLI_NO_PID);
        arrSuccess->Insert(row);
    }
    DEBUG_LOG(3, "CtrlDataManager::getPCIInformation Exiting retCode:%d", status);
    return status;
}
