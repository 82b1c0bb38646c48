// A plain, slow outline for tests: every pair, every point against every circle, groups merged
// by rescanning, chains ordered by trying every later entry (loops closed at holes). The fast
// CircleOutline must give the same groups on layouts in general position.
#pragma once

#include "oxygen/CircleOutline.h"

#include <span>
#include <vector>

std::vector<CircleOutline::ArcGroup> ReferenceOutline(std::span<const OutlineCircle> _Circles,
                                                      const OutlineCircle* _PlayerCircle,
                                                      const OutlineSettings& _Settings);
