// Library commands without a firmware frame: images, pass-through,
// topology, events and host diagnostic buffers.
#include "adapter_fixture.h"

namespace {

class AdapterImages : public AdapterTest {};

TEST_F(AdapterImages, DownloadActions) {
    std::vector<U8> image(300, 0xAB);
    ZL8_RSP_STATUS_T rsp;
    FakeZlAnswer a;
    a.rsp.status.fwStatus.extStatus.cImageDownload.pendingCount = 3;
    fake->push(a);
    ASSERT_EQ(0, fa->downloadComponentImage(0, 1, image.data(), 300, 3, rsp));
    EXPECT_EQ(3, rsp.status.fwStatus.extStatus.cImageDownload.pendingCount);
    const FakeZlPacket& p = pkt(0);
    EXPECT_EQ(0x100, p.packet()->cmd);
    EXPECT_EQ(1, p.packet()->cmdType);
    EXPECT_EQ((std::vector<U32>{16, 300}), lengths(p, 0));
    EXPECT_EQ(1, p.buffers[0][9]);  // action
    EXPECT_EQ(0, p.buffers[0][8]);  // no flush rate for a download

    ASSERT_EQ(0, fa->downloadComponentImage(0, 2, image.data(), 300, 7, rsp));
    EXPECT_EQ(1u, pkt(1).count());
    EXPECT_EQ(3, pkt(1).buffers[0][8]);
    ASSERT_EQ(0, fa->downloadComponentImage(0, 4, image.data(), 300, 3, rsp));
    EXPECT_EQ(0, pkt(2).buffers[0][8]);
}

TEST_F(AdapterImages, MpiMessageLengthsByFunction) {
    std::vector<U8> req(64), rep(64), data(112);
    ASSERT_EQ(0, fa->issueMPIMessagePassthru(0, req.data(), rep.data(), 0x01, 2, data.data(), 112));
    EXPECT_EQ(0x205, pkt(0).packet()->cmd);
    EXPECT_EQ((std::vector<U32>{32, 16, 112}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{1, 2, 2}), flags(pkt(0), 0));
    ASSERT_EQ(0, fa->issueMPIMessagePassthru(0, req.data(), rep.data(), 0x08, 1, nullptr, 0));
    EXPECT_EQ((std::vector<U32>{64, 64}), lengths(pkt(1), 0));
    EXPECT_EQ((std::vector<U32>{1, 1}), flags(pkt(1), 0));
    ASSERT_EQ(0, fa->issueMPIMessagePassthru(0, req.data(), rep.data(), 0x82, 2, nullptr, 0));
    EXPECT_EQ((std::vector<U32>{16, 16}), lengths(pkt(2), 0));
}

TEST_F(AdapterImages, SmpRequestTravelsToTheExpander) {
    ZL8_SMP_PASSTHRU_T smp;
    std::memset(&smp, 0, sizeof(smp));
    std::vector<U8> req(12), resp(64);
    ASSERT_EQ(0, fa->issueSMPPassthru(0, &smp, req.data(), 12, resp.data(), 64));
    EXPECT_EQ(0x201, pkt(0).packet()->cmd);
    EXPECT_EQ((std::vector<U32>{24, 12, 64}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{1, 1, 2}), flags(pkt(0), 0));
    EXPECT_EQ(1, hdrType(pkt(0), 0));
}

TEST_F(AdapterImages, ScsiAndNvmePassThroughDirection) {
    ZL8_SCSI_PASSTHRU_T scsi;
    std::memset(&scsi, 0, sizeof(scsi));
    std::vector<U8> buf(96);
    CLI_PT_DATA_BUF_T d;
    std::memset(&d, 0, sizeof(d));
    d.address = reinterpret_cast<U64>(buf.data());
    d.length = 96;
    d.flags = 2;
    ASSERT_EQ(0, fa->issueSCSIPassthru(0, &scsi, &d));
    EXPECT_EQ(2, scsi.dir);
    EXPECT_EQ(56u, scsi.header.availableSizeInBytes);
    EXPECT_EQ((std::vector<U32>{56, 96}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{1, 2}), flags(pkt(0), 0));

    ZL8_NVME_ENCAPSULATION_T nvme;
    std::memset(&nvme, 0, sizeof(nvme));
    d.flags = 1;
    ASSERT_EQ(0, fa->issueNVMEPassthru(0, &nvme, &d));
    EXPECT_EQ(1, nvme.dir);
    EXPECT_EQ((std::vector<U32>{160, 96}), lengths(pkt(1), 0));
}

TEST_F(AdapterImages, ConfigPagePassThrough) {
    ZL8_CONFIG_PAGE_INFO info;
    std::memset(&info, 0, sizeof(info));
    std::vector<U8> page(64);
    ASSERT_EQ(0, fa->issueMPIConfigPagePassthru(0, &info, reinterpret_cast<ZL8_CONFIG_PAGE*>(page.data()), 64, 2));
    EXPECT_EQ(0x204, pkt(0).packet()->cmd);
    EXPECT_EQ((std::vector<U32>{24, 64}), lengths(pkt(0), 0));
    EXPECT_EQ(24u, info.header.availableSizeInBytes);
}

TEST_F(AdapterImages, TopologyProbeThenFullRead) {
    FakeZlAnswer probe;
    probe.fill[0] = apiHdr(4000);
    fake->push(probe);
    U8* topo = nullptr;
    ASSERT_EQ(0, fa->getTopology(0, &topo));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{8}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{4000}), lengths(pkt(1), 0));
    ASSERT_NE(nullptr, topo);
    zla::release(topo);

    // A size no topology needs is refused before anything is allocated.
    FakeZlAnswer huge;
    huge.fill[0] = apiHdr(0xFFFFFFF0u);
    fake->push(huge);
    topo = nullptr;
    EXPECT_EQ(zla::kLocalFailure, fa->getTopology(0, &topo));
    EXPECT_EQ(3u, sent().size());
    EXPECT_EQ(nullptr, topo);
}

