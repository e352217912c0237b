/*
 * Turns a print job into a PDF and hands its bytes to a caller's sink. There are two kinds of job.
 * A page of printer cells is set in DejaVu Sans Mono on a fixed grid, and runs of dashes next to
 * digits get solid rules drawn over them. A RecordedCanvas page is replayed in DejaVu Sans. cairo,
 * FreeType and fontconfig are loaded at run time and the fonts are cached for the whole run. On
 * failure the writers throw Failure, and PdfLibraryProblem gives the reason they kept.
 */
#include "platform/printer/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/printer/shared_library.h"
#include "records/failure.h"
#include "screen/cp437.h"

namespace {

constexpr double kLinePitch = 12.0;   // 6 lines per inch
constexpr double kColumnPitch = 7.2;  // 10 characters per inch
// From the top of a line to the baseline of its characters: the capitals
// stand in the middle of the line and the descenders stay inside it.
constexpr double kBaseline = 9.0;
// Width of one full line of cells in points; GeometryFor uses it to centre the text block on an A4
// sheet.
constexpr double kBlockWidth = kColumnPitch * kSheetColumns;

// The functions of cairo, FreeType and fontconfig that the document uses,
// found when the first document is made.
struct PdfApi {
  decltype(&cairo_ft_font_face_create_for_ft_face) ftFontFaceCreate;
  decltype(&cairo_font_face_set_user_data) fontFaceSetUserData;
  decltype(&cairo_pdf_surface_create_for_stream) pdfSurfaceCreate;
  decltype(&cairo_pdf_surface_set_metadata) pdfSetMetadata;
  decltype(&cairo_create) create;
  decltype(&cairo_set_source_rgb) setSourceRgb;
  decltype(&cairo_set_font_face) setFontFace;
  decltype(&cairo_set_font_size) setFontSize;
  decltype(&cairo_show_text_glyphs) showTextGlyphs;
  decltype(&cairo_rectangle) rectangle;
  decltype(&cairo_fill) fill;
  decltype(&cairo_set_line_width) setLineWidth;
  decltype(&cairo_stroke) stroke;
  decltype(&cairo_show_page) showPage;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_surface_finish) surfaceFinish;
  decltype(&cairo_surface_status) surfaceStatus;
  decltype(&cairo_surface_destroy) surfaceDestroy;
  decltype(&FT_Init_FreeType) ftInit;
  decltype(&FT_New_Face) ftNewFace;
  decltype(&FT_Done_Face) ftDoneFace;
  decltype(&FT_Get_Char_Index) ftCharIndex;
  decltype(&FT_Get_Advance) ftAdvance;
  decltype(&FT_Load_Glyph) ftLoadGlyph;
  decltype(&FcNameParse) fcNameParse;
  decltype(&FcConfigSubstitute) fcConfigSubstitute;
  decltype(&FcDefaultSubstitute) fcDefaultSubstitute;
  decltype(&FcFontMatch) fcFontMatch;
  decltype(&FcPatternGetString) fcPatternGetString;
  decltype(&FcPatternDestroy) fcPatternDestroy;
};

// Holds the last reason the libraries or a font could not be used. The writers clear it at the
// start of each document and set it before throwing.
std::string& LibraryProblem() {
  static std::string problem;
  return problem;
}

