// The host's change lock of a changing run: its folder asked of the
// platform, its wait bounded by kChangeWaitSetting, its refusals the
// catalogue's.
#include "cli/Ctm/ChangeSerialiser.h"

#include <cstdio>
#include <cstdlib>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/KelUtil/FileIO/ChangeLock.h"
#include "platform/vmksystem.h"

namespace {

constexpr unsigned kDefaultWaitMs = 60000;
// An hour: a wait the setting may ask for without the timer's arithmetic overflowing.
constexpr unsigned long kLongestWaitMs = 3600000;

ChangeLock& runLock()
{
    static ChangeLock* lock = new ChangeLock();  // lives until exit, which lets the lock go
    return *lock;
}

unsigned waitMs()
{
    const char* text = std::getenv(kChangeWaitSetting);
    if (text == nullptr || *text == '\0')
        return kDefaultWaitMs;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (*end != '\0' || text[0] == '-' || v > kLongestWaitMs)
        return kDefaultWaitMs;
    return static_cast<unsigned>(v);
}

std::string formatted(unsigned id, const std::string& a = std::string(), const std::string& b = std::string())
{
    const std::string format = CtMessage(id).getMessageString();
    char text[1024];
    std::snprintf(text, sizeof text, format.c_str(), a.c_str(), b.c_str());
    return text;
}

} // namespace

bool holdChangeLock(std::string* refusal)
{
    ChangeLock& lock = runLock();
    if (lock.held())
        return true;
    char folder[4096] = "";
    if (VmkuserSystem_RunFolder(folder, sizeof folder) != 0) {
        *refusal = formatted(MSGID_CHANGE_LOCK_NO_FOLDER);
        return false;
    }
    switch (lock.take(folder, waitMs())) {
    case ChangeLock::Held:
        return true;
    case ChangeLock::Busy:
        *refusal = formatted(MSGID_CHANGE_LOCK_BUSY);
        return false;
    case ChangeLock::Unusable:
        break;
    }
    *refusal = formatted(MSGID_CHANGE_LOCK_UNUSABLE, lock.file(), lock.error());
    return false;
}

void releaseChangeLock()
{
    runLock().release();
}
