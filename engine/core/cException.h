#pragma once
// The one exception type of the game: thrown only while the graphics device is set up and caught
// by the program entry, which shows the message and ends.
#include <cwchar>

class cException {
public:
    static constexpr int MESSAGE_SIZE = 512;

    // A null message becomes the generic closing text; longer messages are cut to fit.
    explicit cException(const wchar_t* message);

    const wchar_t* GetMessageText() const { return m_message; }

private:
    wchar_t m_message[MESSAGE_SIZE];
};
