// HELP at the prompt.
#pragma once

// Types the help that the first line of the string asks for (the line at
// positions 0 to WritePosition - 1 of CommandBuffer, beginning with HELP).
void AnswerHelpRequest();
