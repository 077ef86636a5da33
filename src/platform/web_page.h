// The web page of the web front end: HTML, style and plain script compiled
// into the program, so that nothing is read from disk to serve it.
#pragma once

#include <string>
#include <string_view>

// The page's content security policy: its own script and style only, its
// own address only for its requests, and no framing by other pages.
inline constexpr const char* WebPageSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// The page; with `printer` it offers the printer's output for download.
std::string web_page_html(bool printer);
// The page's script, with the names of the shared key table it may send.
std::string web_page_script();
std::string_view web_page_style();
// The page another browser gets while the program is in use.
std::string_view web_in_use_page();
