#pragma once
// The player's language and the translated texts. The message ids are the Japanese texts: in
// Japanese a text is shown as written; in English it is looked up in the gettext catalog
// "<catalog folder>/en/LC_MESSAGES/<program name>.mo" (a text without a translation stays as it
// is). Every text the player sees goes through Tr; a text that is only named where it is
// defined and translated where it is shown is marked with TextId, so that xgettext finds both.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Language { Japanese, English };

// The text in the player's language.
const char* Tr(const char* japanese);
std::string Tr(const std::string& japanese);
// Marks a text for the catalog without translating it.
constexpr const char* TextId(const char* japanese) { return japanese; }

class Translation {
public:
    static Language Current();
    // Counts the changes of language, so that a text can tell that it is out of date.
    static unsigned Revision();

    // Puts the language in force. English needs its catalog: when it is missing or does not
    // read, one warning line says so and the texts stay Japanese. Whether it is in force.
    static bool Use(Language language);

    // "ja", "en"; and back (none for any other value).
    static std::string_view Code(Language language);
    static std::optional<Language> Parse(std::string_view code);
    static constexpr const char* ACCEPTED_CODES = "ja, en";

    // The system's language: the first set of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (an empty
    // value counts as unset); Japanese when it names "ja", English otherwise. (gettext finds the
    // catalog through LANGUAGE, which English sets; the system's own value is what counts here.)
    static Language FromEnvironment();
    static Language FromEnvironment(const std::function<std::optional<std::string>(const char* name)>& variable);

    // The folder of the catalogs: the program's LOCALE_DIR environment setting, else "locale"
    // beside the executable (a build folder), else the installed "../share/locale" from it.
    static std::filesystem::path CatalogFolder();
    // An override wins over the environment (tests); an empty path drops it.
    static void SetCatalogFolder(const std::filesystem::path& folder);
    static std::filesystem::path CatalogFile(Language language);

    // Japanese and no override, as at start.
    static void Reset();

    // What is wrong with a compiled catalog's bytes, if anything (a GNU .mo file in UTF-8).
    static std::optional<std::string> WhyNotCatalog(std::string_view bytes);
};

}  // namespace engine
