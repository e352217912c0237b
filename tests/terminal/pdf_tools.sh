# Sourced by the tests that read the PDF files the program makes: poppler's
# pdftotext and pdfinfo. scripts/test installs them (poppler-utils), so a
# machine without them fails these tests, saying so, rather than passing
# them unchecked.
require_pdf_tools() {
  local tool
  for tool in pdftotext pdfinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "FAIL: $tool is missing: install poppler-utils (scripts/test installs it)" >&2
      exit 1
    fi
  done
}
