#include "platform/printer/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <cctype>

#include "records/failure.h"
#include "screen/cp437.h"

namespace {

constexpr double kLinePitch = 12.0;   // 6 lines per inch
constexpr double kColumnPitch = 7.2;  // 10 characters per inch
// From the top of a line to the baseline of its characters: the capitals
// stand in the middle of the line and the descenders stay inside it.
constexpr double kBaseline = 9.0;
constexpr double kBlockWidth = kColumnPitch * kSheetColumns;

struct MonoFont {
  cairo_font_face_t* face = nullptr;
  double size = 12.0;
  std::array<unsigned long, 256> glyphs{};
};

FT_Library FreeType() {
  // Lives as long as the program: cairo may keep font faces made from it in
  // its caches until the very end.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

std::string FontFile(bool bold) {
  const char* debianPath = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (access(debianPath, R_OK) == 0) return debianPath;
  // Elsewhere the font may live in another folder; fontconfig knows where.
  std::string found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(
      bold ? "DejaVu Sans Mono:weight=bold" : "DejaVu Sans Mono:weight=regular"));
  if (pattern == nullptr) return found;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans Mono" &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    found = reinterpret_cast<char*>(file);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

MonoFont* LoadFont(bool bold) {
  FT_Library library = FreeType();
  const std::string file = FontFile(bold);
  if (library == nullptr || file.empty()) return nullptr;
  FT_Face ftFace = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &ftFace) != 0) return nullptr;

  auto* font = new MonoFont;
  font->face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  static const cairo_user_data_key_t kFaceKey{};
  cairo_font_face_set_user_data(font->face, &kFaceKey, ftFace,
                                [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });

  const FT_UInt question = FT_Get_Char_Index(ftFace, '?');
  for (int code = 0; code < 256; ++code) {
    const FT_UInt glyph =
        FT_Get_Char_Index(ftFace, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    font->glyphs[static_cast<std::size_t>(code)] = glyph != 0 ? glyph : question;
  }
  // The size at which one advance is exactly one column.
  FT_Fixed advance = 0;
  if (FT_Get_Advance(ftFace, FT_Get_Char_Index(ftFace, 'M'), FT_LOAD_NO_SCALE, &advance) == 0 &&
      advance > 0) {
    font->size = kColumnPitch * ftFace->units_per_EM / static_cast<double>(advance);
  }
  return font;
}

// Loaded once and kept: the fonts are the same for every job of the run.
const MonoFont* Font(bool bold) {
  static MonoFont* regular = nullptr;
  static MonoFont* boldFont = nullptr;
  MonoFont*& slot = bold ? boldFont : regular;
  if (slot == nullptr) slot = LoadFont(bold);
  return slot;
}

// cairo does not always report a failed write in the surface's status, so
// the failure is remembered here and checked when the document is finished.
struct SinkState {
  const PdfSink& sink;
  bool failed = false;
};

cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<SinkState*>(closure);
  if (!state->failed) {
    try {
      state->failed = !state->sink(data, length);
    } catch (...) {
      state->failed = true;
    }
  }
  return state->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// The glyphs of one line in one weight, with the text each one stands for.
struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
};

void CollectRun(const PrintedPage& page, int line, bool bold, const MonoFont& font,
                const SheetGeometry& geometry, GlyphRun& run) {
  run.glyphs.clear();
  run.clusters.clear();
  run.utf8.clear();
  const auto& cells = page.cells[static_cast<std::size_t>(line)];
  const double baseline = line * kLinePitch + kBaseline;
  for (int column = 0; column < kSheetColumns; ++column) {
    const PrintedCell& cell = cells[static_cast<std::size_t>(column)];
    if (cell.code == ' ' || cell.bold != bold) continue;
    run.glyphs.push_back({font.glyphs[cell.code], geometry.left + column * kColumnPitch, baseline});
    const std::string text = Cp437ToUtf8(cell.code);
    run.utf8 += text;
    run.clusters.push_back({static_cast<int>(text.size()), 1});
  }
}

}  // namespace

SheetGeometry GeometryFor(Paper paper) {
  if (paper == Paper::kA4) {
    const double width = 210.0 / 25.4 * 72.0;
    return {width, 297.0 / 25.4 * 72.0, (width - kBlockWidth) / 2.0};
  }
  return {612.0, 792.0, 18.0};
}

void WritePdf(const std::vector<PrintedPage>& pages, Paper paper, const PdfSink& sink,
              const std::string& subject) {
  const MonoFont* regular = Font(false);
  if (regular == nullptr) throw Failure{failure_code::kDeviceFault};
  const MonoFont* bold = Font(true);
  if (bold == nullptr) bold = regular;
  const SheetGeometry geometry = GeometryFor(paper);

  SinkState state{sink};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(ToSink, &state, geometry.width, geometry.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "KALVORINE 2");
  if (!subject.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  GlyphRun run;
  const MonoFont* current = nullptr;
  for (const PrintedPage& page : pages) {
    for (int line = 0; line < kSheetLines; ++line) {
      for (bool weight : {false, true}) {
        const MonoFont* font = weight ? bold : regular;
        CollectRun(page, line, weight, *font, geometry, run);
        if (run.glyphs.empty()) continue;
        if (font != current) {
          cairo_set_font_face(cr, font->face);
          cairo_set_font_size(cr, font->size);
          current = font;
        }
        cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()),
                               run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                               run.clusters.data(), static_cast<int>(run.clusters.size()),
                               static_cast<cairo_text_cluster_flags_t>(0));
      }
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || state.failed) throw Failure{failure_code::kDeviceFault};
}

std::string JobStamp(Clock& clock) {
  auto digits = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    }
    return out;
  };
  std::string date = digits(clock.DateText());  // mmddyyyy
  std::string time = digits(clock.TimeText());  // hhmmss
  if (date.size() != 8) date = "00000000";
  if (time.size() != 6) time = "000000";
  return date.substr(4, 4) + date.substr(0, 4) + "-" + time;
}