// A failed load leaves loaded false and returns null, so each later call tries the lookups again.
// Once all symbols are found, later calls only return the same table.
const PdfApi* Api() {
  static SharedLibrary cairo("libcairo.so.2");
  static SharedLibrary freetype("libfreetype.so.6");
  static SharedLibrary fontconfig("libfontconfig.so.1");
  static PdfApi api{};
  static bool loaded = false;
  if (loaded) return &api;
  // The && chains stop at the first symbol that is missing, so the libraries after it are not
  // searched at all.
  const bool found =
      cairo.Find("cairo_ft_font_face_create_for_ft_face", api.ftFontFaceCreate) &&
      cairo.Find("cairo_font_face_set_user_data", api.fontFaceSetUserData) &&
      cairo.Find("cairo_pdf_surface_create_for_stream", api.pdfSurfaceCreate) &&
      cairo.Find("cairo_pdf_surface_set_metadata", api.pdfSetMetadata) &&
      cairo.Find("cairo_create", api.create) &&
      cairo.Find("cairo_set_source_rgb", api.setSourceRgb) &&
      cairo.Find("cairo_set_font_face", api.setFontFace) &&
      cairo.Find("cairo_set_font_size", api.setFontSize) &&
      cairo.Find("cairo_show_text_glyphs", api.showTextGlyphs) &&
      cairo.Find("cairo_rectangle", api.rectangle) && cairo.Find("cairo_fill", api.fill) &&
      cairo.Find("cairo_set_line_width", api.setLineWidth) &&
      cairo.Find("cairo_stroke", api.stroke) && cairo.Find("cairo_show_page", api.showPage) &&
      cairo.Find("cairo_destroy", api.destroy) &&
      cairo.Find("cairo_surface_finish", api.surfaceFinish) &&
      cairo.Find("cairo_surface_status", api.surfaceStatus) &&
      cairo.Find("cairo_surface_destroy", api.surfaceDestroy);
  const bool ftFound = found && freetype.Find("FT_Init_FreeType", api.ftInit) &&
                       freetype.Find("FT_New_Face", api.ftNewFace) &&
                       freetype.Find("FT_Done_Face", api.ftDoneFace) &&
                       freetype.Find("FT_Get_Char_Index", api.ftCharIndex) &&
                       freetype.Find("FT_Get_Advance", api.ftAdvance) &&
                       freetype.Find("FT_Load_Glyph", api.ftLoadGlyph);
  const bool fcFound = ftFound && fontconfig.Find("FcNameParse", api.fcNameParse) &&
                       fontconfig.Find("FcConfigSubstitute", api.fcConfigSubstitute) &&
                       fontconfig.Find("FcDefaultSubstitute", api.fcDefaultSubstitute) &&
                       fontconfig.Find("FcFontMatch", api.fcFontMatch) &&
                       fontconfig.Find("FcPatternGetString", api.fcPatternGetString) &&
                       fontconfig.Find("FcPatternDestroy", api.fcPatternDestroy);
  if (!fcFound) {
    // Reports the first library that failed: cairo, then FreeType, then fontconfig.
    LibraryProblem() = !found     ? cairo.Problem()
                       : !ftFound ? freetype.Problem()
                                  : fontconfig.Problem();
    return nullptr;
  }
  // Set only after every symbol is found, so callers never get a half-filled table.
  loaded = true;
  return &api;
}

struct MonoFont {
  cairo_font_face_t* face = nullptr;
  double size = 12.0;
  std::array<unsigned long, 256> glyphs{};
  // Where the dash stands in its line, from the baseline up, and how thick
  // it is, in points: a bar's rule covers its dashes exactly in height.
  double dashRise = 3.0;
  double dashThickness = 0.8;
};

FT_Library FreeType(const PdfApi& api) {
  // Lives as long as the program: cairo may keep font faces made from it in
  // its caches until the very end.
  static FT_Library library = [&api] {
    // Runs once. If FT_Init_FreeType fails, the null stays for the rest of the run, and LoadFont
    // and LoadSans return null every time.
    FT_Library made = nullptr;
    return api.ftInit(&made) == 0 ? made : nullptr;
  }();
  return library;
}

// The file of a DejaVu face: where Debian keeps it, else where fontconfig
// finds it.
std::string FaceFile(const PdfApi& api, const std::string& family, const char* debianFile,
                     bool bold) {
  std::string debianPath = std::string("/usr/share/fonts/truetype/dejavu/") + debianFile;
  // A readable file in the fixed directory wins, and fontconfig is not asked at all.
  if (access(debianPath.c_str(), R_OK) == 0) return debianPath;
  std::string found;
  // Builds a fontconfig pattern such as "DejaVu Sans Mono:weight=bold".
  const std::string wanted = family + (bold ? ":weight=bold" : ":weight=regular");
  FcPattern* pattern = api.fcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str()));
  if (pattern == nullptr) return found;
  api.fcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  api.fcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = api.fcFontMatch(nullptr, pattern, &result);
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  // The match counts only when its family is exactly the one asked for. A substitute face from
  // fontconfig is refused, so the file comes back empty and the caller treats the font as missing.
  if (match != nullptr &&
      api.fcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      std::string(reinterpret_cast<char*>(matchedFamily)) == family &&
      api.fcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    found = reinterpret_cast<char*>(file);
  }
  if (match != nullptr) api.fcPatternDestroy(match);
  api.fcPatternDestroy(pattern);
  return found;
}

