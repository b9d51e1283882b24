// The answers to HELP at the prompt, laid out as lines for a given width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_text.h"

// The topic a request names: the text after HELP without the blanks around
// it, runs of blanks as one, letters in upper case and a control character
// in caret notation (Ctrl+U as ^U).
std::string HelpTopicName(std::string_view request);
// The topic of that name, or nullptr.
const HelpTopic* FindHelpTopic(std::string_view name);
// The topics whose names are fewest edits away from the name, at most
// `count`, nearest first.
std::vector<std::string_view> NearestHelpTopics(std::string_view name, std::size_t count);
// A text wrapped at its blanks to lines of at most `width` columns, the first
// after `indent` blanks and the others after `hang`; a word longer than a
// line is cut.
std::vector<std::string> WrapHelpLine(const HelpLine& line, std::size_t width);
// The lines that answer the text after HELP at a terminal `width` columns
// wide: the topic's text, or for an unknown topic what the nearest are.
std::vector<std::string> HelpAnswer(std::string_view request, std::size_t width);
