#pragma once
#include <QString>
#include <exception>
#include <functional>

// Runs one user command, a menu entry, a button or a key of any window: AbortCommand ends it silently; a
// conversion error or any other exception is shown by the general error report. Nothing escapes into Qt's
// event loop.
void RunCommand(const std::function<void()>& command);

// What the general error report says about an error: what went wrong in Chinese, then the
// technical detail the error carries (often English, from a library) for whoever looks into it.
QString ErrorReportText(const std::exception& error);
