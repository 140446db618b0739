#include "core/ErrorText.h"

namespace tavrin {

std::string errorReportText(std::string message)
{
    // Compared as an unsigned byte: every byte of a multi-byte character sorts after ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

} // namespace tavrin
