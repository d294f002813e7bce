#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumora::test {

// What screens a viewer comes back to show, read from a host's `tree --json`.

// A show page titled `title`: its title's label shown whole on the screen, across most of it.
void expectShowPageTitled(const nlohmann::json& tree, const std::string& title);

// The home screen's finish-watching strip, its first tile the episode `episode` only just begun:
// its title inside the tile, its bar a sliver, well under a tenth of the tile.
void expectFirstToFinish(const nlohmann::json& tree, const std::string& episode);

}  // namespace lumora::test