std::string FontFile(const PdfApi& api, bool bold) {
  return FaceFile(api, "DejaVu Sans Mono", bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf",
                  bold);
}

// A face made for cairo from a FreeType face, which it frees with it.
cairo_font_face_t* CairoFace(const PdfApi& api, FT_Face ftFace) {
  // cairo takes the FreeType face without freeing it. The user data below ties FT_Done_Face to the
  // cairo face's destruction.
  cairo_font_face_t* face = api.ftFontFaceCreate(ftFace, 0);
  static const cairo_user_data_key_t kFaceKey{};
  // A lambda that becomes a C callback cannot capture anything, so the function pointer is kept in
  // a static. It is taken from the first call's table.
  static decltype(&FT_Done_Face) doneFace = api.ftDoneFace;
  api.fontFaceSetUserData(face, &kFaceKey, ftFace,
                          [](void* done) { doneFace(static_cast<FT_Face>(done)); });
  return face;
}

MonoFont* LoadFont(const PdfApi& api, bool bold) {
  FT_Library library = FreeType(api);
  const std::string file = FontFile(api, bold);
  // Without FreeType or a font file there is no font; Font leaves its slot empty and tries again
  // next time.
  if (library == nullptr || file.empty()) return nullptr;
  FT_Face ftFace = nullptr;
  if (api.ftNewFace(library, file.c_str(), 0, &ftFace) != 0) return nullptr;

  auto* font = new MonoFont;
  font->face = CairoFace(api, ftFace);

  // Each code from 0 to 255 is mapped through CP437 to a glyph. A code the face lacks gets the
  // glyph of '?'.
  const FT_UInt question = api.ftCharIndex(ftFace, '?');
  for (int code = 0; code < 256; ++code) {
    const FT_UInt glyph = api.ftCharIndex(ftFace, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    font->glyphs[static_cast<std::size_t>(code)] = glyph != 0 ? glyph : question;
  }
  // The size at which one advance is exactly one column.
  FT_Fixed advance = 0;
  if (api.ftAdvance(ftFace, api.ftCharIndex(ftFace, 'M'), FT_LOAD_NO_SCALE, &advance) == 0 &&
      advance > 0) {
    // Font size in points that makes one advance 7.2 points. For example, an advance of 1024 units
    // in a 2048-unit em gives 7.2 * 2048 / 1024 = 14.4 points.
    font->size = kColumnPitch * ftFace->units_per_EM / static_cast<double>(advance);
  }
  // The dash's metrics are scaled from font units to points at that size. When the glyph cannot be
  // loaded, the defaults of 3.0 and 0.8 stay.
  if (api.ftLoadGlyph(ftFace, api.ftCharIndex(ftFace, '-'), FT_LOAD_NO_SCALE) == 0 &&
      ftFace->glyph->metrics.height > 0) {
    const double scale = font->size / ftFace->units_per_EM;
    const FT_Glyph_Metrics& dash = ftFace->glyph->metrics;
    // horiBearingY is the height of the dash's top above the baseline, so a rule whose top is the
    // baseline minus dashRise starts where the dash starts.
    font->dashRise = static_cast<double>(dash.horiBearingY) * scale;
    font->dashThickness = static_cast<double>(dash.height) * scale;
  }
  return font;
}

// Loaded once and kept: the fonts are the same for every job of the run.
const MonoFont* Font(const PdfApi& api, bool bold) {
  static MonoFont* regular = nullptr;
  static MonoFont* boldFont = nullptr;
  // A reference to the static slot, so loading the regular weight fills regular and loading bold
  // fills boldFont.
  MonoFont*& slot = bold ? boldFont : regular;
  if (slot == nullptr) slot = LoadFont(api, bold);
  return slot;
}

// Lines outside the sheet count as no digit, so a dash run on the first or last line can look up
// and down without a check. The column is not checked here; FractionBars only passes columns below
// kSheetColumns.
bool IsDigit(const PrintedPage& page, int line, int column) {
  if (line < 0 || line >= kSheetLines) return false;
  const std::uint8_t code =
      page.cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)].code;
  return code >= '0' && code <= '9';
}

