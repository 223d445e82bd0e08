#pragma once
// The command line of kelvaro, read before the application object exists, so that --help,
// --version and a mistyped option are answered without a display.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Answers the options that end the program before any window opens: the help text and the
// version go to out (exit code 0), an unknown option or an argument goes to err (exit code 2).
// Returns no value when the program is to start; the options of Qt's application object are
// let through for it to read.
std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& version,
                                     std::ostream& out, std::ostream& err);