TEST_F(AdapterImages, VersionsAndPackageDetails) {
    ZL8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    std::vector<U8> drv(72), lib(20);
    ZL8_DRIVER_VERSION_T* d = reinterpret_cast<ZL8_DRIVER_VERSION_T*>(drv.data());
    ZL8_LIBRARY_VER_T* l = reinterpret_cast<ZL8_LIBRARY_VER_T*>(lib.data());
    FakeZlAnswer four;
    std::vector<U8> m(144, 0);
    m[142] = 4;  // 4 x 248 + 148 = 1,140 bytes
    four.fill[0] = m;
    fake->push(four);
    ASSERT_EQ(0, fa->readFlashComponentVersionInfo(0, &manifest, &d, &l, false));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{1140, 72, 20}), lengths(pkt(1), 0));
    zla::release(manifest);

    ASSERT_EQ(0, fa->readFlashComponentVersionInfo(0, &manifest, &d, &l, true));
    EXPECT_EQ((std::vector<U32>{0, 0, 20}), lengths(pkt(2), 0));

    std::vector<U8> file(100);
    ZL8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    FakeZlAnswer longList;
    longList.fill[1] = arrayHdr(5, 4, 248);  // 5 x 248 + 8 = 1,248 bytes
    fake->push(longList);
    ASSERT_EQ(0, fa->readFileComponentImageDetails(file.data(), 100, &list, &manifest));
    ASSERT_EQ(5u, sent().size());
    EXPECT_EQ(ZL8_NO_CTRL_ID, pkt(3).packet()->ctrlId);
    EXPECT_EQ((std::vector<U32>{100, 1248, 148}), lengths(pkt(4), 0));
    zla::release(list);
    zla::release(manifest);

    // A package beyond what a descriptor describes is refused, not cut.
    list = nullptr;
    EXPECT_EQ(zla::kLocalFailure, fa->readFileComponentImageDetails(file.data(), 0x100000010ull, &list, &manifest));
    EXPECT_EQ(5u, sent().size());
}

