/*
 * Loads the language list and a table for each language but the source, then translates by lookup.
 * Load fills languages_ and tables_, SetLanguage moves current_, and Translate reads the table
 * current_ names: first for the whole text, then for the pieces Split cuts out between markup. The
 * source language gets no table, so its texts come back unchanged. MarkupOf uses Split as well, so
 * both agree on what counts as markup.
 */
#include "engine/text/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"

namespace engine {

namespace {
constexpr std::string_view kHole = "{0}";
// A backslash and the letter n, two characters; Split handles a real newline separately.
constexpr std::string_view kBreak = "\\n";

// Splits text into markup (tags, written breaks) and the text between, in order.
struct Piece {
    // Points into the text given to Split, so a Piece must not outlive it.
    std::string_view text;
    bool markup;
};
std::vector<Piece> Split(std::string_view text) {
    std::vector<Piece> out;
    size_t start = 0, i = 0;
    // Adds the plain text since start. Two tags side by side leave nothing between them and so no
    // empty piece.
    auto flush = [&](size_t end) {
        if (end > start) out.push_back({text.substr(start, end - start), false});
    };
    while (i < text.size()) {
        size_t len = 0;
        if (text[i] == '<') {
            // A '<' with no '>' after it keeps len 0 and stays plain text.
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) len = close - i + 1;
        } else if (text.substr(i, kBreak.size()) == kBreak) {
            len = kBreak.size();
        } else if (text[i] == '\n') {
            len = 1;
        }
        if (len == 0) {
            ++i;
            continue;
        }
        flush(i);
        out.push_back({text.substr(i, len), true});
        i += len;
        start = i;
    }
    flush(text.size());
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> MarkupOf(std::string_view text) {
    std::vector<std::string> out;
    for (const Piece& p : Split(text)) {
        if (p.markup) {
            out.emplace_back(p.text);
            continue;
        }
        // Holes are sought in plain text only; a {0} inside a tag is already part of that tag's
        // entry.
        for (size_t at = p.text.find(kHole); at != std::string_view::npos; at = p.text.find(kHole, at + 1))
            out.emplace_back(kHole);
    }
    return out;
}

bool StringTable::Load(const Assets& assets, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success means that it did not grow.
    size_t before = errors.size();
    nlohmann::json list;
    std::string error;
    // Nothing is cleared before the list has been read, so a failure here keeps the earlier
    // languages and tables.
    if (!assets.ReadJson("strings/languages.json", list, error)) {
        errors.push_back(error);
        return false;
    }
    languages_.clear();
    tables_.clear();
    source_ = list.value("source", "");
    const nlohmann::json listed = list.value("languages", nlohmann::json::array());
    for (const auto& entry : listed) {
        Language lang{entry.value("code", ""), entry.value("name", "")};
        if (lang.code.empty() || lang.name.empty() || !Assets::IsSafeName(lang.code)) {
            errors.push_back("strings/languages.json: a language needs a plain \"code\" and a \"name\"");
            continue;
        }
        // Listed before its table is read: if that file fails, the language can still be chosen
        // and Translate returns texts as written.
        languages_.push_back(lang);
        if (lang.code == source_) continue;
        nlohmann::json doc;
        std::string file = "strings/" + lang.code + ".json";
        if (!assets.ReadJson(file, doc, error)) {
            errors.push_back(error);
            continue;
        }
        Table& table = tables_[lang.code];
        const nlohmann::json entries = doc.value("strings", nlohmann::json::object());
        for (const auto& [key, value] : entries.items()) {
            if (value.is_string()) table[key] = value.get<std::string>();
            else errors.push_back(file + ": \"" + key + "\" is not a text");
        }
    }
    if (!Has(source_)) errors.push_back("strings/languages.json: the source language \"" + source_ + "\" is not listed");
    // Loading goes back to the source language, so SetLanguage has to come after Load.
    current_ = source_;
    return errors.size() == before;
}

bool StringTable::Has(std::string_view code) const {
    for (const Language& l : languages_)
        if (l.code == code) return true;
    return false;
}

bool StringTable::SetLanguage(std::string_view code) {
    if (!Has(code)) return false;
    current_ = code;
    return true;
}

const StringTable::Table* StringTable::TableOf(std::string_view code) const {
    auto it = tables_.find(code);
    return it == tables_.end() ? nullptr : &it->second;
}

std::string StringTable::Translate(std::string_view text) const {
    const Table* table = TableOf(current_);
    if (!table || text.empty()) return std::string(text);
    if (auto it = table->find(text); it != table->end()) return it->second;
    std::string out;
    for (const Piece& p : Split(text)) out += p.markup ? std::string(p.text) : TranslatePiece(p.text, *table, 0);
    return out;
}

// Looks up the piece without its outer spaces and tabs and puts them back around the result. depth
// is 0 from Translate and 1 for the text in a hole, which gets an exact lookup only, so the
// recursion ends after one level.
std::string StringTable::TranslatePiece(std::string_view piece, const Table& table, int depth) const {
    size_t first = 0, last = piece.size();
    while (first < last && IsSpace(piece[first])) ++first;
    while (last > first && IsSpace(piece[last - 1])) --last;
    std::string_view core = piece.substr(first, last - first);
    std::string lead(piece.substr(0, first)), trail(piece.substr(last));
    if (core.empty()) return std::string(piece);
    if (auto it = table.find(core); it != table.end()) return lead + it->second + trail;
    if (depth > 0) return std::string(piece);
    // Keys are tried in sorted order and the first pattern that fits wins. For the key "Take {0}"
    // and the core "Take key", before is "Take " and after is empty; "key" is looked up and
    // replaces {0} in the value.
    for (const auto& [key, value] : table) {
        size_t hole = key.find(kHole);
        if (hole == std::string::npos) continue;
        std::string_view before = std::string_view(key).substr(0, hole), after = std::string_view(key).substr(hole + kHole.size());
        // The size test requires at least one character for the hole and keeps before and after
        // from overlapping in a short core.
        if (core.size() <= before.size() + after.size() || core.substr(0, before.size()) != before ||
            core.substr(core.size() - after.size()) != after)
            continue;
        std::string filled = TranslatePiece(core.substr(before.size(), core.size() - before.size() - after.size()), table, depth + 1);
        std::string result = value;
        if (size_t at = result.find(kHole); at != std::string::npos) result.replace(at, kHole.size(), filled);
        return lead + result + trail;
    }
    return std::string(piece);
}

}  // namespace engine