// cairo does not always report a failed write in the surface's status, so
// the failure is remembered here and checked when the document is finished.
struct SinkState {
  const PdfSink& sink;
  bool failed = false;
};

cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<SinkState*>(closure);
  // After the first failure no more bytes go to the sink, and every later write reports an error
  // as well.
  if (!state->failed) {
    try {
      state->failed = !state->sink(data, length);
    } catch (...) {
      state->failed = true;
    }
  }
  return state->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// A PDF document on its way to the sink: its surface, with the program's
// name and the job's subject in its information, and a context that draws
// in black.
struct PdfDrawing {
  PdfDrawing(const PdfApi& library, const PdfSink& sink, const SheetGeometry& geometry,
             const std::string& subject)
      : api(library), state{sink} {
    // The sink state lives in this object and cairo keeps its address, which is why copying is
    // deleted.
    surface = library.pdfSurfaceCreate(ToSink, &state, geometry.width, geometry.height);
    library.pdfSetMetadata(surface, CAIRO_PDF_METADATA_CREATOR, "KALVORINE 2");
    // An empty subject writes no subject entry at all.
    if (!subject.empty())
      library.pdfSetMetadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
    cr = library.create(surface);
    library.setSourceRgb(cr, 0.0, 0.0, 0.0);
  }
  PdfDrawing(const PdfDrawing&) = delete;
  PdfDrawing& operator=(const PdfDrawing&) = delete;
  ~PdfDrawing() = default;

  // Writes the rest of the document; throws when cairo or the sink failed.
  void Finish() {
    // The context goes first. Finishing the surface then writes the rest of the PDF through
    // ToSink, and the status is read before the surface is destroyed.
    api.destroy(cr);
    api.surfaceFinish(surface);
    const cairo_status_t status = api.surfaceStatus(surface);
    api.surfaceDestroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || state.failed) throw Failure{failure_code::kDeviceFault};
  }

  const PdfApi& api;
  SinkState state;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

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
    // Spaces need no glyph, and cells of the other weight are left for the other pass. One call
    // therefore collects only the glyphs of a single face.
    if (cell.code == ' ' || cell.bold != bold) continue;
    run.glyphs.push_back({font.glyphs[cell.code], geometry.left + column * kColumnPitch, baseline});
    const std::string text = Cp437ToUtf8(cell.code);
    run.utf8 += text;
    // One cluster ties each glyph to the UTF-8 bytes of its character, so text copied from the PDF
    // reads as the printed characters.
    run.clusters.push_back({static_cast<int>(text.size()), 1});
  }
}

}  // namespace

SheetGeometry GeometryFor(Paper paper) {
  if (paper == Paper::kA4) {
    // A4 is 210 by 297 mm, turned into points at 72 per inch; the left edge is chosen so the text
    // block sits centred.
    const double width = 210.0 / 25.4 * 72.0;
    return {width, 297.0 / 25.4 * 72.0, (width - kBlockWidth) / 2.0};
  }
  // Letter paper, 8.5 by 11 inches, with the block starting a quarter inch from the left.
  return {612.0, 792.0, 18.0};
}

// For example, a "3" above "---" and a "4" below it make one bar, with the dashes' line, first
// column and length 3. A dash run with no digit touching it above or below stays as plain dashes.
std::vector<DashRun> FractionBars(const PrintedPage& page) {
  std::vector<DashRun> bars;
  for (int line = 0; line < kSheetLines; ++line) {
    const auto& cells = page.cells[static_cast<std::size_t>(line)];
    for (int column = 0; column < kSheetColumns;) {
      if (cells[static_cast<std::size_t>(column)].code != '-') {
        ++column;
        continue;
      }
      int end = column;
      bool underOrOverDigit = false;
      // One digit above or below any single dash of the run is enough to mark the whole run as a
      // bar.
      for (; end < kSheetColumns && cells[static_cast<std::size_t>(end)].code == '-'; ++end) {
        underOrOverDigit =
            underOrOverDigit || IsDigit(page, line - 1, end) || IsDigit(page, line + 1, end);
      }
      if (underOrOverDigit) bars.push_back({line, column, end - column});
      // Moves on past the run, so each dash belongs to at most one bar.
      column = end;
    }
  }
  return bars;
}

