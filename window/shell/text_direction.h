#pragma once

#include "core/encodings/text_direction.h"

// The window's direction marks are core's: the setup library draws the window's texts too.
namespace zephrakon::window {

using core::force_ltr;
using core::isolate_direction;
using core::kLeftToRightEmbedding;
using core::kPopDirection;
using core::kRightToLeftEmbedding;

}  // namespace zephrakon::window
