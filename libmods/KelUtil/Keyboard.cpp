// Keyboard service: the prompt and one character from standard input.
#include "libmods/KelUtil/Keyboard.h"

#include <cstdio>

Keyboard* Keyboard::getInstance()
{
    static LinuxKeyboard s_keyboard;
    return &s_keyboard;
}

int LinuxKeyboard::getch() const
{
    std::puts("Press Enter to continue");
    return std::getchar();
}
