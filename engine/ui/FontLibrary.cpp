/*
 * Turns a family, weight and size into an open SDL_ttf font, then measures lines with it or blends
 * them into an image in memory. HasFont, Metrics, MeasureWidth and Render all go through
 * State::Find, which asks FontFile for a path and keeps the opened font. Paths are remembered for
 * the life of the process, open fonts only for the life of the shared library object.
 */
#include "engine/ui/FontLibrary.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Builds a pattern such as "DejaVu Sans:bold" and takes the file of the closest font fontconfig
// knows, so a family that is not installed can still yield a path. The result is empty when the
// configuration does not load, the name does not parse or nothing matches.
std::string MatchWithFontconfig(const std::string& family, bool bold) {
  // A configuration of our own, destroyed after the look-up: the library's shared one is never
  // freed, not even by FcFini.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string file;
  const std::string query = family + (bold ? ":bold" : "");
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()))) {
    // FcFontMatch expects both substitutions to have been applied to the pattern beforehand.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        path != nullptr) {
      // The path belongs to the match, so it is copied before the match is destroyed.
      file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

// Which file a family and weight resolve to is a fact about the machine: looked up once.
std::map<std::pair<std::string, bool>, std::string>& KnownFiles() {
  static std::map<std::pair<std::string, bool>, std::string> files;
  return files;
}

// The error_code overload makes a failed check read as false instead of throwing.
bool IsFile(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

TTF_Font* OpenFont(const std::string& file, int size) {
  return IsFile(file) ? TTF_OpenFont(file.c_str(), size) : nullptr;
}

}  // namespace

struct FontLibrary::State {
  bool started = false;
  // Set at the first face without a font, so the log gets one warning per library and not one per
  // face.
  bool warned = false;
  // Opened once per face and kept while the library lives; null where none could be opened.
  std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts;

  TTF_Font* Find(const FontFace& face);
};

std::shared_ptr<FontLibrary> FontLibrary::Acquire() {
  // Only a weak reference stays here, so the library dies with its last user and a later Acquire
  // starts a new one with no fonts open.
  static std::weak_ptr<FontLibrary> shared;
  if (std::shared_ptr<FontLibrary> library = shared.lock()) return library;
  // The constructor is private, which std::make_shared could not reach.
  std::shared_ptr<FontLibrary> library(new FontLibrary());
  shared = library;
  return library;
}

FontLibrary::FontLibrary() : state_(std::make_unique<State>()) {
  // After a failed start the object can still be called: Find gives null for each face, and
  // measuring and drawing return early.
  state_->started = TTF_Init() == 0;
  if (!state_->started)
    Log::Error("Text cannot be drawn: the font engine did not start ({})", TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while the font engine is still running, so this comes before TTF_Quit.
  for (const auto& [key, font] : state_->fonts) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (state_->started) TTF_Quit();
}

// Tries the fontconfig match, then the DejaVu file of the same weight, then settles for an empty
// string. The empty result is remembered too, so a font installed later is not noticed for a
// family and weight already asked for.
std::string FontLibrary::FontFile(const std::string& family, bool bold) {
  const auto key = std::make_pair(family, bold);
  auto known = KnownFiles().find(key);
  if (known != KnownFiles().end()) return known->second;
  std::string file = MatchWithFontconfig(family, bold);
  if (!IsFile(file)) file = bold ? kFallbackBold : kFallbackRegular;
  if (!IsFile(file)) file.clear();
  KnownFiles().emplace(key, file);
  return file;
}

// The size is raised to at least 1 before the key is made, so sizes 0 and 1 share an entry. A null
// result is stored as well, which keeps a missing font from being searched for again at each call.
TTF_Font* FontLibrary::State::Find(const FontFace& face) {
  const int size = std::max(face.size, 1);
  const auto key = std::make_tuple(face.family, face.bold, size);
  auto known = fonts.find(key);
  if (known != fonts.end()) return known->second;
  TTF_Font* font = nullptr;
  if (started) {
    font = OpenFont(FontFile(face.family, face.bold), size);
    // A match fontconfig offers may be in a format the font engine cannot read.
    if (font == nullptr) font = OpenFont(face.bold ? kFallbackBold : kFallbackRegular, size);
  }
  if (font == nullptr && !warned) {
    warned = true;
    Log::Warning("No font found for \"{}\"; text is not drawn", face.family);
  }
  fonts.emplace(key, font);
  return font;
}

bool FontLibrary::HasFont(const FontFace& face) {
  return state_->Find(face) != nullptr;
}

FontMetrics FontLibrary::Metrics(const FontFace& face) {
  TTF_Font* font = state_->Find(face);
  if (font == nullptr) return {};
  return FontMetrics{TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

int FontLibrary::MeasureWidth(const FontFace& face, std::string_view text) {
  TTF_Font* font = state_->Find(face);
  if (font == nullptr || text.empty()) return 0;
  // A string_view need not end in a zero byte, while SDL_ttf takes a C string.
  const std::string line(text);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return 0;
  return width;
}

void FontLibrary::Render(const FontFace& face, std::string_view text, engine::Image& image, int x, int y) {
  TTF_Font* font = state_->Find(face);
  if (font == nullptr || text.empty()) return;
  const std::string line(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return;
  // Read through a known byte order whatever the font engine produced.
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (pixels == nullptr) return;
  SDL_LockSurface(pixels);
  const auto* bytes = static_cast<const std::uint8_t*>(pixels->pixels);
  for (int row = 0; row < pixels->h; ++row) {
    const int targetY = y + row;
    if (targetY < 0 || targetY >= image.height) continue;
    // Rows are stepped by pitch, since a surface may pad them beyond four bytes per pixel.
    const std::uint8_t* source = bytes + static_cast<std::ptrdiff_t>(row) * pixels->pitch;
    for (int column = 0; column < pixels->w; ++column) {
      const int targetX = x + column;
      if (targetX < 0 || targetX >= image.width) continue;
      // RGBA32 lies in memory as red, green, blue, alpha, so byte 3 is the alpha, which holds how
      // much of the pixel the glyph covers.
      const std::uint8_t coverage = source[column * 4 + 3];
      std::uint8_t* target = image.At(targetX, targetY);
      // Colour turns white even where coverage is 0; alpha alone carries the shape. Where 200 is
      // stored and 90 arrives, 200 stays.
      target[0] = target[1] = target[2] = 255;
      target[3] = std::max(target[3], coverage);
    }
  }
  SDL_UnlockSurface(pixels);
  SDL_FreeSurface(pixels);
}

}  // namespace engine::ui
