/*
 * Copies the message into the fixed buffer, cut to 511 units plus the terminator.
 */
#include "engine/core/cException.h"

cException::cException(const wchar_t* message) {
    if (!message) message = L"Unknown exception. Closing Application";
    int i = 0;
    for (; message[i] && i < MESSAGE_SIZE - 1; ++i) m_message[i] = message[i];
    m_message[i] = 0;
}