void WriteJobPdf(const RecordedCanvas& canvas, const std::vector<PrintedPage>& pages, Paper paper,
                 BarStyle bars, const std::string& note, const PdfSink& sink) {
  // A canvas with any steps wins, and the printer pages are then ignored.
  if (!canvas.Empty()) {
    WriteTypesetPdf(canvas, sink, note);
  } else {
    WritePdf(pages, paper, bars, sink, nullptr, note);
  }
}

std::string PdfLibraryProblem() { return LibraryProblem(); }

void WritePdf(const std::vector<PrintedPage>& pages, Paper paper, BarStyle bars,
              const PdfSink& sink, std::vector<DrawnRule>* drawn, const std::string& subject) {
  // Cleared first, so a reason from an earlier job is not reported for this one.
  LibraryProblem().clear();
  const PdfApi* api = Api();
  if (api == nullptr) throw Failure{failure_code::kDeviceFault};
  const MonoFont* regular = Font(*api, false);
  if (regular == nullptr) {
    LibraryProblem() = "the font DejaVu Sans Mono was not found";
    throw Failure{failure_code::kDeviceFault};
  }
  const MonoFont* bold = Font(*api, true);
  // Without the bold face, bold cells are set in the regular face.
  if (bold == nullptr) bold = regular;
  const SheetGeometry geometry = GeometryFor(paper);

  PdfDrawing pdf(*api, sink, geometry, subject);
  cairo_t* cr = pdf.cr;
  GlyphRun run;
  // Null at first, so the first run always sets the face and size. Later runs set them again only
  // when the weight changes.
  const MonoFont* current = nullptr;
  for (std::size_t sheet = 0; sheet < pages.size(); ++sheet) {
    const PrintedPage& page = pages[sheet];
    for (int line = 0; line < kSheetLines; ++line) {
      // Each line is drawn in two passes: regular cells first, then bold cells.
      for (bool weight : {false, true}) {
        const MonoFont* font = weight ? bold : regular;
        CollectRun(page, line, weight, *font, geometry, run);
        if (run.glyphs.empty()) continue;
        if (font != current) {
          api->setFontFace(cr, font->face);
          api->setFontSize(cr, font->size);
          current = font;
        }
        api->showTextGlyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()),
                            run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                            run.clusters.data(), static_cast<int>(run.clusters.size()),
                            static_cast<cairo_text_cluster_flags_t>(0));
      }
    }
    // The rules go over the dashes, which stay in the text for copying and
    // searching; each covers whole cells, so that a bar of one dash is
    // wider than a minus sign and the dashes of a long bar do not show gaps.
    if (bars == BarStyle::kRules) {
      for (const DashRun& bar : FractionBars(page)) {
        // The weight of the bar's first dash decides which font's dash metrics size the rule.
        const bool boldBar =
            page.cells[static_cast<std::size_t>(bar.line)][static_cast<std::size_t>(bar.column)]
                .bold;
        const MonoFont& font = boldBar ? *bold : *regular;
        const DrawnRule rule{static_cast<int>(sheet),
                             bar,
                             geometry.left + bar.column * kColumnPitch,
                             geometry.left + (bar.column + bar.length) * kColumnPitch,
                             bar.line * kLinePitch + kBaseline - font.dashRise,
                             font.dashThickness};
        api->rectangle(cr, rule.left, rule.top, rule.right - rule.left, rule.thickness);
        api->fill(cr);
        // The caller may ask for the list of drawn rules, with the sheet each one is on.
        if (drawn != nullptr) drawn->push_back(rule);
      }
    }
    // One PDF page per printed page. With no pages at all, the document is still finished, with no
    // page in it.
    api->showPage(cr);
  }
  pdf.Finish();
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
  // The digits of the date come as month, day and year, and are reordered to year, month, day. The
  // stamp is "YYYYMMDD-hhmmss", or zeros where the clock gave the wrong number of digits.
  return date.substr(4, 4) + date.substr(0, 4) + "-" + time;
}

