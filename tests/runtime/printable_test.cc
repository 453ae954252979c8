#include "runtime/printable.h"

#include "runtime/log.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace zelkor {
namespace {

std::string Repeated(std::string_view text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(Printable, EscapesControlCharactersAndBrokenBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain --page", "plain --page"},
      {"杀码 百", "杀码 百"},
      {"\x1b]0;owned\x07", "\\e]0;owned\\x07"},
      {"a\r\nb\t", "a\\r\\nb\\t"},
      {"\x7f\\", "\\x7f\\\\"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 control character
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xe6\x9d", "\\xe6\\x9d"},  // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},  // overlong
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(Printable(typed), shown) << shown;
  // Cut at a number of characters (not bytes), before escaping.
  const std::pair<std::string, std::string> cut[] = {
      {std::string(80, '7'), std::string(80, '7')},
      {std::string(81, '7'), std::string(80, '7') + "…"},
      {std::string(79, 'a') + "杀码", std::string(79, 'a') + "杀…"},
      {std::string(79, 'a') + "\x1b[", std::string(79, 'a') + "\\e…"},
      // Stray continuation bytes show escaped, one character each.
      {std::string(81, '\x94'), Repeated("\\x94", 80) + "…"},
  };
  for (const auto& [typed, shown] : cut) EXPECT_EQ(PrintableCut(typed), shown) << shown;
}

TEST(SafeLogLine, HidesCredentialsEscapesAndCutsToBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"upstream http://user:secret@127.0.0.1:80/a@b: refused",
       "upstream http://***@127.0.0.1:80/a@b: refused"},
      {"a http://u@h/ and https://x:y@h:1?q", "a http://***@h/ and https://***@h:1?q"},
      {"http://127.0.0.1/list.xml at 09:00", "http://127.0.0.1/list.xml at 09:00"},
      {"row \x1b[31m\x1b]0;t\x07 \n", "row \\e[31m\\e]0;t\\x07 \\n"},
      {"C:\\data \\e", "C:\\data \\e"},  // backslashes kept: never escaped twice
      {std::string(1 << 20, 'x'), std::string(kMaxLogLineBytes, 'x') + "…"},
      {std::string(1 << 20, '\x1b'), Repeated("\\e", kMaxLogLineBytes / 2) + "…"},
      {Repeated("a", 1) + Repeated("码", kMaxLogLineBytes),
       Repeated("a", 1) + Repeated("码", kMaxLogLineBytes / 3) + "…"},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(SafeLogLine(line), shown) << shown;
  EXPECT_EQ(GroupedCount(699995), "699,995");
  EXPECT_EQ(GroupedCount(999), "999");
}

}  // namespace
}  // namespace zelkor
