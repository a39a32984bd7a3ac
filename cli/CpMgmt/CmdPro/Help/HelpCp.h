// The help command: usage lines and description pages for every command
// shape, filtered and completed for the controller the command names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/List/list.h"
#include "wire/Records.h"

class Controller;
class CpControllerMgmt;
class CpController;
template <class T>
class ArrayList;

// Fixed-role tags of the help database (token numbers of the language).
constexpr unsigned int HELP_TAG_DETAILED = 611;  // description page
constexpr unsigned int HELP_TAG_CMDSYTX = 612;   // usage line
constexpr unsigned int HELP_TAG_ANY = 464;       // "*": ignored by the tag test

class HelpCp : public CommandProcessor, public CLIHelper {
public:
    typedef UTILS::List<unsigned int> TAGS_LIST;

    // The tags of one entry, in the order given.
    class htags {
    public:
        // `count` token numbers follow.
        htags(int count, ...);
        // The first `count` numbers of `tags`, stopping at a 0.
        htags(const U16* tags, size_t count);
        htags(const htags& other);
        htags& operator=(const htags& other);
        ~htags();

        bool contains(unsigned int tag) const;
        unsigned int getCount() const { return list_->getCount(); }
        const TAGS_LIST& list() const { return *list_; }

    private:
        TAGS_LIST* list_;
    };

    // One entry of the help database.
    class HelpNode {
    public:
        HelpNode(const htags& t, const char* text);
        HelpNode(const htags& t, const char* text, U32 supportedToken);
        HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem);
        HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem, U32 helpId);
        HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem, U32 helpId, bool strMod);
        ~HelpNode();

        htags tags;
        const char* str;
        U32 supported_token;  // processor that must be registered; 0: none
        U32 OEM;              // 0 or 255; not used by the lookup
        U32 cmdHelpId;        // support filter id; 0: none
        bool isStrModNeeded;  // the text holds placeholders
    };

    explicit HelpCp(U16 controllerType);
    ~HelpCp() override;

    static HelpCp* create(U16 controllerType);
    static TokenIdList* getSupportedTokenId();

    int process(CpController* controller, ParsedObject* command) override;

    // The help database, built on the first call; `size` gets its size in
    // bytes (entries times the size of one entry).
    HelpNode* CreateHelpDB(size_t& size);

    // Whether the current controller supports the commands of a filter id.
    bool verfiyCommandSupport(unsigned int helpId) const;
    // The text with every placeholder replaced for the current controller;
    // valid until the next call.
    const char* getHelpMessage(const char* text);

    // Every typed tag but "*" is among the entry's tags.
    static bool isTagsInNode(const TAGS_LIST& typed, const HelpNode& node);
    // The entry is hidden for the current controller.
    bool isNotSupported(const HelpNode& node) const;
    static bool isHelpSyntax(const HelpNode& node);
    // Exactly one shown entry matches and the usage tag was typed: the usage
    // tag becomes the page tag and *predicted is set.
    bool predictVerbose(TAGS_LIST& typed, bool* predicted);
    // Turns the first page tag back into the usage tag.
    static bool removeVerbose(TAGS_LIST& typed);
    static bool isDetailed(const TAGS_LIST& typed);
    // Prints one text with the program name for each "%s", expanded first
    // when asked.
    void print_translate_oem_names(const char* text, bool expand);

    // The capability copies of the current controller; all-ones without one.
    ZR8_CTRL_STATIC_INFO* ctrlStat;
    ZR8_CTRL_STATIC_INFO* populatedCtrlStat;
    ZR8_CTRL_DYNAMIC_INFO* ctrlDyn;
    ZR8_CTRL_DYNAMIC_INFO* populatedCtrlDyn;
    ZR8_CTRL_PROPERTIES* ctrlProp;
    ZR8_CTRL_PROPERTIES* ctrlPropPop;
    ZR8_CTRL_PROPERTIES* ctrlPropMod;
    ZR8_AUTOCFG_PROPERTIES autoCfg_;
    ZR8_AUTOCFG_PROPERTIES autoCfgPop_;
    ZR8_AUTOCFG_PROPERTIES autoCfgMod_;
    ZR8_AUTOCFG_PROPERTIES autoCfgDefault_;
    ZR8_SNAPDUMP_PROPERTIES* snapdumpProperties;
    ZR8_SNAPDUMP_PROPERTIES* snapdumpPopProperties;
    ZR8_SNAPDUMP_PROPERTIES* snapdumpModProperties;
    ZR8_CTRL_PSEC_INFO psecInfo;

    // Fills every copy the reads fill with all-ones.
    void setAllCapabilities();

private:
    // Reads the capability copies of controller `index`; false when it has
    // no data manager. *status gets the status of the last read.
    bool readController(U16 index, int* status);
    // The SAS address of controller `index` (its manufacturing page 5, read
    // once); 0 or the read's status.
    int sasAddressOf(U16 index, Controller* controller, unsigned long long* wwid);
    // Prints the general usage text.
    void printGeneralUsage();

    HelpNode* helpdb;
    size_t helpdbsz;
    std::string hlpMsgStr;
    CpControllerMgmt* CpCtrlMgmtPtr;
    ArrayList<CpController*>* cpControllerListPtr;

    struct SasAddress {
        bool read = false;
        int status = 0;
        unsigned long long wwid = 0;
    };
    std::vector<SasAddress> sasAddresses_;
};

// The general usage text ("%s" stands for the program name).
const char* helpGeneralUsageText();
