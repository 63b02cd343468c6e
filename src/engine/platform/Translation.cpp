/*
 * Switches the game's texts between Japanese, which is written in the code and needs no catalog,
 * and English, looked up through gettext. Use does the switch: it locates the catalog, checks its
 * bytes, sets the locale and LANGUAGE, binds the domain, and then publishes the new language in an
 * atomic that Tr reads without a lock. When a step it checks fails, the language becomes Japanese.
 * The folder override, the bound folder and the system's own LANGUAGE value sit in one shared
 * state under a mutex, while a revision counter tells callers that the language changed.
 */
#include "engine/platform/Translation.h"

#include <libintl.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex mutex;
    fs::path folderOverride;
    // The outer optional is empty until the value has been saved; the inner one is empty when
    // LANGUAGE was not set at that time.
    fs::path bound;  // the folder the catalog domain is bound to, once English was used
    // The system's LANGUAGE, before the game set its own (once English was used).
    std::optional<std::optional<std::string>> systemLanguage;
};
State& TheState() {
    static State state;
    return state;
}
std::atomic<Language> current{Language::Japanese};
std::atomic<unsigned> revision{0};

// The name is copied at the first call, so the program's identity must be in place before then.
const std::string& Domain() {
    static const std::string domain = App::Identity().name;
    return domain;
}

// Assembles four bytes lowest first, whatever the machine's byte order, and reverses them for a
// catalog written the other way round. The caller must have checked that at + 4 lies within bytes.
uint32_t Word(std::string_view bytes, size_t at, bool swapped) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    if (swapped) v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

const char* Tr(const char* japanese) {
    // The empty string has to return here: gettext keeps the catalog's header under it and would
    // hand that back as text.
    if (!japanese || !*japanese || current.load(std::memory_order_relaxed) == Language::Japanese) return japanese;
    // A text missing from the catalog comes back as the same pointer, so it shows in Japanese. The
    // result must not be freed or changed.
    return dgettext(Domain().c_str(), japanese);
}

std::string Tr(const std::string& japanese) { return Tr(japanese.c_str()); }

Language Translation::Current() { return current.load(); }
unsigned Translation::Revision() { return revision.load(); }

// Checks the offsets and lengths in the main tables before gettext is given the file. Returns the
// reason for refusing it, or none when the checks pass.
std::optional<std::string> Translation::WhyNotCatalog(std::string_view bytes) {
    if (bytes.size() < 28) return "too short for a catalog";
    const uint32_t magic = Word(bytes, 0, false);
    if (magic != 0x950412DEu && magic != 0xDE120495u) return "not a compiled catalog";
    const bool swapped = magic == 0xDE120495u;
    if ((Word(bytes, 4, swapped) >> 16) > 1) return "a catalog revision this game cannot read";
    // 64-bit sums cannot wrap here, as 32-bit offsets from a damaged file could. With 2 entries
    // and originals at 28, that table ends at 28 + 8 * 2 = 44.
    const uint64_t count = Word(bytes, 8, swapped), originals = Word(bytes, 12, swapped),
                   translations = Word(bytes, 16, swapped);
    const uint64_t size = bytes.size();
    if (originals + 8 * count > size || translations + 8 * count > size) return "its tables lie beyond its end";
    std::string_view header;
    for (uint64_t i = 0; i < count; ++i) {
        for (uint64_t table : {originals, translations}) {
            const uint64_t length = Word(bytes, table + 8 * i, swapped), at = Word(bytes, table + 8 * i + 4, swapped);
            // The >= leaves room for the zero byte that must follow each text, which the length
            // does not count.
            if (at + length >= size || bytes[at + length] != '\0') return Format("entry {0} lies beyond its end", i);
        }
        // The entry with an empty original holds the header, where the charset is declared.
        if (Word(bytes, originals + 8 * i, swapped) == 0)
            header = bytes.substr(Word(bytes, translations + 8 * i + 4, swapped), Word(bytes, translations + 8 * i, swapped));
    }
    if (Lower(header).find("charset=utf-8") == std::string::npos) return "its texts are not in UTF-8";
    return std::nullopt;
}

