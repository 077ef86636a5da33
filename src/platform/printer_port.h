// The stand-in printer on port 1: a file that receives exactly the bytes
// sent, optionally failing after a given count; without a file it answers
// not ready.
#pragma once

#include <string>

// Connects the printer to the file `path` (created afresh). With
// `fail_after` >= 0 the printer fails once that many bytes were sent. False
// with `message` set when the file cannot be written.
bool connect_printer_file(const std::string& path, long long fail_after, std::string& message);
// Disconnects the printer, closing its file.
void disconnect_printer();
