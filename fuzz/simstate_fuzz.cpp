// Fuzz target: the simulator's own inputs. Byte 0 of the input picks the
// reader, modulo 4: 0, the state file reader (the rest is a state file at
// the state path: opened, imported in place of the database on first use,
// every controller read, saved back); 2, "qvsim import FILE" (the rest is
// the file), then "qvsim export" of what was imported; 1 and 3, the values
// of "qvsim set" (the rest is PATH, a NUL byte, and VALUE, set in the
// default system, with "--text" for 3).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/fixtures/Systems.h"
#include "sim/tool/ToolCommands.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::silenceOutput();
    qvfuzz::installState("simstate-state.db", qvsim::buildDefaultSystem());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] & 3;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode == 0) {
        const std::string path = qvfuzz::workFile("read-state.json");
        // A database left by the last input, with its log, goes first.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
        if (!qvfuzz::writeFile(path, data + 1, size - 1))
            return 0;
        qvsim::StateStore st;
        if (st.open(path, qvsim::simStoreModel(), false) == qvsim::StoreStatus::Ok) {
            qvsim::Json& s = st.state();
            (void)s.dump();
            st.save(s);
        }
        st.close();
        return 0;
    }
    qvfuzz::resetState();
    if (mode == 2) {
        const std::string file = qvfuzz::workFile("import.json");
        if (!qvfuzz::writeFile(file, data + 1, size - 1))
            return 0;
        if (qvsim::cmdImport({file}) == 0)
            qvsim::cmdExport({qvfuzz::workFile("export.json")});
        return 0;
    }
    const size_t nul = rest.find('\0');
    std::vector<std::string> args;
    if (mode == 3)
        args.push_back("--text");
    args.push_back(rest.substr(0, nul));
    args.push_back(nul == std::string::npos ? std::string() : rest.substr(nul + 1));
    qvsim::cmdSet(args);
    return 0;
}
