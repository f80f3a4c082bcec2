#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;

// The game's texts in the player's language. Scenes, dialogue and code are written in the
// source language; each other language has one table (assets/strings/<code>.json) from source
// text to translation, the form translators' tools read as key/value JSON. The languages are
// listed in assets/strings/languages.json.
class StringTable {
public:
    struct Language {
        std::string code, name;
    };
    using Table = std::map<std::string, std::string, std::less<>>;

    // Reads the list and every table; each problem is reported as "<file>: <what>".
    bool Load(const Assets& assets, std::vector<std::string>& errors);

    const std::vector<Language>& languages() const { return languages_; }
    const std::string& sourceLanguage() const { return source_; }
    const std::string& language() const { return current_; }
    bool Has(std::string_view code) const;
    // False (and nothing changes) for a language that is not listed.
    bool SetLanguage(std::string_view code);
    const Table* TableOf(std::string_view code) const;

    // `text` in the current language. A whole-text entry wins; otherwise markup tags and
    // written line breaks ("\n") stay as they are and each piece of text between them is looked
    // up on its own, also through patterns such as "拿起 {0}" whose hole is looked up in turn.
    // Text with no entry is shown as written.
    std::string Translate(std::string_view text) const;

private:
    std::string TranslatePiece(std::string_view piece, const Table& table, int depth) const;

    std::vector<Language> languages_;
    std::string source_, current_;
    std::map<std::string, Table, std::less<>> tables_;
};

// The markup of a text in order: tags, written line breaks and pattern holes. Two texts that
// say the same thing in two languages must have the same markup.
std::vector<std::string> MarkupOf(std::string_view text);

}  // namespace engine
