// WRITE BUFFER microcode download of the simulated drives and SES devices.
#include "sim/drives/FirmwareDownload.h"

#include <algorithm>
#include <cstring>

#include "sim/core/Hex.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

const char kMagic[8] = {'Q', 'V', 'S', 'I', 'M', 'F', 'W', '1'};


// The revision an image header names, or "" when the header is not one.
std::string revisionOf(const std::vector<uint8_t>& header, uint32_t* length) {
  if (header.size() < kSimImageHeaderBytes || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return "";
  *length = wire::loadBe32(header.data() + 12);
  return std::string(reinterpret_cast<const char*>(header.data() + 8), 4);
}

ScsiResult invalidParameter() { return drive::check(scsi::SENSE_INVALID_FIELD_IN_PARAMETERS); }
ScsiResult invalidCdb() { return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB); }

}  // namespace

std::vector<uint8_t> simFirmwareImage(const std::string& revision, uint32_t length) {
  length = std::max(length, kSimImageHeaderBytes);
  std::vector<uint8_t> img(length, 0);
  for (uint32_t i = kSimImageHeaderBytes; i < length; ++i) img[i] = static_cast<uint8_t>(i * 7 + 1);
  std::memcpy(img.data(), kMagic, sizeof kMagic);
  for (size_t i = 0; i < 4; ++i) img[8 + i] = i < revision.size() ? static_cast<uint8_t>(revision[i]) : ' ';
  wire::storeBe32(img.data() + 12, length);
  return img;
}

ScsiResult writeBufferCommand(Json& dev, const char* revisionKey, const uint8_t* cdb, const uint8_t* data,
                              uint32_t dataLength) {
  const uint8_t mode = cdb[1] & scsi::WRITE_BUFFER_MODE_MASK;
  const uint32_t offset = wire::loadBe24(cdb + 3);
  const uint32_t length = data ? std::min(wire::loadBe24(cdb + 6), dataLength) : 0;
  ScsiResult ok;
  switch (mode) {
    case scsi::WRITE_BUFFER_DOWNLOAD_SAVE: {
      std::vector<uint8_t> head(data, data + std::min(length, kSimImageHeaderBytes));
      uint32_t total = 0;
      std::string rev = revisionOf(head, &total);
      dev.erase("fwDownload");
      if (rev.empty() || total > length) return invalidParameter();
      dev[revisionKey] = rev;
      return ok;
    }
    case scsi::WRITE_BUFFER_OFFSETS_SAVE:
    case scsi::WRITE_BUFFER_OFFSETS_DEFER: {
      Json& dl = dev["fwDownload"];
      if (!dl.is_object()) dl = Json::object();
      uint64_t received = offset == 0 ? 0 : getU(dl, "received");
      if (offset != received) {
        dev.erase("fwDownload");
        return invalidCdb();
      }
      std::vector<uint8_t> head;
      if (offset != 0) hexToBytes(getS(dl, "header"), &head);
      for (uint32_t i = 0; i < length && head.size() < kSimImageHeaderBytes; ++i) head.push_back(data[i]);
      received += length;
      dl["header"] = bytesToHex(head.data(), head.size());
      dl["received"] = received;
      dl["mode"] = mode;
      uint32_t total = 0;
      std::string rev = revisionOf(head, &total);
      if (head.size() >= kSimImageHeaderBytes && rev.empty()) {
        dev.erase("fwDownload");
        return invalidParameter();
      }
      if (!rev.empty() && received >= total) {
        dev.erase("fwDownload");
        if (mode == scsi::WRITE_BUFFER_OFFSETS_SAVE)
          dev[revisionKey] = rev;
        else
          dev["pendingFirmware"] = rev;
      }
      return ok;
    }
    case scsi::WRITE_BUFFER_ACTIVATE_DEFERRED: {
      std::string pending = getS(dev, "pendingFirmware");
      if (pending.empty()) return drive::check(scsi::SENSE_COMMAND_SEQUENCE_ERROR);
      dev[revisionKey] = pending;
      dev.erase("pendingFirmware");
      return ok;
    }
    default:
      return invalidCdb();
  }
}

}  // namespace qvsim
