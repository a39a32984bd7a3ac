// Operating-system services behind one interface; SystemVmware is the
// implementation for the platform. The tool uses the OS version and the
// host name; the other operations keep fixed, simple behaviour.
#pragma once

#include <netinet/in.h>
#include <string>

#include "libmods/KelUtil/Types.h"

class System {
public:
    // The process-wide implementation (created on first use).
    static System* getInstance();
    // Puts `replacement` in the place of the implementation (null restores
    // the platform's) and answers the one it replaced; tests replace the
    // waits this way.
    static System* replaceInstance(System* replacement);
    // The host's pause that sysSleep waits through (milliseconds); the
    // program registers the platform's at start. Without one, sysSleep
    // sleeps on the system clock.
    typedef void (*Pause)(U32 ms);
    static void setPause(Pause pause);

    // Loads nothing: always a null handle.
    virtual void* loadLibrary(const std::string& libraryName) = 0;
    // Closes a library handle; a null handle is left alone (answers 0).
    virtual int freeLibrary(void* handle) = 0;
    // Address of a symbol of the handle, null when absent.
    virtual void* getFuncAddress(void* handle, const std::string& functionName) = 0;
    // Does nothing.
    virtual void writeLog(int priority, U32 eventId, ...) = 0;
    // Waits timeInSeconds seconds (through the registered pause, if any).
    virtual void sysSleep(U32 timeInSeconds) = 0;
    // "/usr/bin" whatever the name.
    virtual std::string getExecutablePathName(const std::string& executableName) = 0;
    // 0 with the first non-loopback IPv4 address (127.0.0.1 when none); -1
    // when the interface list cannot be read.
    virtual int getMyIpAddress(struct in_addr* inAddrPtr) = 0;
    // The variable's value, the empty string when unset.
    virtual std::string getEnv(const std::string& envVarName) = 0;
    // 0 with the node name written (at most 64 characters and the
    // terminator); otherwise the failure code, text untouched.
    virtual int getHostName(char* hostName) = 0;
    // 0 with the system name followed by the release (at most 128
    // characters); otherwise the failure code, text untouched.
    virtual int getOSVersion(char* osName) = 0;
    // Write nothing, answer 0.
    virtual int getDriverVersion(char* strBuf, U8 ctrlId) = 0;
    virtual int getDriverName(char* strBuf, U8 ctrlId) = 0;
    virtual ~System() {}
};

class SystemVmware : public System {
public:
    void* loadLibrary(const std::string& libraryName) override;
    int freeLibrary(void* handle) override;
    void* getFuncAddress(void* handle, const std::string& functionName) override;
    void writeLog(int priority, U32 eventId, ...) override;
    void sysSleep(U32 timeInSeconds) override;
    std::string getExecutablePathName(const std::string& executableName) override;
    int getMyIpAddress(struct in_addr* inAddrPtr) override;
    std::string getEnv(const std::string& envVarName) override;
    int getHostName(char* hostName) override;
    int getOSVersion(char* osName) override;
    int getDriverVersion(char* strBuf, U8 ctrlId) override;
    int getDriverName(char* strBuf, U8 ctrlId) override;
};
