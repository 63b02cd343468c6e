/*
 * Turns text into white pictures with the coverage in alpha. A call that needs a font asks FontFor
 * for one of the wanted size; that asks FontFile for the path, and the first such request searches
 * the system through fontconfig unless a file is already set. A null font then runs through the
 * same helpers as a real one, and each of them switches to box sizes and box drawing. Measure and
 * Render break the text with Lines and take widths from LineWidth, so both see the same lines. The
 * path, the open fonts and the error flag sit in one state object without a lock.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/Translation.h"
#include "engine/render/LineBreaking.h"

namespace engine {
namespace {
struct FontState {
    bool searched = false;
    std::string file;
    std::string proportional;  // the search's first font with Japanese glyphs and proportional Latin ones
    bool ttfReady = false;
    bool failed = false;  // logged once
    // Keyed by file as well as size, because a change of language can switch between the two paths
    // above while the fonts of both stay open. Only fonts that opened are stored, so a failed one
    // is tried again at the next call.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Fonts are kept for the whole run and given back at exit.
    ~FontState() {
        // The fonts have to be closed before TTF_Quit shuts down the library they belong to.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (ttfReady) TTF_Quit();
    }
};

FontState& F() {
    static FontState state;
    return state;
}

// The best font with Japanese glyphs, and the best of those whose letters are proportional (English
// reads badly in a fixed-width face); either may be empty.
std::pair<std::string, std::string> SearchFontconfig() {
    if (!FcInit()) return {};
    std::string found, proportional;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted best match first. The untrimmed list is asked for: trimming drops fonts that add no
    // new characters, and with them a proportional face that comes after a fixed-width one of the
    // same coverage.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && (found.empty() || proportional.empty()); ++i) {
            FcChar8* file = nullptr;
            FcCharSet* chars = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
            // Hiragana "a" and a common kanji must both be there.
            if (!FcCharSetHasChar(chars, 0x3042) || !FcCharSetHasChar(chars, 0x6F22)) continue;
            // The name belongs to the font set, so it is copied into a string before the set is
            // destroyed.
            if (found.empty()) found = reinterpret_cast<const char*>(file);
            // Fontconfig may leave the spacing out of a pattern; the preset value then stays and
            // the font counts as proportional.
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            if (proportional.empty() && spacing == FC_PROPORTIONAL && FcCharSetHasChar(chars, 'a') &&
                FcCharSetHasChar(chars, 'W'))
                proportional = reinterpret_cast<const char*>(file);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    // Nothing else uses fontconfig: release its caches.
    FcFini();
    return {found, proportional};
}

void ReportOnce(const std::string& text) {
    if (F().failed) return;
    F().failed = true;
    Log::Error(text);
}

TTF_Font* FontFor(int size) {
    FontState& s = F();
    // The clamped size is also the cache key, so 0 and 1 share one font, as do 1024 and 5000.
    size = std::clamp(size, 1, 1024);
    const std::string& file = Font::FontFile();
    if (auto it = s.fonts.find({file, size}); it != s.fonts.end()) return it->second;
    if (file.empty()) {
        ReportOnce("No font with Japanese glyphs was found; text is drawn as boxes");
        return nullptr;
    }
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            ReportOnce(std::string("Font engine couldn't start: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfReady = true;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        ReportOnce("Font '" + file + "' couldn't be loaded: " + TTF_GetError() + "; text is drawn as boxes");
        return nullptr;
    }
    s.fonts[{file, size}] = font;
    return font;
}

// Box width of one character: full size from U+2E80 up, where the East Asian blocks begin, and six
// tenths below, but at least one pixel. At size 32 a kanji takes 32 pixels and a Latin letter 19.
int BoxAdvance(uint32_t cp, int size) { return cp >= 0x2E80 ? size : std::max(1, size * 6 / 10); }

int LineWidth(TTF_Font* font, std::string_view line, int size) {
    if (line.empty()) return 0;
    if (font) {
        int w = 0, h = 0;
        // SDL2_ttf reads up to a terminating zero, which a view into a longer text doesn't have at
        // the end of its line.
        std::string copy(line);
        if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) == 0) return w;
        return 0;
    }
    int w = 0;
    for (const CodePoint& cp : DecodeUtf8(line)) w += BoxAdvance(cp.value, size);
    return w;
}

std::vector<std::string> Lines(TTF_Font* font, std::string_view text, const TextLayout& layout) {
    // Breaking measures with the same LineWidth that later places the lines, so a break is decided
    // by the width that is drawn.
    return BreakLines(text, layout.maxWidth, [&](std::string_view line) { return LineWidth(font, line, layout.fontSize); });
}

// Distance from one line to the next. Without a font, size 32 gives 40 pixels, and a spacing of
// 1.5 makes that 60. The minimum of 1 keeps the step positive for a spacing of zero or less.
int LineSkip(TTF_Font* font, int size, float spacing) {
    int skip = font ? TTF_FontLineSkip(font) : static_cast<int>(std::lround(size * 1.25f));
    return std::max(1, static_cast<int>(std::lround(skip * spacing)));
}

// Height of a single line. The line spacing has no part in it, so it changes the gaps between
// lines but not the room for the last one.
int GlyphHeight(TTF_Font* font, int size) { return font ? TTF_FontHeight(font) : static_cast<int>(std::lround(size * 1.25f)); }

// Draws one line with its left edge at x and its uppermost row at picture row top, going down from
// there. Pixels outside the picture are skipped one by one, so x and top may lie outside it.
void BlitLine(Image& out, TTF_Font* font, const std::string& line, int size, int x, int top) {
    if (line.empty()) return;
    if (font) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which is why
        // the alpha is read at offset 3 below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return;
        SDL_LockSurface(rgba);
        const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
        for (int row = 0; row < rgba->h; ++row) {
            int y = top - row;  // picture rows run bottom-up
            if (y < 0 || y >= out.Height()) continue;
            // Rows are stepped by pitch, since a surface may pad them beyond width times four
            // bytes.
            const uint8_t* src = bytes + static_cast<size_t>(row) * rgba->pitch;
            for (int col = 0; col < rgba->w; ++col) {
                int px = x + col;
                if (px < 0 || px >= out.Width()) continue;
                uint8_t a = src[col * 4 + 3];
                if (a) {
                    Pixel old = out.GetPixel(px, y);
                    // The larger alpha wins, so where tight line spacing makes lines overlap, the
                    // faint edge of one doesn't thin out the other.
                    out.SetPixel(px, y, Pixel{255, 255, 255, std::max(old.a, a)});
                }
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return;
    }
    // Box fallback: an outlined box per character.
    int cx = x;
    int h = static_cast<int>(size * 0.8f);
    for (const CodePoint& code : DecodeUtf8(line)) {
        const uint32_t cp = code.value;
        int adv = BoxAdvance(cp, size);
        if (cp != ' ') {
            // A tenth of the advance stays free on each side: a 32 pixel box at cx spans cx + 3 to
            // cx + 28. The outline is two pixels thick.
            int x0 = cx + adv / 10, x1 = cx + adv - adv / 10 - 1;
            int y1 = top - size / 5, y0 = y1 - h + 1;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx) {
                    if (xx < 0 || yy < 0 || xx >= out.Width() || yy >= out.Height()) continue;
                    bool edge = xx <= x0 + 1 || xx >= x1 - 1 || yy <= y0 + 1 || yy >= y1 - 1;
                    if (edge) out.SetPixel(xx, yy, Pixel{255, 255, 255, 255});
                }
        }
        cx += adv;
    }
}
}  // namespace

// The search runs once, and an empty result is remembered too. A file from the setting or from
// SetFontFile leaves the proportional path empty, so it serves every language.
const std::string& Font::FontFile() {
    FontState& s = F();
    if (!s.searched) {
        s.searched = true;
        s.file = App::Environment("FONT").value_or(std::string{});
        s.proportional.clear();
        if (s.file.empty()) std::tie(s.file, s.proportional) = SearchFontconfig();
    }
    if (!s.proportional.empty() && Translation::Current() != Language::Japanese) return s.proportional;
    return s.file;
}

// Closes every open font, so no TTF_Font pointer may be kept across this call. Clearing the error
// flag lets a new file report its own failure, and an empty path makes the next FontFile call look
// again.
void Font::SetFontFile(std::string file) {
    FontState& s = F();
    for (auto& [size, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    s.failed = false;
    s.searched = !file.empty();
    s.file = std::move(file);
    s.proportional.clear();
}

// Tries to open a font at size 32, which then stays in the cache.
bool Font::Available() { return FontFor(32) != nullptr; }

int Font::LineHeight(int fontSize) { return LineSkip(FontFor(fontSize), fontSize, 1.0f); }

void Font::Measure(std::string_view utf8, const TextLayout& layout, int& width, int& height) {
    TTF_Font* font = FontFor(layout.fontSize);
    auto lines = Lines(font, utf8, layout);
    width = 0;
    for (auto& line : lines) width = std::max(width, LineWidth(font, line, layout.fontSize));
    int skip = LineSkip(font, layout.fontSize, layout.lineSpacing);
    // Only the gaps between lines use the skip; the last line adds its full height. Two box lines
    // at size 32 give 40 + 40 = 80.
    height = lines.empty() ? 0 : skip * static_cast<int>(lines.size() - 1) + GlyphHeight(font, layout.fontSize);
}

Image Font::Render(std::string_view utf8, const TextLayout& layout) {
    if (utf8.empty()) return {};
    TTF_Font* font = FontFor(layout.fontSize);
    auto lines = Lines(font, utf8, layout);
    int width = 0;
    std::vector<int> widths;
    for (auto& line : lines) {
        widths.push_back(LineWidth(font, line, layout.fontSize));
        width = std::max(width, widths.back());
    }
    // Centred and right-aligned text is placed within the whole wrap width, not the longest line:
    // with maxWidth 200 and a longest line of 120, the picture is 200 wide.
    if (layout.maxWidth > 0 && layout.alignment != TextAlignment::Left) width = std::max(width, layout.maxWidth);
    int skip = LineSkip(font, layout.fontSize, layout.lineSpacing);
    int height = skip * static_cast<int>(lines.size() - 1) + GlyphHeight(font, layout.fontSize);
    if (width <= 0 || height <= 0) return {};
    // The empty pixels are white with zero alpha, so mixing neighbouring pixels when the picture
    // is scaled brings in no dark colour.
    Image out(std::min(width, Image::MAX_SIDE), std::min(height, Image::MAX_SIDE), Pixel{255, 255, 255, 0});
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (layout.alignment == TextAlignment::Center) x = (width - widths[i]) / 2;
        else if (layout.alignment == TextAlignment::Right) x = width - widths[i];
        // Picture rows run bottom-up, so the first line starts at the highest row and each next
        // one lies skip rows lower.
        int top = height - 1 - static_cast<int>(i) * skip;
        BlitLine(out, font, lines[i], layout.fontSize, x, top);
    }
    return out;
}

}  // namespace engine
