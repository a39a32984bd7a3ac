// The hot-spare step of the add command without a new virtual drive's id,
// which no command reaches: it makes no spare at all (a dedicated spare of
// no arrays would reach the firmware as a global one).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "datamgr/config_support.h"

namespace {

class AddVdSpares : public cfgtest::ConfigTest {};

TEST_F(AddVdSpares, NoSpareWithoutTheNewVirtualDrive)
{
    begin("default");
    ASSERT_EQ(readConfigOnly(), 0);
    CmdObject cmd;
    std::vector<std::unique_ptr<KeyValue>> values;
    for (const auto& kv : std::vector<std::pair<int, std::string>>{
             {TOKEN_HOTSPARE_DRIVE, "2"}, {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "8"},
             {TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_PD, "9"}}) {
        values.emplace_back(new KeyValue(static_cast<unsigned short>(kv.first), kv.second));
        cmd.getAttributeList()->add(values.back().get());
    }
    CpController controller(raid(), &cmd);
    AddVDCp cp(CP_CTRL_TYPE_RAID);
    json::Array rows;
    clearSent();
    EXPECT_EQ(cp.setHSP(&controller, nullptr, &cmd, "-", rows), 8228);
    EXPECT_EQ(sentCount(0x04040000), 0);
    ASSERT_EQ(rows.Size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        json::Object& row = rows[i];
        EXPECT_TRUE(row["Status"] == json::UnknownElement(json::String("Failed")));
        EXPECT_TRUE(row["ErrCd"] == json::UnknownElement(json::Number(8228)));
        EXPECT_TRUE(row["Msg"] == json::UnknownElement(json::String("Newly created VD ID not found")));
    }
    const auto model = controllerModel();
    for (const auto& s : model["spares"])
        EXPECT_NE(s["pid"], 8);
}

} // namespace
