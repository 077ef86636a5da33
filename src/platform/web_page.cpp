// The page's texts, kept in web_page_*.inc as raw string literals.
#include "platform/web_page.h"

#include "platform/physical_keys.h"

namespace {

constexpr std::string_view PageMarkup =
#include "platform/web_page_markup.inc"
    ;

constexpr std::string_view PageScript =
#include "platform/web_page_script.inc"
    ;

constexpr std::string_view PageStyle =
#include "platform/web_page_style.inc"
    ;

constexpr std::string_view InUsePage =
#include "platform/web_page_in_use.inc"
    ;

// Marks the printer link in the markup, which is hidden without a printer.
constexpr std::string_view PrinterLinkMark = " hidden data-printer";

}  // namespace

std::string web_page_html(bool printer) {
  std::string html(PageMarkup);
  if (printer) {
    // Erasing the mark with its leading blank removes both attributes from the tag, so the link
    // shows. Markup without the mark stays as it is.
    if (std::size_t at = html.find(PrinterLinkMark); at != std::string::npos) html.erase(at, PrinterLinkMark.size());
  }
  return html;
}

std::string web_page_script() {
  // "use strict" counts as a directive only ahead of the script's first statement, so this text
  // must stay in front.
  std::string script = "\"use strict\";\n// The keys the program knows by name (the shared key table).\nconst KeyNames = new Set([";
  for (int key = 1; key <= PhysicalKeyCount; ++key) {
    if (key > 1) script += ", ";
    // Names go between the quotes unescaped, so a key name must hold no quote or backslash. Keys
    // are numbered from 1 up to and including PhysicalKeyCount.
    script += "\"" + std::string(physical_key_name(static_cast<PhysicalKey>(key))) + "\"";
  }
  script += "]);\n";
  script += PageScript;
  return script;
}

// The view points into a string literal, which lasts as long as the program, so no copy is needed.
std::string_view web_page_style() { return PageStyle; }

std::string_view web_in_use_page() { return InUsePage; }
