// Parse entry and the helpers the grammar's semantic actions are built from.
#include "cli/TknZer/Grammar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/TknZer/Scanner.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Memory.h"
#include "libmods/KelUtil/StrFunc.h"

CmdObject* cmdObjectP = nullptr;
KeyValuePairList* g_yacc_attributeListPtr = nullptr;
char* yyerror_string = nullptr;

int g_yacc_enclosure = 65535;
int g_yacc_DGCount = 0;
int g_yacc_intval = 0;

const char* const QV_E1 = "Invalid object range or count ";
const char* const QV_E2 = "Invalid object range or count";
const char* const QV_E_SAS = "Invalid sasaddress";
const char* const QV_E_SYNTAX = "Invalid Syntax";
const char* const QV_E_NEGRANGE = "syntax error, unexpected TOKEN_NEGATIVE_NUMBER ";
const char* const QV_E_TYPE = "Invalid type";
const char* const QV_E_OPTION = "Invalid command option ";

namespace {

// Remembered enclosure while no enclosure has been given in a drive list.
constexpr int kNoEnclosure = 65535;

// Limits of the object numbers.
constexpr long long kMaxControllerNumber = 511;
// Controller numbers from 252 up stand for all controllers, an address by
// SAS address and no controller; no real controller has them.
constexpr long long kMaxControllerId = 251;
constexpr long long kMaxObjectNumber = 65534;
constexpr long long kMaxSlotNumber = 65535;
constexpr long long kMaxPhyNumber = 63;
constexpr long long kMaxPhyAttributes = 255;
constexpr long long kMaxFunctionNumber = 254;
constexpr long long kMaxArraysAttributes = 255;

// Decimal value of a number text; digits beyond the 64-bit range saturate.
long long numberOf(const char* text)
{
    if (text == nullptr)
        return 0;
    return std::strtoll(text, nullptr, 10);
}

// The two ends of a range token "a-b", in increasing order. A token made of
// several ranges back to back ("1-23-4") holds a second minus sign and is
// refused.
bool rangeOf(const char* text, long long* low, long long* high)
{
    const char* dash = std::strchr(text, '-');
    if (dash == nullptr || std::strchr(dash + 1, '-') != nullptr)
        return false;
    long long a = numberOf(text);
    long long b = numberOf(dash + 1);
    if (a > b) {
        long long t = a;
        a = b;
        b = t;
    }
    *low = a;
    *high = b;
    return true;
}

// Every attribute with `key` read back as a number, the largest of them.
long long maxAttribute(int key)
{
    if (g_yacc_attributeListPtr == nullptr)
        return 0;
    KeyValueAdapter kva(*g_yacc_attributeListPtr);
    long long best = 0;
    unsigned n = kva.count(key);
    for (unsigned i = 0; i < n; ++i) {
        KeyValue* kv = kva.get(key, i);
        long long v = kv ? numberOf(kv->getstringref().c_str()) : 0;
        if (v > best)
            best = v;
    }
    return best;
}

// One item of an object number list: a single number is added as typed and
// over `singleLimit` answers E1; every element of a range is added as its
// decimal text and over `rangeLimit` answers `rangeMessage`. Each element is
// tested right after it is added, so the element over the limit is the last
// attribute when the parse ends.
const char* listItem(int key, const char* text, bool isRange, long long singleLimit,
                     long long rangeLimit, const char* rangeMessage)
{
    if (!isRange) {
        qvAttr(key, text);
        return numberOf(text) > singleLimit ? QV_E1 : nullptr;
    }
    long long low = 0;
    long long high = 0;
    if (!rangeOf(text, &low, &high))
        return QV_E_NEGRANGE;
    for (long long i = low; i <= high; ++i) {
        qvAttrNum(key, i);
        if (i > rangeLimit)
            return rangeMessage;
    }
    return nullptr;
}

// Adds one drive of a drive list.
const char* addDrive(long long slot, const char* slotText, long long encl, const char* enclText)
{
    if (slotText != nullptr)
        qvAttr(TOKEN_OBJ_PD, slotText);
    else
        qvAttrNum(TOKEN_OBJ_PD, slot);
    qvAttr(TOKEN_OBJ_ENCLOSURE, enclText);
    ++g_yacc_DGCount;
    if (slot > kMaxObjectNumber || encl > kMaxObjectNumber)
        return QV_E1;
    return nullptr;
}

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// 0x or 0X followed by exactly 16 hexadecimal digits.
bool isSasAddress(const std::string& s)
{
    if (s.size() != 18 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X'))
        return false;
    for (size_t i = 2; i < s.size(); ++i) {
        if (!isHex(s[i]))
            return false;
    }
    return true;
}

// Splits `text` at "," and calls f for every non-empty piece in order;
// stops and answers the first non-null answer of f.
template <class F>
const char* forEachPiece(const char* text, F f)
{
    if (text == nullptr)
        return nullptr;
    const char* p = text;
    while (true) {
        const char* comma = std::strchr(p, ',');
        std::string piece = comma ? std::string(p, comma - p) : std::string(p);
        if (!piece.empty()) {
            const char* e = f(piece);
            if (e)
                return e;
        }
        if (!comma)
            break;
        p = comma + 1;
    }
    return nullptr;
}

// Token texts handed to the parser during the parse under way; released
// when the parse ends (attributes hold copies).
std::vector<char*>& tokenTexts()
{
    static std::vector<char*> texts;
    return texts;
}

void releaseTokenTexts()
{
    for (char* t : tokenTexts())
        std::free(t);
    tokenTexts().clear();
}

} // namespace

const char* const DEFAULT_LOG_FILE_NAME = "QuorSAS2.log";

void qvKeepTokenText(char* text)
{
    if (text != nullptr)
        tokenTexts().push_back(text);
}

// ---------------------------------------------------------------------------
// Parse entry
// ---------------------------------------------------------------------------

void mwerror(void* /*scanner*/, const char* message)
{
    char* copy = strdup(message ? message : "");
    if (copy == nullptr)
        qvOutOfMemory();
    yyerror_string = copy;
}

TokenList* tokenizer(const char* text, CmdObject* cmd, char** errorText)
{
    cmdObjectP = cmd;
    _gbIsMWCli = true;
    // An earlier message that nobody took over is released here.
    std::free(yyerror_string);
    yyerror_string = nullptr;

    initializeLex(text ? text : "");
    void* scanner = nullptr;
    yylex_init(&scanner);
    int result = mwparse(scanner);
    if (qvScanTokenListFull()) {
        // Tokens were left out of the list: the command is refused whole,
        // whatever the grammar made of it.
        result = 1;
        char message[200];
        std::snprintf(message, sizeof(message), CtMessage(MSGID_TOO_MANY_TOKENS).getMessageString().c_str(),
                      static_cast<unsigned>(TokenList::MAX_LIST_SIZE));
        std::free(yyerror_string);
        yyerror_string = strdup(message);
        if (yyerror_string == nullptr)
            qvOutOfMemory();
    }
    if (result != 0) {
        if (errorText != nullptr) {
            *errorText = yyerror_string;
            yyerror_string = nullptr;
        }
        deleteTokenList(gLexTokenListPtr);
        gLexTokenListPtr = nullptr;
    }
    yylex_destroy(scanner);
    releaseTokenTexts();
    return gLexTokenListPtr;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

char* tostr(int n, char* buffer)
{
    std::sprintf(buffer, "%d", n);
    return buffer;
}

char* tostr(int n)
{
    static char buffer[64];
    return tostr(n, buffer);
}

char* sizeConvert(const char* number, int unitToken)
{
    static char buffer[64];
    U64 whole = 0;
    U32 fraction = 0;
    std::string copy = number ? number : "";
    ConvertDecimaltoInt(copy.c_str(), &whole, &fraction);
    bool hasFraction = copy.find('.') != std::string::npos;
    U16 unit = 0xFFFF;
    switch (unitToken) {
    case TOKEN_SZ_KB: unit = 0; break;
    case TOKEN_SZ_KIB: unit = 1; break;
    case TOKEN_SZ_MB: unit = 2; break;
    case TOKEN_SZ_MIB: unit = 3; break;
    case TOKEN_SZ_GB: unit = 4; break;
    case TOKEN_SZ_GIB: unit = 5; break;
    case TOKEN_SZ_TB: unit = 6; break;
    case TOKEN_SZ_TIB: unit = 7; break;
    default: break;
    }
    U64 blocks = 0;
    ConvertSztoBlocks(unit, whole, fraction, hasFraction, &blocks);
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(blocks));
    return buffer;
}

// ---------------------------------------------------------------------------
// Command object
// ---------------------------------------------------------------------------

void qvCommandStart()
{
    g_yacc_attributeListPtr = cmdObjectP ? cmdObjectP->getAttributeList() : nullptr;
    if (cmdObjectP)
        cmdObjectP->setMWCLI(1);
    // Drive lists of an earlier command do not count for this one.
    g_yacc_enclosure = kNoEnclosure;
    g_yacc_DGCount = 0;
}

void qvAttr(int key, const char* text)
{
    if (g_yacc_attributeListPtr == nullptr)
        return;
    KeyValue* kv = new (std::nothrow) KeyValue(static_cast<unsigned short>(key), text ? text : "");
    if (kv == nullptr)
        qvOutOfMemory();
    g_yacc_attributeListPtr->push_back(kv);
}

void qvAttrNum(int key, long long n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", n);
    qvAttr(key, buffer);
}

int qvAttrCount(int key)
{
    if (g_yacc_attributeListPtr == nullptr)
        return 0;
    KeyValueAdapter kva(*g_yacc_attributeListPtr);
    return static_cast<int>(kva.count(key));
}

void qvVerb(int verbToken)
{
    if (cmdObjectP)
        cmdObjectP->setTokenId(static_cast<unsigned short>(verbToken));
}

void qvCpid(int processorId)
{
    if (cmdObjectP)
        cmdObjectP->setCmdProcessorID(static_cast<unsigned short>(processorId));
}

void qvHelpCmd()
{
    qvVerb(TOKEN_HELP_MWCLI);
    qvCpid(TOKEN_CPID_HELP);
}

void qvObjType(int type)
{
    if (cmdObjectP)
        cmdObjectP->setObjType(type);
}

void qvJson()
{
    if (cmdObjectP)
        cmdObjectP->setPrinterType(json::WriterFactory::JSONWriter);
}

void qvPage(const char* lines)
{
    if (cmdObjectP == nullptr)
        return;
    unsigned long n = lines ? std::strtoul(lines, nullptr, 10) : 20;
    cmdObjectP->setprinterpagesize(static_cast<unsigned int>(n));
}

long long qvNum(const char* text)
{
    return numberOf(text);
}

void qvSizeAttr(const char* number, int unitToken)
{
    qvAttr(unitToken, "");
    qvAttr(TOKEN_SIZE, sizeConvert(number, unitToken));
}

void qvPowerState(int valueToken)
{
    g_yacc_intval = valueToken;
    qvAttrNum(TOKEN_PS, valueToken);
}

// ---------------------------------------------------------------------------
// Object lists
// ---------------------------------------------------------------------------

const char* qvCtrlItem(const char* text, bool isRange)
{
    return listItem(TOKEN_OBJ_CONTROLLER, text, isRange, kMaxControllerNumber, kMaxControllerNumber,
                    QV_E2);
}

const char* qvCtrlClose()
{
    return maxAttribute(TOKEN_OBJ_CONTROLLER) > kMaxControllerId ? QV_E1 : nullptr;
}

const char* qvEnclItem(const char* text, bool isRange)
{
    return listItem(TOKEN_OBJ_ENCLOSURE, text, isRange, kMaxObjectNumber, kMaxObjectNumber, QV_E2);
}

const char* qvEnclClose()
{
    return maxAttribute(TOKEN_OBJ_ENCLOSURE) > kMaxObjectNumber + 1 ? QV_E1 : nullptr;
}

const char* qvSlotItem(const char* text, bool isRange)
{
    if (!isRange) {
        qvAttr(TOKEN_OBJ_SLOT, text);
        return numberOf(text) > kMaxSlotNumber ? QV_E1 : nullptr;
    }
    long long low = 0;
    long long high = 0;
    if (!rangeOf(text, &low, &high))
        return QV_E_NEGRANGE;
    long long slots = qvAttrCount(TOKEN_OBJ_SLOT);
    for (long long i = low; i <= high; ++i) {
        qvAttrNum(TOKEN_OBJ_SLOT, i);
        if (i > kMaxObjectNumber || ++slots > kMaxSlotNumber)
            return QV_E2;
    }
    return nullptr;
}

const char* qvVdItem(const char* text, bool isRange)
{
    return listItem(TOKEN_OBJ_VD, text, isRange, kMaxObjectNumber, kMaxObjectNumber, QV_E1);
}

const char* qvDgItem(const char* text, bool isRange)
{
    return listItem(TOKEN_OBJ_DG, text, isRange, kMaxObjectNumber, kMaxObjectNumber, QV_E1);
}

const char* qvPhyItem(const char* text, bool isRange)
{
    if (!isRange) {
        // A single phy number is tested before it is added.
        if (numberOf(text) > kMaxPhyNumber || qvAttrCount(TOKEN_OBJ_PHY) > kMaxPhyAttributes)
            return QV_E1;
        qvAttr(TOKEN_OBJ_PHY, text);
        return nullptr;
    }
    return listItem(TOKEN_OBJ_PHY, text, true, kMaxPhyNumber, kMaxPhyNumber, QV_E2);
}

const char* qvFuncItem(const char* text, bool isRange)
{
    return listItem(TOKEN_OBJ_FUNC, text, isRange, kMaxFunctionNumber, kMaxFunctionNumber, QV_E1);
}

const char* qvArraysItem(const char* text, bool isRange)
{
    if (!isRange) {
        // Tested before it is added, every number of the list, not only the
        // first: drive-group numbers travel as 16-bit values, so a later
        // number over the limit would reach the hot-spare command cut short
        // and name another drive group than the one typed.
        if (numberOf(text) > kMaxObjectNumber || qvAttrCount(TOKEN_ARRAYS) > kMaxArraysAttributes)
            return QV_E1;
        qvAttr(TOKEN_ARRAYS, text);
        return nullptr;
    }
    long long low = 0;
    long long high = 0;
    if (!rangeOf(text, &low, &high))
        return QV_E_NEGRANGE;
    for (long long i = low; i <= high; ++i) {
        if (i > kMaxObjectNumber)
            return QV_E1;
        qvAttrNum(TOKEN_ARRAYS, i);
    }
    return nullptr;
}

const char* qvSasList(const char* text)
{
    return forEachPiece(text, [](const std::string& piece) -> const char* {
        if (!isSasAddress(piece))
            return QV_E_SAS;
        qvAttr(TOKEN_OBJ_SAS, piece.c_str());
        return nullptr;
    });
}

// ---------------------------------------------------------------------------
// Drive lists
// ---------------------------------------------------------------------------

void qvDriveListStart()
{
    g_yacc_DGCount = 0;
    g_yacc_enclosure = kNoEnclosure;
}

const char* qvDriveEncItem(const char* encl, const char* slot, bool isRange)
{
    // The word d in the enclosure position stands for the enclosure 65535.
    static char enc[32];
    if (encl == nullptr) {
        std::snprintf(enc, sizeof enc, "%d", kNoEnclosure);
        encl = enc;
    }
    long long e = numberOf(encl);
    g_yacc_enclosure = e > kNoEnclosure ? kNoEnclosure : static_cast<int>(e);
    if (!isRange)
        return addDrive(numberOf(slot), slot, e, encl);
    long long low = 0;
    long long high = 0;
    if (!rangeOf(slot, &low, &high))
        return QV_E_NEGRANGE;
    for (long long i = low; i <= high; ++i) {
        const char* err = addDrive(i, nullptr, e, encl);
        if (err)
            return err;
    }
    return nullptr;
}

const char* qvDriveItem(const char* slot, bool isRange)
{
    if (g_yacc_enclosure == kNoEnclosure)
        return QV_E_SYNTAX;
    char encl[16];
    tostr(g_yacc_enclosure, encl);
    long long low = numberOf(slot);
    long long high = low;
    if (isRange && !rangeOf(slot, &low, &high))
        return QV_E_NEGRANGE;
    long long drives = qvAttrCount(TOKEN_OBJ_ENCLOSURE);
    for (long long i = low; i <= high; ++i) {
        const char* err = addDrive(i, isRange ? nullptr : slot, g_yacc_enclosure, encl);
        if (err)
            return err;
        if (++drives > kMaxSlotNumber)
            return QV_E1;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

void qvNames(const char* text)
{
    forEachPiece(text, [](const std::string& piece) -> const char* {
        qvAttr(TOKEN_NAME, piece.c_str());
        return nullptr;
    });
}

void qvTag(int tag)
{
    qvAttrNum(TOKEN_HELP_TAG, tag);
}
