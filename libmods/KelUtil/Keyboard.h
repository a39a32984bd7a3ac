// Keyboard service: the pause between pages of output.
#pragma once

// Abstract keyboard; getInstance gives the process-wide one.
class Keyboard
{
public:
    // Prints the line "Press Enter to continue" on standard output, then reads one
    // character from standard input and returns it (EOF when the input is exhausted).
    virtual int getch() const = 0;
    virtual ~Keyboard() {}

    // The process-wide keyboard, created at the first call and destroyed at exit.
    static Keyboard* getInstance();
};

// The keyboard of this platform: standard input, terminal mode left as it is,
// so the user ends a pause with the Enter key.
class LinuxKeyboard : public Keyboard
{
public:
    int getch() const override;
};
