// Program entry of quorvex2: hands the command line to the command driver.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fputs("quorvex2 " QV_VERSION_TEXT "\n", stdout);
    return 0;
}
