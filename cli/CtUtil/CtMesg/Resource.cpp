// Status texts by code and the replacement of the vocabulary placeholders.
#include "cli/CtUtil/CtMesg/Resource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgTable.h"

// Turns a status code or a caller's text into a finished message. getCliMessage finds the
// template, swaps bracketed placeholders for words held in the fields, and leaves the result in
// msgbuf. That buffer belongs to the one shared instance, so the next call overwrites it and a
// caller that keeps the text must copy it.
Resource* gResStr = nullptr;

namespace {

// Placeholder and the Resource field that supplies its word, in replacement order.
struct KeywordReplace {
    const char* placeholder;
    // A pointer to member lets the static table name a field without an instance; the word is read
    // at replacement time.
    const char* Resource::*word;
};

const KeywordReplace CliKeywordReplaceList[] = {
    {"[STR_CTRL_OBJ]", &Resource::STR_CTRL_OBJ},
    {"[STR_VD_OBJ]", &Resource::STR_VD_OBJ},
    {"[STR_VD_DET_OBJ]", &Resource::STR_VD_DET_OBJ},
    {"[STR_VDS_DET_OBJ]", &Resource::STR_VDS_DET_OBJ},
    {"[STR_DG_OBJ]", &Resource::STR_DG_OBJ},
    {"[STR_DGS_OBJ]", &Resource::STR_DGS_OBJ},
    {"[STR_DRIVEGROUP_OBJ]", &Resource::STR_DRIVEGROUP_OBJ},
    {"[STR_PD_OBJ]", &Resource::STR_PD_OBJ},
    {"[STR_RECON_OBJ]", &Resource::STR_RECON_OBJ},
    {"[STR_OBJ_SPARE]", &Resource::STR_OBJ_SPARE},
    {"[STR_OBJ_HOTSPARE]", &Resource::STR_OBJ_HOTSPARE},
    {"[STR_JBOD_OBJ]", &Resource::STR_JBOD_OBJ},
    {"[STR_OBJ_PI]", &Resource::STR_OBJ_PI},
    {"[STR_OBJ_BBU]", &Resource::STR_OBJ_BBU},
    {"[STR_OBJ_MIGRATE]", &Resource::STR_OBJ_MIGRATE},
};
// Adding or dropping a row stops the build until this count is changed too.
static_assert(sizeof(CliKeywordReplaceList) / sizeof(CliKeywordReplaceList[0]) == 15,
              "the vocabulary has fifteen placeholders");

} // namespace

Resource::Resource()
    : STR_VD_OBJ("VD"),
      STR_VD_DET_OBJ("Virtual Drive"),
      STR_VDS_DET_OBJ("Virtual Drives"),
      STR_RECON_OBJ("Reconstruction"),
      STR_DG_OBJ("Drive Group"),
      STR_DGS_OBJ("drive groups"),
      STR_DRIVEGROUP_OBJ("DriveGroup"),
      STR_CTRL_OBJ("Controller"),
      STR_EPD_OBJ("EPD"),
      STR_JBOD_OBJ("JBOD"),
      STR_PD_OBJ("PD"),
      STR_OBJ_SPARE("Hot Spare"),
      STR_OBJ_HOTSPARE("HotSpare"),
      STR_OBJ_PI("Data Protection"),
      STR_OBJ_BBU("BBU"),
      STR_OBJ_MIGRATE("Migrate"),
      oemCheck(0)
{
    msgbuf[0] = '\0';
}

Resource* Resource::getInstance()
{
    static Resource instance;
    return &instance;
}

void Resource::setOemString(int code)
{
    oemCheck = code;
}

const char* Resource::findCliText(int clistat)
{
    const CliZfiMsg* first = CliStringMsg;
    const CliZfiMsg* last = CliStringMsg + CliStringMsgCount;
    // The binary search needs ascending codes. It stops at the first row not below the code, so
    // with rows 2305 and 2310 a search for 2308 lands on 2310, which the equality test below
    // rejects.
    const CliZfiMsg* it = std::lower_bound(first, last, clistat,
        [](const CliZfiMsg& row, int code) { return row.cliStat < code; });
    if (it == last || it->cliStat != clistat)
        return nullptr;
    return it->message;
}

char* Resource::getCliMessage(int clistat, const char* PtrInputString)
{
    // Cleared before the input is read, so PtrInputString must not be an earlier result of this
    // method.
    msgbuf[0] = '\0';
    const char* text = PtrInputString ? PtrInputString : findCliText(clistat);
    if (!text)
        return msgbuf;

    std::string work(text);
    for (const KeywordReplace& kw : CliKeywordReplaceList) {
        const size_t plen = std::strlen(kw.placeholder);
        const char* word = this->*kw.word;
        size_t pos;
        // Each search restarts at the beginning, so a word must never contain its own placeholder
        // or the loop would not end.
        while ((pos = work.find(kw.placeholder)) != std::string::npos)
            work.replace(pos, plen, word);
    }

    // The buffer keeps at most 349 characters; a longer text is cut there.
    const size_t n = std::min(work.size(), sizeof(msgbuf) - 1);
    std::memcpy(msgbuf, work.data(), n);
    msgbuf[n] = '\0';
    return msgbuf;
}
