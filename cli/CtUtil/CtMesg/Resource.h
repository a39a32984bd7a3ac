// The message resource: the vocabulary words and status texts by code.
#pragma once

// Status texts by code with the vocabulary placeholders replaced, and the
// words of the one vocabulary of this system. One instance per process.
class Resource {
public:
    // The process-wide instance, created on first use.
    static Resource* getInstance();

    virtual ~Resource() {}

    // Records the controller's vocabulary code; the words stay the standard ones.
    void setOemString(int code);

    // The text for status `clistat`, or `PtrInputString` when that is not null,
    // with every placeholder replaced by its word. A code without a text gives
    // the empty text. The result lives in msgbuf until the next call.
    char* getCliMessage(int clistat, const char* PtrInputString);

    // The raw text of `clistat` without replacement, or null when it has none.
    static const char* findCliText(int clistat);

    char msgbuf[350];

    const char* STR_VD_OBJ;
    const char* STR_VD_DET_OBJ;
    const char* STR_VDS_DET_OBJ;
    const char* STR_RECON_OBJ;
    const char* STR_DG_OBJ;
    const char* STR_DGS_OBJ;
    const char* STR_DRIVEGROUP_OBJ;
    const char* STR_CTRL_OBJ;
    const char* STR_EPD_OBJ;
    const char* STR_JBOD_OBJ;
    const char* STR_PD_OBJ;
    const char* STR_OBJ_SPARE;
    const char* STR_OBJ_HOTSPARE;
    const char* STR_OBJ_PI;
    const char* STR_OBJ_BBU;
    const char* STR_OBJ_MIGRATE;

    int oemCheck;

private:
    Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
};

// The message resource, set by dispatch before any command runs.
extern Resource* gResStr;
