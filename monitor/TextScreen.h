#pragma once
// A character screen of 200 x 200 cells that keeps everything put on it. The
// diagnostic panes write through PutText; a subclass that shows the screen is
// told of each text put, so that it can draw just those cells.

#include <cstdint>
#include <string>
#include <string_view>

class TextScreen {
  public:
    static constexpr unsigned GridCols = 200;
    static constexpr unsigned GridRows = 200;
    static constexpr unsigned MaxTextChars = 199;

    TextScreen();
    virtual ~TextScreen() = default;
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    // printf-style; text that would run past the grid's edge is cut there.
    void PutText(std::uint16_t col, std::uint16_t row, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // The part of the grid that is shown and scrolled over.
    void SetScreenSize(std::uint16_t cols, std::uint16_t rows);
    std::uint16_t Cols() const { return cols_; }
    std::uint16_t Rows() const { return rows_; }

    char At(unsigned col, unsigned row) const { return grid_[row][col]; }
    // The first Cols() characters of a grid row.
    std::string_view ShownRow(unsigned row) const { return {grid_[row], cols_}; }

  protected:
    // Called after the text has been stored, with what was stored.
    virtual void TextPut(std::uint16_t col, std::uint16_t row, std::string_view text);

  private:
    std::uint16_t cols_ = 80;
    std::uint16_t rows_ = 25;
    char grid_[GridRows][GridCols];
};
