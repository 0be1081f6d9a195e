// cafe-mask: makes an interior piece's collision mask, a PNG of pure colours
// on a 32-pixel raster, from a small text grid, so the masks are kept and
// reviewed as text. One character per tile, the first line the top row:
//   .  empty     R  solid (red)     G  shelf space (green)
//   B  surface (blue)     M  ceiling space (magenta)
// Every line must be as long as the first. Bad input: one line on standard
// error, exit 1; nothing is written.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/painter.h"

namespace {

constexpr int kTile = 32;

std::optional<engine::Rgba8> ColourOf(char c) {
    switch (c) {
        case '.': return engine::Rgba8{0, 0, 0, 0};
        case 'R': return engine::Rgba8{255, 0, 0, 255};
        case 'G': return engine::Rgba8{0, 255, 0, 255};
        case 'B': return engine::Rgba8{0, 0, 255, 255};
        case 'M': return engine::Rgba8{255, 0, 255, 255};
        default: return std::nullopt;
    }
}

int Fail(const std::string& message) {
    std::cerr << "cafe-mask: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "-o") {
        std::cerr << "usage: cafe-mask GRID.txt -o MASK.png\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    if (rows.empty()) return Fail(std::string(argv[1]) + " holds no grid");
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    engine::Texture mask(w * kTile, h * kTile);
    for (int line = 0; line < h; ++line) {
        if (static_cast<int>(rows[line].size()) != w)
            return Fail(std::string(argv[1]) + ": line " + std::to_string(line + 1) + " is not " + std::to_string(w) + " wide");
        const int tileRow = h - 1 - line;  // the texture counts rows from the bottom
        for (int j = 0; j < w; ++j) {
            const std::optional<engine::Rgba8> colour = ColourOf(rows[line][j]);
            if (!colour)
                return Fail(std::string(argv[1]) + ": line " + std::to_string(line + 1) + " has '" + rows[line][j] + "'");
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x) mask.SetPixel8(j * kTile + x, tileRow * kTile + y, *colour);
        }
    }
    if (!mask.SavePNG(argv[3])) return Fail(std::string("cannot write ") + argv[3]);
    return 0;
}
