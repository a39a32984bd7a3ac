// Component images through the controller data manager against the
// simulator: download with the status record (also on the FMC partial
// success), activation, status queries, package parse and flash manifest.
#include "lib/fwpkg_builder.h"
#include "maint/maint_support.h"

namespace {

class ComponentImages : public maint::MaintTest {
protected:
    // A package whose FMC version differs from the controller's: all but
    // the FMC is downloaded (library status 0x10000028).
    static fwpkg::Bytes otherFmcPackage()
    {
        std::vector<fwpkg::Component> cs = fwpkg::typical();
        cs[1].ver = fwpkg::version(1, 2, 3, 5, 0, 100);
        return fwpkg::sequence(cs);
    }
};

TEST_F(ComponentImages, DownloadFillsTheStatusRecordAlsoWhenTheFmcIsSkipped)
{
    startFixture("default");
    fwpkg::Bytes same = fwpkg::sequence(fwpkg::typical());
    ZL8_CI_DOWNLOAD_STAT stat;
    std::memset(&stat, 0xEE, sizeof stat);
    ASSERT_EQ(dm()->downloadComponentImage(1, same.data(), static_cast<U32>(same.size()), 0, stat), 0);
    EXPECT_EQ(stat.flags.activationStatus(), 1);  // the downloaded images require activation
    EXPECT_EQ(stat.reserved[0], 0);

    fwpkg::Bytes other = otherFmcPackage();
    std::memset(&stat, 0xEE, sizeof stat);
    EXPECT_EQ(dm()->downloadComponentImage(1, other.data(), static_cast<U32>(other.size()), 0, stat), 0x10000028);
    EXPECT_EQ(stat.flags.activationStatus(), 1);
    EXPECT_EQ(stat.reserved[0], 0);

    U8 required = 9, inProgress = 9;
    EXPECT_EQ(dm()->isActivationRequired(&required), 0);
    EXPECT_EQ(required, 1);
    EXPECT_EQ(dm()->isDownloadInProgress(&inProgress), 0);
    EXPECT_EQ(inProgress, 0);

    ZL8_CI_DOWNLOAD_STAT act;
    std::memset(&act, 0xEE, sizeof act);
    ASSERT_EQ(dm()->activateComponentImage(2, act), 0);
    // The online activation made the staged images current: nothing is left
    // to activate, passed on whole by the query.
    EXPECT_EQ(act.flags.activationStatus(), 0);
    EXPECT_EQ(dm()->isActivationRequired(&required), 0);
    EXPECT_EQ(required, 0);
}

TEST_F(ComponentImages, FailuresLeaveTheRecordAndAnswerOne)
{
    startFixture("default", {iocFault(MPI3_FUNCTION_CI_DOWNLOAD, 0x0003)});
    ZL8_CI_DOWNLOAD_STAT act;
    std::memset(&act, 0xEE, sizeof act);
    const int status = dm()->activateComponentImage(2, act);
    EXPECT_NE(status, 0);
    EXPECT_EQ(act.flags.raw, 0xEE);
    EXPECT_EQ(act.pendingCount, 0xEE);
    stop();
    startFixture("default", {iocFault(MPI3_FUNCTION_CI_DOWNLOAD, 0x0003), iocFault(MPI3_FUNCTION_CI_DOWNLOAD, 0x0003)});
    U8 required = 0, inProgress = 0;
    EXPECT_NE(dm()->isActivationRequired(&required), 0);
    EXPECT_EQ(required, 1);
    EXPECT_NE(dm()->isDownloadInProgress(&inProgress), 0);
    EXPECT_EQ(inProgress, 1);
}

TEST_F(ComponentImages, PackageParse)
{
    startFixture("default");
    fwpkg::Bytes pkg = fwpkg::sequence(fwpkg::typical());
    ZL8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    ZL8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    ASSERT_EQ(dm()->readComponentPackage(pkg.data(), pkg.size(), &list, &manifest), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(manifest, nullptr);
    EXPECT_GT(list->arrayHeader.availableNumberOfElements, 0);
    ZorLIBFacade::releaseAnswer(list);
    ZorLIBFacade::releaseAnswer(manifest);

    U8 junk[64];
    std::memset(junk, 0x5A, sizeof junk);
    auto* keepList = reinterpret_cast<ZL8_FLASH_COMPONENT_INFO_LIST_T*>(0x1);
    auto* keepManifest = reinterpret_cast<ZL8_CI_MANIFEST_DETAILS_T*>(0x2);
    list = keepList;
    manifest = keepManifest;
    EXPECT_NE(dm()->readComponentPackage(junk, sizeof junk, &list, &manifest), 0);
    EXPECT_EQ(list, keepList);
    EXPECT_EQ(manifest, keepManifest);
}

TEST_F(ComponentImages, FlashManifestIsReadOnEveryCall)
{
    startFixture("default");
    const size_t before = sent_.size();
    ZL8_CI_MANIFEST_DETAILS_T* first = nullptr;
    ASSERT_EQ(dm()->getControllerFlashInfo(&first), 0);
    ASSERT_NE(first, nullptr);
    const size_t one = sent_.size() - before;
    EXPECT_GT(one, 0u);
    EXPECT_GT(first->zl8FlashCompInfoList.arrayHeader.availableNumberOfElements, 0);
    ASSERT_NE(dm()->driverVersion.get(), nullptr);
    ASSERT_NE(dm()->libVersion.get(), nullptr);
    ZL8_CI_MANIFEST_DETAILS_T* second = nullptr;
    ASSERT_EQ(dm()->getControllerFlashInfo(&second), 0);
    EXPECT_EQ(sent_.size() - before, 2 * one);
    EXPECT_EQ(second, dm()->compPackageManifestInfo.get());
}

} // namespace

namespace {

class Activation : public maint::MaintTest {
protected:
    void startWithStatus(const qvsim::Json& status)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["flash"]["status"] = status;
        start(s);
    }
};

TEST_F(Activation, StatusRowsFromTheStatusByte)
{
    struct Case {
        qvsim::Json status;
        const char* expected;
    };
    const Case cases[] = {
        {qvsim::Json{{"activationStatus", 0}, {"inProgress", true}, {"offlineRequired", false}},
         "[{Prop:\"Activation Status\",Description:\"No Component Images need activation\"},"
         "{Prop:\"Download In Progress\",Description:\"Yes\"},{Prop:\"Cache Dirty\",Description:\"0%\"},"
         "{Prop:\"Pending Count\",Description:\"0\"},{Prop:\"Key Update Pending\",Description:\"No\"},"
         "{Prop:\"Offline Activation Required\",Description:\"No\"}]"},
        {qvsim::Json{{"activationStatus", 0}, {"keyUpdatePending", true}, {"offlineRequired", true},
                     {"cacheDirty", 40}, {"pendingCount", 2}},
         "[{Prop:\"Activation Status\",Description:\"No Component Images need activation\"},"
         "{Prop:\"Download In Progress\",Description:\"No\"},{Prop:\"Cache Dirty\",Description:\"40%\"},"
         "{Prop:\"Pending Count\",Description:\"2\"},"
         "{Prop:\"Key Update Pending\",Description:\"Yes, A Complete Reset is required to update the Public Key\"},"
         "{Prop:\"Offline Activation Required\",Description:\"Yes\"}]"},
    };
    for (const Case& c : cases) {
        startWithStatus(c.status);
        json::Array rows;
        EXPECT_EQ(dm()->getActivationStatus(rows), 0);
        EXPECT_EQ(maint::flat(rows), c.expected);
        stop();
    }
    startWithStatus(qvsim::Json{{"activationStatus", 5}});
    json::Array rows;
    EXPECT_EQ(dm()->getActivationStatus(rows), 0);
    EXPECT_EQ(maint::flat(rows).find("[{Prop:\"Activation Status\",Description:\"\"}"), 0u) << maint::flat(rows);
}

TEST_F(Activation, CancelWithNothingPendingFails)
{
    startWithStatus(qvsim::Json::object());
    EXPECT_NE(dm()->deleteOfflineActivation(), 0);
}

} // namespace
