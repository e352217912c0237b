// The pull-down item texts, built once at start-up: [title 1..3][item 1..9].
#pragma once

#include <array>
#include <string>

using MenuItems = std::array<std::array<std::string, 11>, 6>;
