// Builds the help texts from the command reference: every table row and
// paragraph becomes lines, every name a row or paragraph gives becomes a
// topic that gathers them under their sections' headings, every section is a
// topic of its own, and the answer to HELP alone is the reference's first
// two points, its section on leaving and what it says of HELP; HELP TOPICS
// lists the sections and every other name.
// Usage: vinkx_help_generator commands.md help_text.cpp
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "help/generator/reference.h"
#include "help/generator/topic_names.h"
#include "help/help_text.h"

namespace help_generator {

namespace {

struct Line {
  int Indent;
  int Hang;
  std::string Text;
};

// What a topic shows from one section: a row of a table or a paragraph.
struct Item {
  std::size_t Section;
  std::size_t Block;
  bool IsRow;
  std::vector<std::size_t> Lines;
};

using Lines = std::vector<std::size_t>;

class HelpBuilder {
 public:
  explicit HelpBuilder(const std::vector<Section>& sections) : sections_(sections) { blank_ = AddLine(0, 0, ""); }

  bool Build(std::string& problem) {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
      if (!TakeSection(s, problem)) return false;
    }
    AddMentions();
    if (!BuildIntroduction(problem)) return false;
    if (pool_.size() > MostLines) problem = "more lines than a topic can refer to";
    return pool_.size() <= MostLines;
  }

