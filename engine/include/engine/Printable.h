// Text from outside (a file name, a script line) quoted in a message of one
// line: control bytes and bytes that are not UTF-8 are shown as \xHH, so a
// newline cannot split the message and nothing invisible or raw reaches the
// terminal. Valid UTF-8 characters other than controls stay as they are.
#pragma once
#include <string>

namespace engine {

std::string printable(const std::string& text);

} // namespace engine
