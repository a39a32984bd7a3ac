// The download modes table walked in process: "activatenow" is refused with
// the modes that cannot defer an activation (the grammar only offers the
// word after mode E, so only a processor run reaches the check), and the
// refusal comes before any drive is touched.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwCp.h"
#include "cli/CpMgmt/CmdPro/Drive/DrEnFwModes.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "datamgr/config_support.h"
#include "e2e_util.h"
#include "libmods/KelUtil/json/writer.h"
#include "wire/Opcodes.h"

namespace {

// Feeds each row of the download modes table to the command processor as a hand-built command and
// compares the outcome with the row's refusal flag. The fixture switches the shared writer type to
// JSON and puts the old type back afterwards. The test reads the captured standard output for the
// refusal text and the log of sent requests for drive traffic.
class FwDownloadModes : public cfgtest::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        previous_ = json::WriterFactory::getWriterType();
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(previous_);
        CLIHelper::resetSharedOutput();
        ConfigTest::TearDown();
    }
    // The attribute list is handed a raw pointer, so values_ owns the object and keeps it alive
    // past the command. Growth of the vector moves the unique_ptrs, not the objects, and pointers
    // given out earlier stay valid.
    void add(CmdObject& cmd, U16 token, const std::string& value)
    {
        values_.emplace_back(new KeyValue(token, value));
        cmd.getAttributeList()->add(values_.back().get());
    }
    // The command "/c0/e252/s6 download [file=...] mode=<row> activatenow".
    void buildCommand(CmdObject& cmd, const FwDownloadMode& mode, const std::string& file)
    {
        add(cmd, TOKEN_OBJ_ENCLOSURE, "252");
        add(cmd, TOKEN_OBJ_SLOT, "6");
        if (mode.transfer != FwTransfer::NoData)
            add(cmd, TOKEN_FILEPATH, file);
        add(cmd, TOKEN_ACTIVATENOW, "");
        const std::string typed = mode.typed;
        // Modes E and F travel as an empty mode value plus a token of their own, while another
        // mode carries its typed text as the value.
        add(cmd, TOKEN_MODE, typed == "E" || typed == "F" ? "" : typed);
        if (typed == "E")
            add(cmd, TOKEN_MODE_E, "");
        if (typed == "F")
            add(cmd, TOKEN_MODE_F, "");
    }

    std::vector<std::unique_ptr<KeyValue>> values_;
    json::WriterFactory::WriterType previous_ = json::WriterFactory::UnKnownWriter;
};

TEST_F(FwDownloadModes, ActivateNowOnlyWhereTheModeDefersTheActivation)
{
    begin("default");
    const std::string file = dir_ + "/fw.bin";
    std::ofstream(file, std::ios::binary) << std::string(600, 'x');
    const std::string refusal = "Incorrect option - 'activatenow' for provided download mode.";
    for (unsigned i = 0; i < FW_DOWNLOAD_MODE_COUNT; ++i) {
        const FwDownloadMode& mode = fwDownloadModeRow(i);
        // The address is compared, not the content, so two rows with the same code could not both
        // pass.
        EXPECT_EQ(fwDownloadMode(mode.code), &mode);
        CmdObject cmd;
        buildCommand(cmd, mode, file);
        CpController controller(raid(), &cmd);
        // Output and sent requests of the previous row must go first, or an accepted row's traffic
        // would spoil the zero counts of a refused one.
        CLIHelper::resetSharedOutput();
        clearSent();
        DrvOrEncFWDwnldCp cp(CP_CTRL_TYPE_RAID);
        testing::internal::CaptureStdout();
        const int status = cp.process(&controller, &cmd);
        const std::string out = e2e::unescape(testing::internal::GetCapturedStdout());
        if (mode.activateNowRefused) {
            EXPECT_EQ(status, -1) << mode.typed;
            EXPECT_NE(out.find(refusal), std::string::npos) << mode.typed << out;
            EXPECT_EQ(sentCount(ZR8_OPC_PD_FW_DOWNLOAD_PREPARE), 0) << mode.typed;
            EXPECT_TRUE(sentOf(MPI3_FUNCTION_SCSI_IO).empty()) << mode.typed;
        } else {
            // An accepted row may still fail for another reason, so its status is left unchecked.
            EXPECT_EQ(out.find(refusal), std::string::npos) << mode.typed << out;
        }
    }
    EXPECT_EQ(fwDownloadMode(FW_MODE_NONE), nullptr);
}

} // namespace
