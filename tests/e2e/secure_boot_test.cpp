// The secure-boot report end to end: the current key's algorithm and the
// number of its bytes shown, which follow the algorithm's code (code 5 is
// the 4096-bit RSA key and code 6 the 3072-bit one, not in order of size).
#include <gtest/gtest.h>

#include <string>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;

class SecureBoot : public e2e::JsonCommandTest {};

TEST_F(SecureBoot, TheKeysAlgorithmAndLengthFollowItsCode)
{
    struct Case {
        int code;
        const char* name;
        size_t keyBytes;
    };
    for (const Case& k : {Case{4, "RSA2048", 256}, Case{5, "RSA4096", 512}, Case{6, "RSA3072", 384},
                          Case{7, "ECDSA_P256", 32}}) {
        ASSERT_TRUE(sim({"set", "--new", "c0/secureBoot", "{\"keyAlgo\":" + std::to_string(k.code) + "}"}));
        RunResult r;
        const Json details = qvJson({"/c0", "show", "securebootinfo"}, &r)["Response Data"]["Secure Boot Details"];
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(details["Current Key Encryption Algorithm"], k.name) << k.code;
        // Each byte as two hexadecimal digits and a blank.
        EXPECT_EQ(details["Current Key"].get<std::string>().size(), 3 * k.keyBytes) << k.code;
    }
}

}  // namespace