bool Translation::Use(Language language) {
    if (language == Language::Japanese) {
        // The revision moves only on a real change, so choosing the current language again does
        // not look like a switch.
        if (current.exchange(language) != language) ++revision;
        return true;
    }
    const fs::path folder = CatalogFolder();
    const fs::path file = CatalogFile(language);
    // Also leaves English if it was in use, so a failed reload does not keep the earlier catalog's
    // language active.
    auto refuse = [&](const std::string& why) {
        Log::Warning(Format("no {0} texts ({1}: {2}); the texts stay Japanese", "English", file.string(), why));
        if (current.exchange(Language::Japanese) != Language::Japanese) ++revision;
        return false;
    };
    auto bytes = ReadTextFile(file);
    if (!bytes) return refuse(bytes.ErrorText());
    if (auto why = WhyNotCatalog(*bytes)) return refuse(*why);
    {
        State& s = TheState();
        // The mutex is not recursive and CatalogFolder locks it as well, which is why both paths
        // are worked out above.
        std::lock_guard lock(s.mutex);
        // gettext finds the catalog through LANGUAGE, which it heeds in any locale but "C".
        // NOLINTNEXTLINE(concurrency-mt-unsafe): only the language switch sets the locale and LANGUAGE
        if (!setlocale(LC_MESSAGES, "C.UTF-8")) return refuse("the locale C.UTF-8 is missing");
        // Saved once, before the first setenv below; a later save would record the game's own "en"
        // as the system's choice.
        if (!s.systemLanguage) {
            const char* before = getenv("LANGUAGE");
            s.systemLanguage = before ? std::optional<std::string>(before) : std::nullopt;
        }
        setenv("LANGUAGE", std::string(Code(language)).c_str(), 1);  // NOLINT(concurrency-mt-unsafe): as above
        if (s.bound != folder) {
            bindtextdomain(Domain().c_str(), folder.c_str());
            bind_textdomain_codeset(Domain().c_str(), "UTF-8");
            s.bound = folder;
        }
    }
    if (current.exchange(language) != language) ++revision;
    return true;
}

std::string_view Translation::Code(Language language) { return language == Language::Japanese ? "ja" : "en"; }

std::optional<Language> Translation::Parse(std::string_view code) {
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

Language Translation::FromEnvironment() {
    // Once English was used, the environment holds the game's LANGUAGE, so the saved value answers
    // instead. If LANGUAGE was unset and LANG is "ja_JP.UTF-8", the saved none lets the search go
    // on to LANG and give Japanese.
    return FromEnvironment([](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "LANGUAGE") {
            State& s = TheState();
            std::lock_guard lock(s.mutex);
            if (s.systemLanguage) return *s.systemLanguage;
        }
        const char* value = getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

// The first variable that is set and not empty decides alone: LANGUAGE "fr:ja" gives English even
// when LANG is Japanese, because just the first code, "fr", is looked at.
Language Translation::FromEnvironment(const std::function<std::optional<std::string>(const char* name)>& variable) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = variable(name);
        if (!value || value->empty()) continue;
        // "ja_JP.UTF-8", "ja:en": the first language's code.
        const std::string first = Lower(value->substr(0, value->find_first_of(":_.@")));
        return first == "ja" ? Language::Japanese : Language::English;
    }
    return Language::English;
}

// The order is the override, the LOCALE_DIR setting, "locale" beside the executable, then the
// installed layout: /opt/game/bin/game leads to /opt/game/share/locale.
fs::path Translation::CatalogFolder() {
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        if (!s.folderOverride.empty()) return s.folderOverride;
    }
    if (auto dir = App::Environment("LOCALE_DIR")) return fs::absolute(*dir);
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    fs::path beside = executable.parent_path() / "locale";
    if (!ec && fs::is_directory(beside, ec)) return beside;
    return (executable.parent_path() / ".." / "share" / "locale").lexically_normal();
}

void Translation::SetCatalogFolder(const fs::path& folder) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.folderOverride = folder.empty() ? fs::path() : fs::absolute(folder);
}

// Follows the layout gettext searches under a bound folder, so the file checked in Use is the one
// looked up later: <folder>/en/LC_MESSAGES/<domain>.mo.
fs::path Translation::CatalogFile(Language language) {
    return CatalogFolder() / std::string(Code(language)) / "LC_MESSAGES" / (Domain() + ".mo");
}

// LANGUAGE, its saved value and the bound folder stay as they are; a later Use of English binds
// again if the folder differs.
void Translation::Reset() {
    SetCatalogFolder({});
    Use(Language::Japanese);
}

}  // namespace engine
