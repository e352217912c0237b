#pragma once

#include <cstdint>
#include <string>

#include "records/worksheet_format.h"

struct Machine;

// Asks the problems across and down a page and shows the miniature page,
// until the user accepts it with Enter.
void LayoutInput(Machine& m, WorksheetFormat& format);

// The signs of the miniature page, one per problem, in blue on cyan.
void LayoutPreview(Machine& m, std::int16_t acrossCount, std::int16_t downCount,
                   const std::string& sign, std::int16_t indent, std::int16_t gap,
                   std::int16_t topOffset, std::int16_t extra, std::int16_t step);