TEST_F(AdapterImages, EventCommands) {
    ASSERT_EQ(0, fa->clearEventLog(0));
    ASSERT_EQ(0, fa->issueCtrlRestart(0));
    EXPECT_EQ(0u, pkt(0).count());
    EXPECT_EQ(0x304, pkt(0).packet()->cmd);
    EXPECT_EQ(3, pkt(0).packet()->cmdType);
    EXPECT_EQ(0u, pkt(1).count());
    EXPECT_EQ(0x107, pkt(1).packet()->cmd);

    ZL8_EVENT_IN in;
    std::memset(&in, 0, sizeof(in));
    TestArray info(10, 24);
    std::vector<U8> desc(108, 0), det(58, 0), fmt(28, 0);
    U32 sizes[3] = {100, 50, 20};
    std::vector<U8>* recs[3] = {&desc, &det, &fmt};
    for (int i = 0; i < 3; ++i) std::memcpy(recs[i]->data() + 4, &sizes[i], 4);
    ASSERT_EQ(0, fa->getEventLog(0, &in, info.as<ZL8_EVENT_INFO_LIST>(),
                                 reinterpret_cast<ZL8_EVENT_DESCRIPTION_LIST*>(desc.data()),
                                 reinterpret_cast<ZL8_EVENT_ARG_DETAIL_LIST*>(det.data()),
                                 reinterpret_cast<ZL8_EVENT_FORMAT_STRING_LIST*>(fmt.data())));
    EXPECT_EQ((std::vector<U32>{16, 248, 108, 58, 28}), lengths(pkt(2), 0));
    EXPECT_EQ(16u, in.header.availableSizeInBytes);
}

TEST_F(AdapterImages, DiagnosticBuffers) {
    ZL8_HOST_DIAG_BUFFER_STATUS* st = nullptr;
    FakeZlAnswer three;
    std::vector<U8> body(16, 0);
    std::vector<U8> h = arrayHdr(3, 1, 24);
    std::copy(h.begin(), h.end(), body.begin() + 8);
    three.fill[0] = body;
    fake->push(three);
    ASSERT_EQ(0, fa->getDiagBufferQuery(0, &st));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{40}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{88}), lengths(pkt(1), 0));
    zla::release(st);

    ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT in;
    std::memset(&in, 0, sizeof(in));
    in.length = 4096;
    std::vector<U8> out(4096 + 16);
    ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* pin = &in;
    ZL8_GENERIC_DATA_T* pout = reinterpret_cast<ZL8_GENERIC_DATA_T*>(out.data());
    ASSERT_EQ(0, fa->getDiagBufferRead(0, &pin, &pout));
    EXPECT_EQ((std::vector<U32>{24, 4107}), lengths(pkt(2), 0));

    ASSERT_EQ(0, fa->issueDiagBufferRegister(0, 2));
    EXPECT_EQ(2, pkt(3).buffers[0][13]);
    ASSERT_EQ(0, fa->issueDiagBufferRefresh(0, 5));
    EXPECT_EQ(5, pkt(4).buffers[0][8]);
}

TEST_F(AdapterImages, ComponentUploadReadsTheAnnouncedSize) {
    ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T req;
    std::memset(&req, 0, sizeof(req));
    FakeZlAnswer hdr;
    std::vector<U8> h(28, 0);
    U32 size = 5000;
    std::memcpy(&h[24], &size, 4);
    hdr.fill[1] = h;
    fake->push(hdr);
    U8* img = nullptr;
    ASSERT_EQ(0, fa->uploadComponentImage(0, &req, &img));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ((std::vector<U32>{16, 256}), lengths(pkt(0), 0));
    EXPECT_EQ((std::vector<U32>{16, 5000}), lengths(pkt(1), 0));
    ASSERT_NE(nullptr, img);
    zla::release(img);
}

}  // namespace
