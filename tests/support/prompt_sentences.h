#pragma once
// The German sentences of the spoken prompts as the installation speaks
// them: resources/prompts/de.tsv, one prompt a line, its name (without
// ".wav"), a tab and the sentence; lines starting with "#" are comments.
// For tests that check what a prompt played in some set-up says.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace prompt_sentences {

// Name → sentence of every prompt of the list.
std::map<std::string, std::string> all();

// The sentence of a prompt given by its file name or path
// (".../02_msg_nothing_found.wav" or "02_msg_nothing_found"); empty for a
// prompt the list does not hold.
std::string of(std::string_view prompt);

// The prompts among the given ones whose sentence holds one of the words,
// each with its sentence ("name: sentence"), for a test's message.
std::vector<std::string> saying_any(const std::vector<std::string>& prompts, const std::vector<std::string>& words);

}  // namespace prompt_sentences
