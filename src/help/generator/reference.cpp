// Reading the command reference into sections and blocks, and its inline
// marks into plain text.
#include "help/generator/reference.h"

#include <cctype>
#include <fstream>

#include "help/help_text.h"

namespace help_generator {

namespace {

// Turns a marked-up reference file into sections of blocks, and marked text into plain text, as
// two separate steps. ReadReference hands the lines in file order to one ReferenceReader, which
// appends to the caller's vector and keeps a pointer to the block still open, so that a later line
// can continue it. Block texts and cells keep their marks; PlainText removes them, splitting at
// backquotes so that PlainProse sees only what lies outside code spans.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The cells of a table line; a "|" after a backslash belongs to its cell.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  // Starts at 1 because the caller passes only lines that begin with "|".
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (line[i] == '|') {
      cells.push_back(Trimmed(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  // Text after the last "|" counts only if not blank: "| a | | b |" gives "a", "" and "b", with no
  // fourth cell.
  if (!Trimmed(cell).empty()) cells.push_back(Trimmed(cell));
  return cells;
}

bool IsSeparatorRow(const std::string& line) { return line.find_first_not_of("|-: ") == std::string::npos; }

void AddTableLine(Block& table, const std::string& line, int number) {
  if (table.Header.empty()) {
    table.Header = Cells(line);
  } else if (!IsSeparatorRow(line)) {
    table.Rows.push_back(Cells(line));
    table.RowLines.push_back(number);
  }
}

class ReferenceReader {
 public:
  explicit ReferenceReader(std::vector<Section>& sections) : sections_(sections) {}

  void Take(const std::string& line) {
    // Counts skipped lines too, so RowLines holds line numbers of the file, from 1.
    ++number_;
    if (StartsWith(line, "## ")) {
      sections_.push_back(Section{Trimmed(line.substr(3)), {}});
      open_ = nullptr;
    } else if (sections_.empty() || StartsWith(line, "#") || Trimmed(line).empty()) {
      open_ = nullptr;
    } else if (StartsWith(line, "|")) {
      TakeTableLine(line);
    } else if (StartsWith(line, "- ")) {
      open_ = &Open(BlockKind::ListItem);
      open_->Text = Trimmed(line.substr(2));
    } else if (open_ != nullptr && open_->Kind != BlockKind::Table) {
      open_->Text += ' ' + Trimmed(line);
    } else {
      open_ = &Open(BlockKind::Paragraph);
      open_->Text = Trimmed(line);
    }
  }

 private:
  // The push_back may move the blocks and leave open_ dangling, so callers assign the result to
  // open_ at once.
  Block& Open(BlockKind kind) {
    std::vector<Block>& blocks = sections_.back().Blocks;
    blocks.push_back(Block{});
    blocks.back().Kind = kind;
    return blocks.back();
  }

  void TakeTableLine(const std::string& line) {
    if (open_ == nullptr || open_->Kind != BlockKind::Table) open_ = &Open(BlockKind::Table);
    AddTableLine(*open_, line, number_);
  }

  std::vector<Section>& sections_;
  Block* open_ = nullptr;
  int number_ = 0;
};

bool IsEmphasisOpening(const std::string& text, std::size_t i) {
  const bool after = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(';
  return after && i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '*';
}

// The position of the "*" that closes an emphasis opened at `open`, or npos.
std::size_t EmphasisClosing(const std::string& text, std::size_t open) {
  const std::size_t close = text.find('*', open + 1);
  // Without a backquote find gives npos, which is greater than close, so the test passes.
  if (close == std::string::npos || text[close - 1] == ' ' || text.find('`', open) < close) return std::string::npos;
  const bool before = close + 1 == text.size() || std::ispunct(static_cast<unsigned char>(text[close + 1])) != 0 ||
                      text[close + 1] == ' ';
  return before ? close : std::string::npos;
}

// Text outside code spans: "**" and the "*" around an emphasised word go,
// a backslash before punctuation gives the punctuation.
std::string PlainProse(const std::string& text) {
  std::string plain;
  std::size_t pendingClose = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Tested before the single "*", so that a "**" is never taken for an emphasis mark.
    if (text.compare(i, 2, "**") == 0) {
      ++i;
    } else if (i == pendingClose) {
      pendingClose = std::string::npos;
    } else if (text[i] == '*' && IsEmphasisOpening(text, i) && EmphasisClosing(text, i) != std::string::npos) {
      // In "(*n*)" the "*" at 1 sets this to 3, where the branch above drops the closing one,
      // leaving "(n)".
      pendingClose = EmphasisClosing(text, i);
    } else if (text[i] == '\\' && i + 1 < text.size() && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
      plain += text[++i];
    } else {
      plain += text[i];
    }
  }
  return plain;
}

std::string AsAscii(const std::string& text) {
  std::string ascii;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\xe2\x89\xa0") == 0) {
      ascii += "/=";
      i += 2;
    } else {
      ascii += text[i];
    }
  }
  return ascii;
}

}  // namespace

bool ReadReference(const std::string& path, std::vector<Section>& sections, std::string& problem) {
  std::ifstream file(path);
  if (!file) {
    problem = path + ": cannot be read";
    return false;
  }
  ReferenceReader reader(sections);
  std::string line;
  while (std::getline(file, line)) {
    // On a "\r\n" file a leftover "\r" would make empty lines look filled, as Trimmed strips only
    // blanks and tabs.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader.Take(line);
  }
  if (sections.empty()) problem = path + ": no section";
  return !sections.empty();
}

std::string PlainText(const std::string& marked) {
  std::string plain;
  std::size_t at = 0;
  while (at < marked.size()) {
    const std::size_t open = marked.find('`', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : marked.find('`', open + 1);
    // A backquote without a partner stays in the text as prose.
    if (close == std::string::npos) {
      plain += PlainProse(marked.substr(at));
      break;
    }
    plain += PlainProse(marked.substr(at, open - at));
    std::string code = marked.substr(open + 1, close - open - 1);
    // LineLength in help.cpp breaks only at ' ', so the span stays whole unless it is too long for
    // a line; Shown restores the blanks.
    for (char& c : code) {
      if (c == ' ') c = HelpNonBreakingBlank;
    }
    plain += code;
    at = close + 1;
  }
  return AsAscii(plain);
}

}  // namespace help_generator
