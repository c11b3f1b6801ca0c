/*
 * A fixed character grid: PutText formats text into it, clips the text at the right edge, and
 * passes each put to TextPut.
 */
#include "TextScreen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TextScreen::TextScreen() {
    std::memset(grid_, ' ', sizeof grid_);
}

void TextScreen::PutText(std::uint16_t col, std::uint16_t row, const char* format, ...) {
    char text[MaxTextChars + 1];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The put is dropped if the text is empty, formatting fails, or the start lies outside the
    // grid.
    if (n <= 0 || row >= GridRows || col >= GridCols) {
        return;
    }
    std::size_t len = std::strlen(text);
    if (len > GridCols - col) {
        len = GridCols - col;
    }
    std::memcpy(&grid_[row][col], text, len);
    TextPut(col, row, std::string_view(text, len));
}

void TextScreen::SetScreenSize(std::uint16_t cols, std::uint16_t rows) {
    cols_ = cols <= GridCols ? cols : GridCols;
    rows_ = rows <= GridRows ? rows : GridRows;
}

// Does nothing here; the grid alone keeps the text.
void TextScreen::TextPut(std::uint16_t, std::uint16_t, std::string_view) {}
