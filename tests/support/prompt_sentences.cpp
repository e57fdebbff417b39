/*
 * Looks up sentences in the prompt list, which is read afresh for every lookup: saying_any calls
 * of for each prompt, and of calls all. If the list can't be opened the map is empty, and each
 * sentence comes back empty.
 */
#include "support/prompt_sentences.h"

#include <fstream>

#include "support/temp_dir.h"

namespace prompt_sentences {

std::map<std::string, std::string> all() {
    std::ifstream in(source_dir() / "resources/prompts/de.tsv");
    std::map<std::string, std::string> prompts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        // A line without a tab becomes a name with an empty sentence; a repeated name keeps its
        // last sentence.
        prompts[line.substr(0, tab)] = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    }
    return prompts;
}

std::string of(std::string_view prompt) {
    // Without a slash, npos + 1 wraps to 0 and the whole name stays.
    std::string_view name = prompt.substr(prompt.find_last_of('/') + 1);
    if (name.ends_with(".wav")) name.remove_suffix(4);
    const std::map<std::string, std::string> prompts = all();
    const auto found = prompts.find(std::string(name));
    return found == prompts.end() ? std::string() : found->second;
}

std::vector<std::string> saying_any(const std::vector<std::string>& prompts, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    for (const std::string& prompt : prompts) {
        const std::string sentence = of(prompt);
        for (const std::string& word : words) {
            if (sentence.find(word) != std::string::npos) {
                found.push_back(prompt + ": " + sentence);
                // One matching word is enough, so a prompt isn't listed twice.
                break;
            }
        }
    }
    return found;
}

}  // namespace prompt_sentences
