// Finding the topic of a help request and laying its text out to the
// width of the terminal.
#include "help/help.h"

#include <algorithm>
#include <cctype>

namespace {

// Narrower than this, the hanging indents leave no room for words.
constexpr std::size_t NarrowestLayout = 20;
constexpr std::size_t NearestShown = 6;
// Longer than any topic's name: what a request holds beyond it changes no
// choice of the nearest topics, only the time it takes.
constexpr std::size_t LongestCompared = 64;

// The byte position where `room` columns of UTF-8 text end (each byte that
// does not continue a character is a column), or the text's size when it is
// no wider.
std::size_t CutAfterColumns(std::string_view text, std::size_t room) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (columns == room) return i;
    ++columns;
  }
  return text.size();
}

// How much of the text goes on a line of `room` columns: up to the last
// blank that lets it fit, or all of the room when no blank does.
std::size_t LineLength(std::string_view text, std::size_t room) {
  const std::size_t cut = CutAfterColumns(text, room);
  if (cut == text.size()) return cut;
  const std::size_t blank = text.substr(0, cut + 1).rfind(' ');
  return blank == std::string_view::npos || blank == 0 ? cut : blank;
}

std::string Shown(std::string_view text) {
  std::string shown(text);
  std::replace(shown.begin(), shown.end(), HelpNonBreakingBlank, ' ');
  return shown;
}

// The fewest insertions, deletions, changes and swaps of neighbours that
// turn one name into the other (SHR is one swap from SRH).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      const bool swapped = i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1];
      if (swapped) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::vector<std::string> TopicText(const HelpTopic& topic, std::size_t width) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < topic.LineCount; ++i) {
    const std::vector<std::string> wrapped = WrapHelpLine(HelpLines[HelpTopicLines[topic.FirstLine + i]], width);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  return lines;
}

std::vector<std::string> UnknownTopic(const std::string& name, std::size_t width) {
  std::string text = "No help on \"" + name + "\". The nearest topics:";
  const std::string_view compared = std::string_view(name).substr(0, LongestCompared);
  for (std::string_view nearest : NearestHelpTopics(compared, NearestShown))
    text.append(" ").append(nearest).append(",");
  text.back() = '.';
  text += " HELP TOPICS lists them all.";
  return WrapHelpLine(HelpLine{0, 0, text.c_str()}, width);
}

}  // namespace

std::string HelpTopicName(std::string_view request) {
  std::string name;
  for (unsigned char c : request) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else if (c < 32) {
      name += '^';
      name += static_cast<char>(c + 64);
    } else {
      name += static_cast<char>(std::toupper(c));
    }
  }
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

const HelpTopic* FindHelpTopic(std::string_view name) {
  const HelpTopic* end = HelpTopics + HelpTopicCount;
  const HelpTopic* found = std::find_if(HelpTopics, end, [name](const HelpTopic& topic) { return topic.Name == name; });
  return found == end ? nullptr : found;
}

std::vector<std::string_view> NearestHelpTopics(std::string_view name, std::size_t count) {
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  for (std::size_t i = 0; i < HelpTopicCount; ++i) {
    const std::string_view topic = HelpTopics[i].Name;
    if (!topic.empty()) ranked.emplace_back(EditDistance(name, topic), topic);
  }
  const std::size_t shown = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end());
  std::vector<std::string_view> nearest;
  for (std::size_t i = 0; i < shown; ++i) nearest.push_back(ranked[i].second);
  return nearest;
}

std::vector<std::string> WrapHelpLine(const HelpLine& line, std::size_t width) {
  width = std::max(width, NarrowestLayout);
  std::vector<std::string> lines;
  std::string_view rest = line.Text;
  std::size_t indent = line.Indent;
  do {
    const std::size_t length = LineLength(rest, width - indent);
    lines.push_back(std::string(indent, ' ') + Shown(rest.substr(0, length)));
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    indent = line.Hang;
  } while (!rest.empty());
  return lines;
}

std::vector<std::string> HelpAnswer(std::string_view request, std::size_t width) {
  const std::string name = HelpTopicName(request);
  const HelpTopic* topic = FindHelpTopic(name);
  return topic != nullptr ? TopicText(*topic, width) : UnknownTopic(name, width);
}
