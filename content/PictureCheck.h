#pragma once
// Whether a picture page of an illustrated article draws: the picture must parse, have a
// size within the window's picture box, and put at least one visible pixel on the page.
// Renders with Qt, as the window does, so it needs a QGuiApplication to exist.
#include <string>

// An empty text when the picture draws; otherwise what is wrong with it.
std::string PictureFault(const std::string& format, const std::string& bytes, int boxWidth, int boxHeight);
