// Static construction of the writers and the shared output accumulators, and
// the static members of the writer framework.
#include "libmods/KelUtil/json/stub.h"

#include <cstring>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/json/Lwriter.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/writer.h"

std::string* g__errorDesc = nullptr;
std::string* g__OprStr = nullptr;
std::string* g__errTypeStr = nullptr;
std::string* g__cmdDescription = nullptr;
json::Array* g__arrStat = nullptr;
json::Array* g__arrObjObj = nullptr;
json::Object* g__objObj = nullptr;
json::Array* g__arrDriveStatus = nullptr;

int64_t g_lCtMgmtCtrlCnt = 0;
int64_t g_lCtMgmtCtrlCntIndex = 0;

void setNextDocumentStandalone()
{
    g_lCtMgmtCtrlCnt = 1;
    g_lCtMgmtCtrlCntIndex = 1;
}

bool DriveFull = false;

namespace json {

std::string Writer::outstr;
char Writer::string_buff[2048] = {};
uint32_t Writer::string_buff_len = 0;
FileIO* Writer::FileObj = FileIO::getInstance();
FileHandle* Writer::fh = nullptr;
uint32_t Writer::lines_per_page = 0;
uint32_t Writer::lines_done = 0;
std::string Writer::fileName;
bool Writer::is_log_file_option_selected = false;
bool Writer::output_failed = false;
bool Writer::string_buff_raw = false;
bool Writer::document_failed = false;

WriterFactory::WriterType WriterFactory::type = WriterFactory::LegacyWriter;
Writer* WriterFactory::jwriter = nullptr;
Writer* WriterFactory::lwriter = nullptr;
Writer* WriterFactory::uwriter = nullptr;

} // namespace json

void gConstructor()
{
    static bool s_built = false;
    if (s_built)
        return;
    s_built = true;

    std::memset(json::Writer::string_buff, 0, sizeof(json::Writer::string_buff));
    json::Writer::string_buff_len = 0;

    static std::string errorDesc;
    g__errorDesc = &errorDesc;
    static std::string OprStr;
    g__OprStr = &OprStr;
    static std::string errTypeStr;
    g__errTypeStr = &errTypeStr;
    static std::string cmdDescription;
    g__cmdDescription = &cmdDescription;

    static json::JWriter g__jwriter;
    static json::UnknowWriter g__uwriter;
    static json::LWriter g__lwriter;

    static json::Array arrStat;
    static json::Object objObj;
    static json::Array arrObjObj;
    static json::Array arrDriveStatus;
    g__arrStat = &arrStat;
    g__objObj = &objObj;
    g__arrObjObj = &arrObjObj;
    g__arrDriveStatus = &arrDriveStatus;

    json::WriterFactory factory(&g__jwriter, &g__lwriter, &g__uwriter);
    (void)factory;
}