namespace {

// DejaVu Sans, the face of typeset pages, with the advances of the
// characters it has set so far.
struct SansFont {
  FT_Face ftFace = nullptr;
  cairo_font_face_t* face = nullptr;
  double unitsPerEm = 2048.0;
  // A cache of each character already set: its glyph index and its advance in ems. It is searched
  // linearly and only ever grows.
  std::vector<std::pair<char32_t, std::pair<unsigned long, double>>> known;
};

SansFont* LoadSans(const PdfApi& api, bool bold) {
  FT_Library library = FreeType(api);
  const std::string file =
      FaceFile(api, "DejaVu Sans", bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", bold);
  if (library == nullptr || file.empty()) return nullptr;
  FT_Face ftFace = nullptr;
  if (api.ftNewFace(library, file.c_str(), 0, &ftFace) != 0) return nullptr;
  auto* font = new SansFont;
  font->ftFace = ftFace;
  font->face = CairoFace(api, ftFace);
  // Advances are divided by this, so the value 2048 set above is only used if it is never
  // overwritten, which does not happen here.
  font->unitsPerEm = ftFace->units_per_EM;
  return font;
}

// Loaded once and kept, as the printer's face is; null without the
// libraries or the font.
SansFont* Sans(bool bold) {
  const PdfApi* api = Api();
  if (api == nullptr) return nullptr;
  static SansFont* regular = nullptr;
  static SansFont* boldFont = nullptr;
  SansFont*& slot = bold ? boldFont : regular;
  if (slot == nullptr) slot = LoadSans(*api, bold);
  return slot;
}

// The glyph of a character and its advance in units of the em.
std::pair<unsigned long, double> GlyphOf(const PdfApi& api, SansFont& font, char32_t character) {
  for (const auto& [known, glyph] : font.known) {
    if (known == character) return glyph;
  }
  FT_UInt index = api.ftCharIndex(font.ftFace, character);
  // A character the face lacks is set with the glyph and advance of '?'.
  if (index == 0) index = api.ftCharIndex(font.ftFace, '?');
  FT_Fixed advance = 0;
  api.ftAdvance(font.ftFace, index, FT_LOAD_NO_SCALE, &advance);
  const std::pair<unsigned long, double> glyph{index,
                                               static_cast<double>(advance) / font.unitsPerEm};
  font.known.emplace_back(character, glyph);
  return glyph;
}

// The characters of a UTF-8 text with the bytes each one takes; a byte
// that starts no character stands for itself.
std::vector<std::pair<char32_t, int>> Characters(std::string_view text) {
  std::vector<std::pair<char32_t, int>> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte fixes the sequence length. A byte from 0x80 to 0xBF, which cannot start a
    // character, counts as a length of 1.
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text gives up its lead byte as a single character.
    if (i + static_cast<std::size_t>(length) > text.size()) length = 1;
    // The mask keeps the payload bits of the lead byte. For example, C3 A9 is (0xC3 & 0x1F) << 6 |
    // (0xA9 & 0x3F) = 233, which is U+00E9.
    char32_t value = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (int k = 1; k < length; ++k) {
      value = (value << 6) |
              (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    }
    out.emplace_back(value, length);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

RecordedCanvas::RecordedCanvas(Paper paper) : geometry_(GeometryFor(paper)) {}

std::vector<CanvasStep>& RecordedCanvas::Current() {
  // The first step drawn creates the first page, so a canvas with no steps has no pages.
  if (pages_.empty()) pages_.emplace_back();
  return pages_.back();
}

double RecordedCanvas::TextWidth(std::string_view utf8, double size, bool bold) {
  const PdfApi* api = Api();
  SansFont* font = Sans(bold);
  double ems = 0.0;
  for (const auto& [character, bytes] : Characters(utf8)) {
    // Without the font the job cannot be written anyway; an average width
    // keeps the layout going until its end says so.
    ems += api != nullptr && font != nullptr ? GlyphOf(*api, *font, character).second : 0.6;
  }
  // The width in points is the sum of the em advances times the size. Without the font each
  // character counts as 0.6 em.
  return ems * size;
}

void RecordedCanvas::Text(double x, double baseline, std::string_view utf8, double size,
                          bool bold) {
  Current().push_back(
      {CanvasStep::Kind::kText, x, baseline, 0.0, 0.0, size, bold, std::string(utf8)});
}

void RecordedCanvas::Rule(double x, double top, double width, double thickness) {
  // The rule's thickness goes in the step's height field.
  Current().push_back({CanvasStep::Kind::kRule, x, top, width, thickness, 0.0, false, {}});
}

void RecordedCanvas::Box(double x, double top, double width, double height, double line) {
  // A box keeps its line width in the size field; WriteTypesetPdf reads it back from there.
  Current().push_back({CanvasStep::Kind::kBox, x, top, width, height, line, false, {}});
}

void WriteTypesetPdf(const RecordedCanvas& canvas, const PdfSink& sink,
                     const std::string& subject) {
  // Cleared so that only this document's failure is reported, as in WritePdf.
  LibraryProblem().clear();
  const PdfApi* api = Api();
  if (api == nullptr) throw Failure{failure_code::kDeviceFault};
  SansFont* regular = Sans(false);
  if (regular == nullptr) {
    LibraryProblem() = "the font DejaVu Sans was not found";
    throw Failure{failure_code::kDeviceFault};
  }
  SansFont* bold = Sans(true);
  // Without the bold face, bold text falls back to the regular face.
  if (bold == nullptr) bold = regular;
  const SheetGeometry& geometry = canvas.Geometry();

  PdfDrawing pdf(*api, sink, geometry, subject);
  cairo_t* cr = pdf.cr;
  // Each page goes out in a few operations: its rules as one path, its
  // boxes as another, and its text as one run of glyphs per face and size
  // (glyphs stand where they are placed, whatever their order), since every
  // operation costs cairo a pass of its own.
  struct TextRun {
    const SansFont* font;
    double size;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  // Text runs gathered for one page, one for each pair of face and size; the list is emptied at
  // the start of every page.
  std::vector<TextRun> runs;
  for (const std::vector<CanvasStep>& page : canvas.Pages()) {
    runs.clear();
    bool anyRule = false;
    for (const CanvasStep& step : page) {
      // Every rule on the page is added to one path, and a single fill paints them all.
      if (step.kind == CanvasStep::Kind::kRule) {
        api->rectangle(cr, step.x, step.y, step.width, step.height);
        anyRule = true;
      }
    }
    if (anyRule) api->fill(cr);
    // -1 means no box has been added to the path yet.
    double boxLine = -1.0;
    for (const CanvasStep& step : page) {
      if (step.kind != CanvasStep::Kind::kBox) continue;
      // Boxes that follow each other with the same line width share one stroke. When the width
      // changes, the boxes already in the path are stroked before the new width is set.
      if (step.size != boxLine && boxLine >= 0) api->stroke(cr);
      boxLine = step.size;
      api->setLineWidth(cr, step.size);
      api->rectangle(cr, step.x, step.y, step.width, step.height);
    }
    if (boxLine >= 0) api->stroke(cr);
    // Text is drawn last, so it stands over the rules and boxes. Empty steps add nothing.
    for (const CanvasStep& step : page) {
      if (step.kind != CanvasStep::Kind::kText || step.text.empty()) continue;
      SansFont& font = step.bold ? *bold : *regular;
      auto run = std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) {
        return r.font == &font && r.size == step.size;
      });
      if (run == runs.end()) run = runs.insert(runs.end(), TextRun{&font, step.size, {}, {}, {}});
      double x = step.x;
      for (const auto& [character, bytes] : Characters(step.text)) {
        const auto [index, advance] = GlyphOf(*api, font, character);
        // Each character is placed at the pen position; the pen moves on by the advance in ems
        // times the size.
        run->glyphs.push_back({index, x, step.y});
        run->clusters.push_back({bytes, 1});
        x += advance * step.size;
      }
      // The step's UTF-8 is appended after the glyphs, so the run's clusters match the order of
      // its bytes.
      run->utf8 += step.text;
    }
    for (const TextRun& run : runs) {
      api->setFontFace(cr, run.font->face);
      api->setFontSize(cr, run.size);
      api->showTextGlyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                          static_cast<int>(run.glyphs.size()), run.clusters.data(),
                          static_cast<int>(run.clusters.size()),
                          static_cast<cairo_text_cluster_flags_t>(0));
    }
    // One PDF page per recorded page of the canvas.
    api->showPage(cr);
  }
  pdf.Finish();
}
