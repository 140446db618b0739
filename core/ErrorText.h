// The text the error report shows for a failure.
#pragma once

#include <string>

namespace tavrin {

// The message with a full stop added when its last character sorts after ".".
std::string errorReportText(std::string message);

} // namespace tavrin
