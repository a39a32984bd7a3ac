// The virtual-drive detail and its records against the simulated
// "vd-detail" controller: strip, progress of a suspended check, erase
// types, exposure to the host, the serial number of a long page, an unset
// creation time and a reduced access status.
#include <gtest/gtest.h>

#include <cstring>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

using namespace ctrldm;

class VdDetailSim : public CtrlDmTest {
protected:
    // The instances are released through a static call, so they belong to the process, not to the
    // fixture; they go before the base tears down, or the next test would inherit them.
    void TearDown() override
    {
        ConfigDataManager::releaseInstances();
        CtrlDmTest::TearDown();
    }
    // The detail's "VD Properties" of the virtual drive with that target id.
    json::Object properties(U16 target, int* status)
    {
        // The writer type is a process-wide setting, so it is saved here and put back before the
        // early return below, which restores it on failure too.
        const json::WriterFactory::WriterType prev = json::WriterFactory::getWriterType();
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
        VdDataZfi vd(ctrl(), new VdIdZfi(0, target, 1));
        json::Object out;
        // A modifiable array, which a string literal would not be.
        char c0[] = "c0";
        *status = vd.getZrLdInfo();
        // The detail is asked for only once the drive's record has been read; otherwise the first
        // failing status is what the caller sees.
        if (*status == 0)
            *status = vd.getVdDetldInfo(out, c0, true);
        json::WriterFactory::setWriterType(prev);
        if (*status != 0 || out.Find("VD Properties") == out.End())
            return json::Object();
        // Returned by value, so the section outlives the local object it was taken from.
        return json::UnknownElement(out["VD Properties"]).ConvertTo<json::Object>();
    }
    // Looks the name up before reading it, and answers a marker text so that a table row can
    // expect absence like any other value.
    static std::string member(json::Object& o, const char* name)
    {
        if (o.Find(name) == o.End())
            return "<absent>";
        return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
    }
};

TEST_F(VdDetailSim, PropertiesOfBothVirtualDrives)
{
    startFixture("vd-detail");
    const struct {
        U16 target;
        const char* key;
        std::string value;
    } cases[] = {
        {2, "Strip Size", "64 KiB"},
        {2, "Background Operations", "Consistency Check (Suspended) (50%)"},
        {2, "Supported Erase Types", "Simple, Normal, Thorough, Cryptographic"},
        {2, "Exposed to OS", "No"},
        {2, "Secured", "Yes"},
        {2, "Serial Number", "QVVD" + std::string(62, '5')},
        {35, "Exposed to OS", "Yes"},
        {35, "Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)", "N/A"},
        {35, "Access Policy Status", "VD access has been reduced due to VD state Offline"},
        {35, "Supported Erase Types", "Simple, Normal, Thorough"},
        {35, "Background Operations", "<absent>"},
    };
    // Reads the detail anew for each row. A failed read stops the test at once, since the empty
    // object that comes with it would make the remaining comparisons meaningless.
    for (const auto& c : cases) {
        int status = -1;
        json::Object p = properties(c.target, &status);
        ASSERT_EQ(status, 0) << c.target;
        EXPECT_EQ(member(p, c.key), c.value) << c.target << " " << c.key;
    }
}

TEST_F(VdDetailSim, EraseTypesAndSerialPageFromTheFirmware)
{
    startFixture("vd-detail");
    VdDataZfi vd(ctrl(), new VdIdZfi(0, 2, 1));
    ZR8_SECURE_ERASE_INFO_ARRAY* list = nullptr;
    ASSERT_EQ(vd.getSecureEraseInfo(&list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->arrayHeader.availableNumberOfElements, 4);
    // The field is declared as one record, and the others follow it in the same answer. Indexing
    // from its address is valid only below the element count, which is why the count of 4 is
    // asserted before e[3] is read.
    const ZR8_SECURE_ERASE_INFO* e = &list->_secureEraseInfoArray;
    EXPECT_EQ(e[0].ref.zrDevRef.persistentId, 2);
    EXPECT_EQ(e[1].first.supportPatternA, 1);
    EXPECT_EQ(e[3].eraseType, 32);
    EXPECT_EQ(e[3].first.supportPatternA, 0);
    // The answer belongs to the caller and goes back through the facade; e points into it, so this
    // must follow the last use of e.
    ZorLIBFacade::releaseAnswer(list);

    // Target 7 is neither of the two drives the table above reads (2 and 35), so the query must
    // fail.
    VdDataZfi missing(ctrl(), new VdIdZfi(0, 7, 1));
    list = nullptr;
    EXPECT_NE(missing.getSecureEraseInfo(&list), 0);

    // 70 bytes: read again at the page's own length.
    char serial[1024] = "";
    // The expected text has 4 + 62 = 66 characters, four fewer than the page's 70 bytes.
    ASSERT_EQ(vd.getVDSerialNo(serial), 0);
    EXPECT_EQ(std::string(serial), "QVVD" + std::string(62, '5'));
}

}  // namespace
