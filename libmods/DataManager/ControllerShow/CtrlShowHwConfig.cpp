// CtrlDataManager "HwCfg" of "/cx show all": the components on the board,
// memory sizes, the DDR bus width and the temperatures, from the cached
// controller information. Component rows are table rows; the sizes that
// depend on a component, the DDR width and the temperatures are named
// overrides.
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowRows.h"

namespace {

constexpr ShowRecord S = ShowRecord::StaticInfo;
constexpr ShowField kNoField = {0, 0, 0, 0};

constexpr ShowField hw(U8 bit)
{
    return ShowField{88, 4, bit, 1};
}
constexpr ShowRow present(const char* key, U8 bit)
{
    return ShowRow{key, ShowWord::None, S, hw(bit), ShowKind::Present, ShowGate::Always, S, kNoField, nullptr, 0,
                   nullptr};
}
constexpr ShowRow reported(const char* key, ShowField f)
{
    return ShowRow{key, ShowWord::None, S, f, ShowKind::ReportedOrZero, ShowGate::Always, S, kNoField, nullptr, 0,
                   nullptr};
}

constexpr U8 kEnergyPack = 0, kNvram = 1, kUart = 2, kMemory = 3, kFlash = 4, kExpander = 5, kTempChip = 8,
             kTempBoard = 9, kBoardLogic = 10, kPciSwitch = 11, kFan = 12;

const ShowRow kComponentRows[] = {
    present("Energy Pack", kEnergyPack),
    present("On Board Expander", kExpander),
    present("Temperature Sensor for Chip", kTempChip),
    present("Temperature Sensor for Board", kTempBoard),
    present("Upgradable Board Logic", kBoardLogic),
    present("PCI Switch", kPciSwitch),
    present("Serial Debugger", kUart),
};

bool isPresent(const CtrlDataManager& dm, U8 bit)
{
    return showFieldValue(dm, S, hw(bit), false) && showFieldValue(dm, S, hw(bit), true);
}

// A size shown only with its component: the value when the component is
// present and the size reported, else 0.
void sizeWith(const CtrlDataManager& dm, const char* key, U8 bit, ShowField size, json::Object& obj)
{
    const bool shown = isPresent(dm, bit) && showFieldValue(dm, S, size, true) != 0;
    obj[key] = json::Number(static_cast<int64_t>(shown ? showFieldValue(dm, S, size, false) : 0));
}

// A temperature: the low byte as a signed number (so -10 shows as -10;
// the record's field is signed), 0xFF "Unavailable".
void temperature(const char* key, S16 value, json::Object& obj)
{
    const U8 low = static_cast<U8>(value & 0xFF);
    if (low == 0xFF)
        obj[key] = json::String("Unavailable");
    else
        obj[key] = json::Number(static_cast<int64_t>(static_cast<signed char>(low)), json::SignedReading);
}

} // namespace

int CtrlDataManager::getShowHwConfig(json::Object& section)
{
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const ZR8_CTRL_STATIC_INFO& st = *m_zrStaticCtrlInfo_;
    const ZR8_CTRL_STATIC_INFO& pop = *m_zrPopulatedStaticCtrlInfo_;
    const ZR8_CTRL_DYNAMIC_INFO& dy = *m_zrDynamicCtrlInfo_;
    writeShowRow(*this, present("NVRAM", kNvram), section);
    sizeWith(*this, "NVRAM Size(KiB)", kNvram, ShowField{98, 2, 0, 0}, section);
    writeShowRow(*this, reported("DDR Memory Size(MiB)", ShowField{100, 4, 0, 0}), section);
    writeShowRow(*this, present("Flash", kFlash), section);
    sizeWith(*this, "NOR Flash Size(MiB)", kFlash, ShowField{106, 2, 0, 0}, section);
    writeShowRow(*this, reported("Gildvane Flash Size(MiB)", ShowField{108, 4, 0, 0}), section);
    writeShowRow(*this, present("OCM Memory", kMemory), section);
    // The memory bit of the value copy alone gates the on-chip size.
    if (st.hwPresent.memory() && pop.OCMMemorySize != 0)
        section["OCM Memory Size(MiB)"] = json::Number(static_cast<int64_t>(st.OCMMemorySize));
    section["Current Size of FW Cache(MiB)"] = json::Number(static_cast<int64_t>(dy.cacheMemorySize));
    static const char* const kWidths[] = {"40-bit", "72-bit", "144-bit"};
    section["DDR Width"] = json::String(pop.DDRWidth != 0 && st.DDRWidth < 3 ? kWidths[st.DDRWidth] : "Unknown");
    for (const ShowRow& r : kComponentRows)
        writeShowRow(*this, r, section);
    if (isPresent(*this, kTempChip))
        temperature("Chip temperature(C)", dy.temperatureChip, section);
    // The board sensor bit of the value copy alone gates the board reading.
    if (st.hwPresent.tempSensorBoard())
        temperature("Board temperature(C)", dy.temperatureBoard, section);
    writeShowRow(*this, present("Controller Fan", kFan), section);
    return 0;
}