  void Write(std::ostream& out) const {
    out << "// Generated from doc/commands.md at build time; edit that file instead.\n"
        << "#include \"help/help_text.h\"\n\nextern const HelpLine HelpLines[] = {\n";
    for (const Line& line : pool_) {
      out << "    {" << line.Indent << ", " << line.Hang << ", " << Quoted(line.Text) << "},\n";
    }
    out << "};\n\nextern const uint16_t HelpTopicLines[] = {\n";
    for (const auto& [name, lines] : topics_) {
      out << "   ";
      for (std::size_t line : lines) out << ' ' << line << ',';
      out << "\n";
    }
    out << "};\n\nextern const HelpTopic HelpTopics[] = {\n";
    std::size_t first = 0;
    for (const auto& [name, lines] : topics_) {
      out << "    {" << Quoted(name) << ", " << first << ", " << lines.size() << "},\n";
      first += lines.size();
    }
    out << "};\n\nextern const std::size_t HelpTopicCount = " << topics_.size() << ";\n";
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        quoted += '\\';
        quoted += static_cast<char>(c);
      } else if (c < 32 || c >= 127) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        quoted += octal;
      } else {
        quoted += static_cast<char>(c);
      }
    }
    return quoted + "\"";
  }

  std::size_t AddLine(int indent, int hang, const std::string& text) {
    pool_.push_back(Line{indent, hang, text});
    return pool_.size() - 1;
  }

  // Two columns make one text ("EX$$  write out ..."); more give the first
  // cell and then each other cell under its column's name.
  Lines RowLines(const Block& table, const std::vector<std::string>& row) {
    if (table.Header.size() == 2 && row.size() >= 2) {
      return {AddLine(0, 4, PlainText(row[0]) + "  " + PlainText(row[1]))};
    }
    Lines lines = {AddLine(0, 0, PlainText(row[0]))};
    for (std::size_t column = 1; column < row.size() && column < table.Header.size(); ++column) {
      if (row[column].empty()) continue;
      lines.push_back(AddLine(4, 6, PlainText(table.Header[column]) + ": " + PlainText(row[column])));
    }
    return lines;
  }

  Lines BlockLines(const Block& block) {
    if (block.Kind == BlockKind::ListItem) return {AddLine(0, 2, "- " + PlainText(block.Text))};
    return {AddLine(0, 0, PlainText(block.Text))};
  }

  // A paragraph that ends with a colon just before a table introduces it.
  std::size_t CaptionOf(std::size_t s, std::size_t b) const {
    if (b == 0) return NoCaption;
    const Block& before = sections_[s].Blocks[b - 1];
    const bool caption = before.Kind == BlockKind::Paragraph && !before.Text.empty() && before.Text.back() == ':';
    return caption ? b - 1 : NoCaption;
  }

  bool TakeSection(std::size_t s, std::string& problem) {
    const Section& section = sections_[s];
    headings_.push_back(AddLine(0, 0, section.Heading));
    blockLines_.emplace_back();
    Lines& whole = topics_[SectionName(section.Heading)];
    whole = {headings_.back(), blank_};
    for (std::size_t b = 0; b < section.Blocks.size(); ++b) {
      if (b > 0) whole.push_back(blank_);
      if (!TakeBlock(s, b, whole, problem)) return false;
    }
    return true;
  }

  bool TakeBlock(std::size_t s, std::size_t b, Lines& whole, std::string& problem) {
    const Block& block = sections_[s].Blocks[b];
    if (block.Kind != BlockKind::Table) {
      const Lines lines = BlockLines(block);
      blockLines_.back().push_back(lines);
      whole.insert(whole.end(), lines.begin(), lines.end());
      mentions_.push_back(Item{s, b, false, lines});
      return true;
    }
    blockLines_.back().emplace_back();
    for (std::size_t r = 0; r < block.Rows.size(); ++r) {
      const Lines lines = RowLines(block, block.Rows[r]);
      whole.insert(whole.end(), lines.begin(), lines.end());
      const std::vector<std::string> names = RowNames(block.Rows[r].empty() ? "" : block.Rows[r][0]);
      if (names.empty()) {
        problem = "line " + std::to_string(block.RowLines[r]) + ": a table row that names no topic";
        return false;
      }
      for (const std::string& name : names) items_[name].push_back(Item{s, b, true, lines});
    }
    return true;
  }

  // A paragraph joins the topics that rows of its own section give, and HELP;
  // elsewhere a name in running text is an aside (`/tmp`, `0`-`9`, a
  // condition letter).
  void AddMentions() {
    for (const Item& mention : mentions_) {
      const Block& block = sections_[mention.Section].Blocks[mention.Block];
      for (const std::string& name : MentionedNames(block.Text)) {
        const auto topic = items_.find(name);
        if (topic != items_.end() && HasRowIn(topic->second, mention.Section)) {
          InsertInOrder(topic->second, mention);
        } else if (name == "HELP") {
          items_[name].push_back(mention);
        }
      }
    }
  }

  static bool HasRowIn(const std::vector<Item>& items, std::size_t section) {
    return std::any_of(items.begin(), items.end(),
                       [section](const Item& item) { return item.IsRow && item.Section == section; });
  }

  static void InsertInOrder(std::vector<Item>& items, const Item& item) {
    auto at = items.begin();
    while (at != items.end() &&
           (at->Section < item.Section || (at->Section == item.Section && at->Block < item.Block))) {
      ++at;
    }
    items.insert(at, item);
  }

  // The items of one name, each section's under its heading; the rows of a
  // table follow one another, after the paragraph that introduces the table.
  Lines TopicLines(const std::vector<Item>& items) const {
    Lines lines;
    const Item* previous = nullptr;
    for (const Item& item : items) {
      const bool newSection = previous == nullptr || previous->Section != item.Section;
      const bool sameTable = !newSection && previous->IsRow && item.IsRow && previous->Block == item.Block;
      std::size_t caption = item.IsRow && !sameTable ? CaptionOf(item.Section, item.Block) : NoCaption;
      const bool afterCaption = !newSection && !previous->IsRow && previous->Block == caption;
      if (afterCaption) caption = NoCaption;
      if (newSection) {
        if (previous != nullptr) lines.push_back(blank_);
        lines.insert(lines.end(), {headings_[item.Section], blank_});
      } else if (!sameTable && !afterCaption) {
        lines.push_back(blank_);
      }
      if (caption != NoCaption) {
        const Lines& captionLines = blockLines_[item.Section][caption];
        lines.insert(lines.end(), captionLines.begin(), captionLines.end());
      }
      lines.insert(lines.end(), item.Lines.begin(), item.Lines.end());
      previous = &item;
    }
    return lines;
  }

  std::string SectionList() const {
    std::string list = "The sections:";
    for (std::size_t s = 0; s < sections_.size(); ++s) list += (s == 0 ? " " : ", ") + sections_[s].Heading;
    return list + ".";
  }

  std::string NameList() const {
    std::string list = "The commands, keys, flags, constructs and codes:";
    for (const auto& [name, items] : items_) list += " " + name;
    return list;
  }

  bool BuildIntroduction(std::string& problem) {
    Lines intro;
    std::size_t points = 0;
    for (std::size_t b = 0; b < sections_[0].Blocks.size() && points < 2; ++b) {
      if (sections_[0].Blocks[b].Kind != BlockKind::ListItem) continue;
      const Lines& lines = blockLines_[0][b];
      intro.insert(intro.end(), lines.begin(), lines.end());
      ++points;
    }
    const auto leaving = topics_.find("LEAVING");
    const auto help = items_.find("HELP");
    if (points < 2 || leaving == topics_.end() || help == items_.end()) {
      problem = "the first section needs two points, a section Leaving and a paragraph on HELP";
      return false;
    }
    // The heading of the section on leaving, and its text without the blank line after the heading.
    intro.insert(intro.end(), {blank_, leaving->second.front()});
    intro.insert(intro.end(), leaving->second.begin() + 2, leaving->second.end());
    for (const Item& item : help->second) {
      intro.push_back(blank_);
      intro.insert(intro.end(), item.Lines.begin(), item.Lines.end());
    }
    for (const auto& [name, items] : items_) topics_[name] = TopicLines(items);
    if (!topics_.emplace("TOPICS", Lines{}).second) {
      problem = "a row names TOPICS, the name of the list of topics";
      return false;
    }
    topics_[""] = intro;
    topics_["TOPICS"] = {AddLine(0, 0, SectionList()), blank_, AddLine(0, 0, NameList())};
    return true;
  }

  static constexpr std::size_t NoCaption = static_cast<std::size_t>(-1);
  static constexpr std::size_t MostLines = 65536;  // a topic's lines are 16-bit indices

  const std::vector<Section>& sections_;
  std::vector<Line> pool_;
  std::size_t blank_ = 0;
  Lines headings_;                              // by section
  std::vector<std::vector<Lines>> blockLines_;  // by section and block; empty for a table
  std::vector<Item> mentions_;                  // every paragraph and list item
  std::map<std::string, std::vector<Item>> items_;
  std::map<std::string, Lines> topics_;
};

}  // namespace

}  // namespace help_generator

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " commands.md help_text.cpp\n";
    return 2;
  }
  std::vector<help_generator::Section> sections;
  std::string problem;
  help_generator::HelpBuilder builder(sections);
  if (!help_generator::ReadReference(argv[1], sections, problem) || !builder.Build(problem)) {
    std::cerr << argv[1] << ": " << problem << "\n";
    return 1;
  }
  std::ofstream out(argv[2]);
  builder.Write(out);
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
