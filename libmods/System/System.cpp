// SystemVmware: OS services over POSIX (uname, getifaddrs, dlsym, sleep).
#include "libmods/System/System.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

System* platformSystem()
{
    // The object is built on the first call, so getInstance works even from the constructors of
    // other files' static objects.
    static SystemVmware gSysLinux;
    return &gSysLinux;
}

// Not owned: whoever calls replaceInstance keeps the replacement alive for as long as it is in
// place.
System* gReplacement = nullptr;

} // namespace

System* System::getInstance()
{
    return gReplacement ? gReplacement : platformSystem();
}

System* System::replaceInstance(System* replacement)
{
    // Read through getInstance and so never null: with no replacement set it is the platform's
    // object, and handing it back later restores the earlier state.
    System* before = getInstance();
    gReplacement = replacement;
    return before;
}

void* SystemVmware::loadLibrary(const std::string& libraryName)
{
    (void)libraryName;
    return nullptr;
}

int SystemVmware::freeLibrary(void* handle)
{
    // loadLibrary hands out null handles; there is nothing to close then.
    if (handle == nullptr) {
        return 0;
    }
    return ::dlclose(handle);
}

void* SystemVmware::getFuncAddress(void* handle, const std::string& functionName)
{
    // On Linux a null handle equals RTLD_DEFAULT, so with the handle loadLibrary gives, the search
    // covers the libraries already loaded in the process.
    return ::dlsym(handle, functionName.c_str());
}

void SystemVmware::writeLog(int priority, U32 eventId, ...)
{
    (void)priority;
    (void)eventId;
}

namespace {
System::Pause gPause = nullptr;
} // namespace

void System::setPause(Pause pause) { gPause = pause; }

void SystemVmware::sysSleep(U32 timeInSeconds)
{
    // The pause takes milliseconds, ::sleep whole seconds: 3 becomes 3000 for the pause and stays
    // 3 for ::sleep.
    if (gPause != nullptr)
        gPause(timeInSeconds * 1000u);
    else
        ::sleep(timeInSeconds);
}

std::string SystemVmware::getExecutablePathName(const std::string& executableName)
{
    (void)executableName;
    return "/usr/bin";
}

int SystemVmware::getMyIpAddress(struct in_addr* inAddrPtr)
{
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return -1;
    }
    bool found = false;
    for (struct ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
        // An interface may carry no address at all, so the null test has to come before the family
        // is read.
        if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        // Loopback is told by the interface name, not by its address; the first other IPv4 entry
        // in list order wins.
        if (ifa->ifa_name != nullptr && std::strcmp(ifa->ifa_name, "lo") == 0) {
            continue;
        }
        if (inAddrPtr != nullptr) {
            std::memcpy(inAddrPtr, &reinterpret_cast<struct sockaddr_in*>(ifa->ifa_addr)->sin_addr,
                        sizeof *inAddrPtr);
        }
        found = true;
        break;
    }
    // Having no such interface is not an error: the loopback address stands in and the answer is
    // still 0. Only a failed getifaddrs gives -1, and that leaves the caller's address untouched.
    if (!found && inAddrPtr != nullptr) {
        ::inet_pton(AF_INET, "127.0.0.1", inAddrPtr);
    }
    ::freeifaddrs(list);
    return 0;
}

std::string SystemVmware::getEnv(const std::string& envVarName)
{
    // Copied into a string at once, since a later change of the environment may invalidate the
    // pointer getenv returns.
    const char* v = std::getenv(envVarName.c_str());
    return v != nullptr ? std::string(v) : std::string();
}

int SystemVmware::getHostName(char* hostName)
{
    struct utsname u;
    int rc = ::uname(&u);
    if (rc != 0) {
        return rc;
    }
    if (hostName != nullptr) {
        // The caller's buffer must hold 65 bytes: 64 characters and the terminator.
        std::snprintf(hostName, 65, "%.64s", u.nodename);
    }
    return 0;
}

int SystemVmware::getOSVersion(char* osName)
{
    struct utsname u;
    int rc = ::uname(&u);
    if (rc != 0) {
        return rc;
    }
    if (osName != nullptr) {
        // The two parts are joined without a separator, so "Linux" and "5.10.0" give
        // "Linux5.10.0". Each is cut at 64 characters, hence the 129 bytes the caller must
        // provide.
        std::snprintf(osName, 129, "%.64s%.64s", u.sysname, u.release);
    }
    return 0;
}

int SystemVmware::getDriverVersion(char* strBuf, U8 ctrlId)
{
    (void)strBuf;
    (void)ctrlId;
    return 0;
}

int SystemVmware::getDriverName(char* strBuf, U8 ctrlId)
{
    (void)strBuf;
    (void)ctrlId;
    return 0;
}
