#pragma once
// The plant file: a CSV file a spreadsheet can edit (RFC 4180). Its first
// row names the columns name, address, project and kind, in any order and
// any case (project and kind may be left out where no row needs them); every
// further row is one module. UTF-8 with or without a byte-order mark; a
// header separated by ';', as spreadsheets in many locales save, makes ';'
// the separator of the whole file. Every wrong row is named, so that one run
// mends them all, and a plant with any wrong row is not taken at all.

#include "Plant.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Far beyond any plant; a file larger than this is no plant file.
inline constexpr std::size_t PlantFileMaxBytes = 4 * 1024 * 1024;

// Reads and checks the plant file at path into plant. Returns the errors,
// each naming the file, the row and the column ("plant.csv: row 7: address
// '10.0.0.300' is not an IPv4 address (A.B.C.D)"); empty when the plant is
// good. After an error plant holds no module.
std::vector<std::string> ReadPlantFile(const std::string& path, Plant& plant);

// The same for the file's text; fileName leads every error, and relative
// project paths are taken from folder ("" for the current one).
std::vector<std::string> ParsePlantText(std::string_view text, const std::string& fileName,
                                        const std::string& folder, Plant& plant);
