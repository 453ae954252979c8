// Where the program's parts send the lines they log, and the one way lines
// are made safe to show before they reach a terminal or a log file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zelkor {

// Takes one line to log (no line end). An empty Log logs nothing.
using Log = std::function<void(const std::string& line)>;

// The longest line SafeLogLine makes, in bytes, its closing "…" aside: long
// enough for any line the program writes itself, short enough that a huge
// field from outside cannot flood a terminal or a log.
inline constexpr size_t kMaxLogLineBytes = 400;

// `line` as it may be shown: the user name and password of any address in
// it (scheme://user:password@host) as "***", control characters and bytes
// that are not UTF-8 escaped (see Printable; a backslash is kept, so text
// already escaped is not escaped twice), cut to kMaxLogLineBytes with a
// closing "…" when anything was cut.
[[nodiscard]] std::string SafeLogLine(std::string_view line);

// A Log that hands each line to `sink` as SafeLogLine makes it: the Log
// every part of a program is given, so that none writes a raw line.
[[nodiscard]] Log SafeLog(Log sink);

// `count` with its thousands grouped by commas ("699,995"), for counts in
// messages.
[[nodiscard]] std::string GroupedCount(size_t count);

}  // namespace zelkor
